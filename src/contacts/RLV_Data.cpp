#include "RLV_Data.h"

#include "platform/LangLibrary.h"

TLangNames LanguagesOf(const LangLibrary& catalogue)
{
    TLangNames names;
    for (const int base : catalogue.Languages())
        names.push_back({catalogue.Text(base), base});
    return names;
}

LangLibrary LoadLangCatalogue(const QString& path)
{
    QString error;
    auto catalogue = LangLibrary::Load(path, &error);
    if (!catalogue)
        throw LangLoadError(error);
    return std::move(*catalogue);
}

TLangNames LoadLanguageList(const QString& path) { return LanguagesOf(LoadLangCatalogue(path)); }

void CopyLangTexts(const LangLibrary& catalogue, int base, QString* texts, int count)
{
    for (int i = 1; i <= count; ++i) {
        if (const auto text = catalogue.Find(base + i))
            texts[i] = *text;
    }
}
