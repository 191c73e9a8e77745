#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

// A language catalogue: numbered texts of one or more languages in one file.
// Each language has a base number (1000, 2000, ...); the language's name is
// the text at its base and its texts are at base + 1, base + 2, ...
//
// File format: UTF-8 lines "number<TAB>text". In the text "\n" stands for a
// line break, "\t" for a tab and "\\" for a backslash. Blank lines and lines
// starting with "#" are ignored.
class LangLibrary {
public:
    // Reads a catalogue file. KestruneError, its text naming the file and the
    // reason, when the file cannot be read or holds a line that is not
    // "number<TAB>text".
    static LangLibrary load(const QString& path);
    // Parses catalogue text (the file's contents); KestruneError naming the
    // first bad line.
    static LangLibrary parse(const QString& text);

    bool contains(int number) const { return m_texts.contains(number); }
    // The text with that number, nullopt when the catalogue has none.
    std::optional<QString> find(int number) const;
    QString text(int number) const { return m_texts.value(number); }
    // The languages: 1000, 2000, ... up to the first base without a text.
    QList<int> languages() const;
    int size() const { return int(m_texts.size()); }

private:
    QHash<int, QString> m_texts;
};

// The locale of the language a catalogue's base stands for: Spanish (Spain)
// for 1000, English (United States) for 2000; Spanish for any other.
QLocale LocaleOfLanguage(int base);

// The locale whose month and weekday names dates are written with: the
// program's chosen language once set, the default locale (QLocale()) before.
QLocale NamesLocale();
// Sets it; nullopt goes back to the default locale.
void SetNamesLocale(const std::optional<QLocale>& locale);

// A catalogue text made ready as the caption of a control that reads "&" as
// the mark of its shortcut letter (buttons, check boxes, group boxes, tabs,
// labels with a buddy): every "&" doubled, so that the text shows as written
// ("Mod. & Ant.") instead of losing its "&" to a shortcut.
QString LiteralCaption(QString text);
