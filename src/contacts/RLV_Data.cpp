/*
 * Loads language catalogues, lists their languages and copies one language's texts into a caller's
 * array.
 */
#include "contacts/RLV_Data.h"

#include "platform/LangLibrary.h"

LangNames LanguagesOf(const LangLibrary& catalogue)
{
    LangNames names;
    for (const int base : catalogue.languages())
        names.push_back({catalogue.text(base), base});
    return names;
}

LangLibrary LoadLangCatalogue(const QString& path)
{
    try {
        return LangLibrary::load(path);
    } catch (const KestruneError& e) {
        // The caught text survives only as detail(), since text() is fixed.
        throw LangLoadError(e.text());
    }
}

LangNames LoadLanguageList(const QString& path) { return LanguagesOf(LoadLangCatalogue(path)); }

void CopyLangTexts(const LangLibrary& catalogue, int base, QString* texts, int count)
{
    // Slot 0 stays untouched, so texts needs count + 1 elements; with base 2000, text 2005 lands
    // in texts[5].
    for (int i = 1; i <= count; ++i) {
        if (const auto text = catalogue.find(base + i))
            texts[i] = *text;
    }
}
