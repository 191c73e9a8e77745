#include "platform/Texts.h"

#include <utility>

namespace {

// Installed once by the contacts data unit on the GUI thread; lives for the run.
TextSource& textSource()
{
    static TextSource source;
    return source;
}

} // namespace

void SetTextSource(TextSource source) { textSource() = std::move(source); }

QString CatalogueText(int number, const QString& spanish)
{
    if (textSource()) {
        const QString text = textSource()(number);
        if (!text.isEmpty())
            return text;
    }
    return spanish;
}
