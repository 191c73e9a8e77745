// Reads any bytes as RTF (stored texts of report databases, header and
// footer files, reports from other programs): no crash, hang, leak or
// undefined behaviour, only the reader's own error for what is not RTF.
#include "drawing/RtfReader.h"
#include "platform/KestruneError.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)RtfPlainText(QString::fromLatin1(bytes));
    QTextDocument body, header, footer;
    try {
        ReadRtf(bytes, body, &header, &footer);
    } catch (const KestruneError&) {
    }
    return 0;
}
