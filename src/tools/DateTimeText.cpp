/*
 * Writes a stored day count as text by walking a pattern from left to right. The moment is decoded
 * once; each turn of the loop then takes a quoted text, an am/pm marker or a run of one repeated
 * letter, and moves past it. The length of the run chooses the form, and the last letter met
 * decides whether "m" means month or minutes.
 */
#include "tools/DateTimeText.h"

#include "platform/DayCount.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The width is a minimum: 5 in width 2 gives "05", while 12 in width 1 stays "12".
QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Qt's weekday number (1 Monday .. 7 Sunday); 1899-12-30 was a Saturday.
int weekdayOf(const CalendarDateTime& dt)
{
    // The double remainder keeps days before the epoch from going negative. Day 0 gives 5 + 1 = 6,
    // Saturday; day 2 gives 1, Monday; day -1 gives 5, Friday.
    const int64_t days = DaysFromCivil(dt.year, dt.month, dt.day);
    return int(((days % 7 + 7) % 7 + 5) % 7) + 1;
}

// How many times the letter at i repeats (without regard to case).
int runLength(QStringView pattern, qsizetype i)
{
    const QChar c = pattern[i].toLower();
    int n = 1;
    while (i + n < pattern.size() && pattern[i + n].toLower() == c)
        ++n;
    return n;
}

bool startsWithAt(QStringView pattern, qsizetype i, QStringView token)
{
    return pattern.mid(i).startsWith(token, Qt::CaseInsensitive);
}

} // namespace

QString FormatDateTime(QStringView pattern, double stored, const QLocale& locale)
{
    const CalendarDateTime dt = DecodeDayCount(stored);
    // Found out before the loop because the marker usually stands after the hour it changes.
    const bool twelveHour =
        pattern.contains(u"am/pm", Qt::CaseInsensitive) || pattern.contains(u"a/p", Qt::CaseInsensitive);
    QString out;
    QChar lastLetter; // the last pattern letter met: "m" after "h" is minutes
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An opening quote without its partner takes the rest of the pattern, and i then lies
            // past the end, which stops the loop.
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The markers must be tried before single letters, or the "m" of "am/pm" would be written
        // as a month. Setting lastLetter to "a" makes an "m" after the marker a month again.
        if (startsWithAt(pattern, i, u"am/pm")) {
            out += dt.hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            lastLetter = QLatin1Char('a');
            continue;
        }
        if (startsWithAt(pattern, i, u"a/p")) {
            out += dt.hour < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            lastLetter = QLatin1Char('a');
            continue;
        }
        const QChar letter = c.toLower();
        const int n = runLength(pattern, i);
        switch (letter.unicode()) {
        case 'd':
            if (n >= 4)
                out += locale.dayName(weekdayOf(dt), QLocale::LongFormat);
            else if (n == 3)
                out += locale.dayName(weekdayOf(dt), QLocale::ShortFormat);
            else
                out += padded(dt.day, n);
            break;
        case 'm':
            if (lastLetter == QLatin1Char('h'))
                out += padded(dt.minute, std::min(n, 2));
            else if (n >= 4)
                out += locale.monthName(dt.month, QLocale::LongFormat);
            else if (n == 3)
                out += locale.monthName(dt.month, QLocale::ShortFormat);
            else
                out += padded(dt.month, n);
            break;
        case 'y':
            // 2024 gives "24" in the short form; in the long form year -44 gives "-0044", with the
            // sign outside the padding.
            if (n <= 2)
                out += padded(std::abs(dt.year) % 100, 2);
            else
                out += (dt.year < 0 ? QStringLiteral("-") : QString()) + padded(std::abs(dt.year), 4);
            break;
        case 'h': {
            int hour = dt.hour;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += padded(hour, std::min(n, 2));
            break;
        }
        case 'n': out += padded(dt.minute, std::min(n, 2)); break;
        case 's': out += padded(dt.second, std::min(n, 2)); break;
        case 'z': out += padded(dt.msec, n >= 3 ? 3 : 1); break;
        // Written from the pattern itself, so the case of unknown letters is kept.
        default: out += QStringView(pattern).mid(i, n); break;
        }
        // Punctuation and quoted text leave lastLetter alone, so the ":" in "hh:mm" does not break
        // the link to the hour. In "yyyy-mm-dd hh:mm" the first "mm" follows "y" and is the month,
        // the second follows "h" and is minutes.
        if (letter.isLetter())
            lastLetter = letter;
        i += n;
    }
    return out;
}
