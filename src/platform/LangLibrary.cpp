/*
 * Loads numbered texts from a catalogue into a hash and supplies the locale helpers that go with a
 * language. load() reads the file and parse() handles it line by line, passing each text through
 * unescape(); one bad line rejects the whole catalogue. Apart from that, the chosen names locale
 * is a global of this file, shared by its setter and getter.
 */
#include "platform/LangLibrary.h"

#include "platform/FileUtil.h"
#include "platform/KestruneError.h"

#include <QFile>
#include <QStringList>

namespace {

// One pass from left to right, so two backslashes followed by "n" give a backslash and "n", not a
// line break. An unknown pair or a backslash at the very end is kept as written.
QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

LangLibrary LangLibrary::load(const QString& path)
{
    const QByteArray bytes = ReadWholeFile(path);
    try {
        // Only parsing is wrapped, because errors from ReadWholeFile() already name the path.
        return parse(QString::fromUtf8(bytes));
    } catch (const KestruneError& e) {
        throw KestruneError(path + QStringLiteral(": ") + e.text());
    }
}

LangLibrary LangLibrary::parse(const QString& text)
{
    LangLibrary lib;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // "#" counts only in the first column; an indented one is taken as data and fails the
        // number check.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        // A tab at position 0 means the number is missing, which leaves ok false.
        const int number = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        if (!ok || number < 0)
            throw KestruneError(QStringLiteral("line %1 is not \"number<TAB>text\"").arg(i + 1));
        // The text runs from after the first tab, so later tabs belong to it. A repeated number
        // replaces the earlier text.
        lib.m_texts.insert(number, unescape(line.mid(tab + 1)));
    }
    return lib;
}

std::optional<QString> LangLibrary::find(int number) const
{
    const auto it = m_texts.constFind(number);
    if (it == m_texts.constEnd())
        return std::nullopt;
    return *it;
}

QList<int> LangLibrary::languages() const
{
    QList<int> bases;
    // The bases must follow without a gap: with texts at 1000, 2000 and 4000 the result is 1000
    // and 2000.
    for (int base = 1000; m_texts.contains(base); base += 1000)
        bases << base;
    return bases;
}

namespace {
std::optional<QLocale> g_namesLocale;
}

QLocale LocaleOfLanguage(int base)
{
    if (base == 2000)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale(QLocale::Spanish, QLocale::Spain);
}

QLocale NamesLocale() { return g_namesLocale ? *g_namesLocale : QLocale(); }

void SetNamesLocale(const std::optional<QLocale>& locale) { g_namesLocale = locale; }

// Apply it once per text, since a second pass would double the marks again: "A & B" becomes "A &&
// B", then "A &&&& B".
QString LiteralCaption(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }
