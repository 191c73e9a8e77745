#include "contacts/RLV_Formatting.h"

#include "contacts/RLV_Routines.h"
#include "model/KSTR_Helpers.h"
#include "platform/DayCount.h"
#include "platform/LangLibrary.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Date and time patterns

// The pieces of each event date-time format (0-16). Each piece is formatted
// on its own and the results are joined, so that "am/pm" in one piece makes
// only that piece's hour a 12-hour one.
const std::vector<std::vector<const char*>> kEventFormats = {
    /* 0 */ {"mmmm d \"de\" yyyy, dddd"},
    /* 1 */ {"mmm d yyyy, dddd"},
    /* 2 */ {"mmm-d-yyyy, dddd"},
    /* 3 */ {"mmm d yyyy"},
    /* 4 */ {"m d  yyyy, dddd"},
    /* 5 */ {"h:nn:ss am/pm", "  ( ", "h:nn:ss", " )"},
    /* 6 */ {"h:nn:ss am/pm"},
    /* 7 */ {"h:nn:ss"},
    /* 8 */ {"mmmm d \"de\" yyyy, dddd, ", "h:nn:ss am/pm", "  ( ", "h:nn:ss", " )"},
    /* 9 */ {"mmmm d \"de\" yyyy, dddd, ", "h:nn:ss am/pm"},
    /* 10 */ {"mmmm d \"de\" yyyy, dddd, ", "h:nn:ss"},
    /* 11 */ {"mmm-d-yyyy, ", "h:nn:ss am/pm", "  ( ", "h:nn:ss", " )"},
    /* 12 */ {"mmm-d-yyyy, ", "h:nn:ss am/pm"},
    /* 13 */ {"mmm-d-yyyy, ", "h:nn:ss"},
    /* 14 */ {"mmm-d-yyyy, ", "h:nn"},
    /* 15 */ {"mmm-d-yyyy, ", "h:nn:ss am/pm"},
    /* 16 */ {"mmm-d-yyyy, ", "h:nn am/pm"},
};

// Four digits at least, with the sign of astronomical years before year 1.
QString yearText(int year)
{
    const QString digits = QString::number(std::abs(year)).rightJustified(4, QLatin1Char('0'));
    return year < 0 ? QLatin1Char('-') + digits : digits;
}

// Qt's weekday number (1 Monday .. 7 Sunday) of a date; 1899-12-30 was a
// Saturday.
int weekdayOf(const CalendarDateTime& dt)
{
    const int64_t days = DaysFromCivil(dt.year, dt.month, dt.day);
    return int(((days % 7 + 7) % 7 + 5) % 7) + 1;
}

// Formats dt with a date-time pattern of the tokens listed in the header.
QString formatPattern(QStringView pattern, const CalendarDateTime& dt, const QLocale& locale)
{
    const bool twelveHour = pattern.contains(u"am/pm", Qt::CaseInsensitive);
    QString out;
    qsizetype i = 0;
    auto take = [&](QStringView token) {
        if (pattern.mid(i).startsWith(token, Qt::CaseInsensitive)) {
            i += token.size();
            return true;
        }
        return false;
    };
    while (i < pattern.size()) {
        if (pattern[i] == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
        } else if (take(u"mmmm")) {
            out += locale.monthName(dt.month, QLocale::LongFormat);
        } else if (take(u"mmm")) {
            out += locale.monthName(dt.month, QLocale::ShortFormat);
        } else if (take(u"m")) {
            out += QString::number(dt.month);
        } else if (take(u"dddd")) {
            out += locale.dayName(weekdayOf(dt), QLocale::LongFormat);
        } else if (take(u"d")) {
            out += QString::number(dt.day);
        } else if (take(u"yyyy")) {
            out += yearText(dt.year);
        } else if (take(u"h")) {
            int hour = dt.hour;
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += QString::number(hour);
        } else if (take(u"nn")) {
            out += PadTwoDigits(dt.minute);
        } else if (take(u"ss")) {
            out += PadTwoDigits(dt.second);
        } else if (take(u"am/pm")) {
            out += dt.hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

// Format 17: " +2h:00m", " -3h:30m".
QString zoneText(double tz)
{
    // The zone's hours as a time of day, to the millisecond.
    const CalendarDateTime zone = DecodeLinear(std::fabs(tz) / 24.0);
    return QStringLiteral(" ") + (tz >= 0 ? QLatin1Char('+') : QLatin1Char('-')) +
           QString::number(zone.hour) + QStringLiteral("h:") + PadTwoDigits(zone.minute) + QLatin1Char('m');
}

// ---------------------------------------------------------------------------
// Angles

constexpr int64_t kMasPerSecond = 1000;
constexpr int64_t kMasPerMinute = 60 * kMasPerSecond;
constexpr int64_t kMasPerDegree = 60 * kMasPerMinute;
// Seconds from here on round to 60: they go into the minutes.
constexpr int64_t kSecondsCarryMas = 59 * kMasPerSecond + kMasPerSecond / 2;

QString hemisphereText(double value, int hemisphere)
{
    if (hemisphere == kHemisphereLongitude)
        return value >= 0 ? QStringLiteral(" W") : QStringLiteral(" E");
    if (hemisphere == kHemisphereLatitude)
        return value >= 0 ? QStringLiteral(" N") : QStringLiteral(" S");
    return QString();
}

// ---------------------------------------------------------------------------
// Dates

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// ---------------------------------------------------------------------------
// Persons

struct PersonRow {
    QString Nombre;
    QString Apellido;
    int Id_EventoNatal = -1;
};

// The person's row from the contacts database; nullopt with the text to
// show instead: empty when no database is open, "< >" when there is no such
// person. Reads DM().
std::optional<PersonRow> findPerson(int idPersona, QString& instead)
{
    SqliteDb& db = DM().ASQDataBase;
    if (!db.isOpen()) {
        instead = QString();
        return std::nullopt;
    }
    SqliteQuery q = db.prepare(
        QStringLiteral("select Nombre, Apellido, Id_EventoNatal from Personas where IdPersona = ?"));
    q.bind(1, idPersona);
    if (!q.step()) {
        instead = QStringLiteral("< >");
        return std::nullopt;
    }
    return PersonRow{q.getText(0), q.getText(1), q.getInt(2, -1)};
}

} // namespace

QString FormatEventDateTime(const TEvento& event, int format, bool asGMT)
{
    if (format < 0 || format > kLastEventDateTimeFormat)
        return QString();
    QString text;
    if (format == kLastEventDateTimeFormat) {
        text = zoneText(event.TZ);
    } else {
        // On the linear value: stored day counts before 1899-12-30 are not.
        const double stored = DayCountToLinear(event.DateEvento);
        const double zone = event.TZ / 24.0;
        const double local = event.Is_GMT ? stored + zone : stored;
        const double universal = event.Is_GMT ? stored : stored - zone;
        const CalendarDateTime dt = DecodeLinear(asGMT ? universal : local);
        const QLocale locale = NamesLocale();
        for (const char* piece : kEventFormats[size_t(format)])
            text += formatPattern(QString::fromUtf8(piece), dt, locale);
    }
    if (asGMT)
        text += QStringLiteral(" GMT");
    return text;
}

AngleDms SplitAngleDms(double full, double x)
{
    if (!std::isfinite(x))
        x = 0;
    // In thousandths of an arc-second, so that the parts are exact.
    const int64_t mas = std::llround(std::fabs(x) * double(kMasPerDegree));
    int64_t degrees = mas / kMasPerDegree;
    int64_t minutes = mas % kMasPerDegree / kMasPerMinute;
    int64_t secondsMas = mas % kMasPerMinute;
    if (secondsMas >= kSecondsCarryMas) {
        secondsMas = 0;
        ++minutes;
    }
    if (minutes == 60) {
        minutes = 0;
        ++degrees;
    }
    AngleDms dms;
    dms.Degrees = double(degrees) == full ? 0.0 : double(degrees);
    dms.Minutes = double(minutes);
    dms.Seconds = double(secondsMas) / double(kMasPerSecond);
    return dms;
}

double DmsToDecimal(double seconds, double minutes, double degrees)
{
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

QString FormatAngle(double value, int hemisphere)
{
    const AngleDms dms = SplitAngleDms(360, value);
    // Seconds below 59.5: rounding them (halves up) gives at most 59.
    const auto seconds = int64_t(std::floor(dms.Seconds + 0.5));
    return PadTwoDigits(int(dms.Degrees)) + QStringLiteral("\u00B0 ") +
           QString::number(int64_t(dms.Minutes)) + QStringLiteral("' ") + QString::number(seconds) +
           QLatin1Char('"') + hemisphereText(value, hemisphere);
}

CalendarSpan CalendarDifference(double a, double b)
{
    const double linearA = DayCountToLinear(a);
    const double linearB = DayCountToLinear(b);
    const CalendarDateTime late = DecodeLinear(std::max(linearA, linearB));
    const CalendarDateTime early = DecodeLinear(std::min(linearA, linearB));

    CalendarSpan span;
    span.Years = late.year - early.year;
    if (late.month < early.month) {
        span.Months = 12;
        --span.Years;
    }
    span.Months += late.month - early.month;
    if (late.day < early.day) {
        span.Days = daysInMonth(early.year, early.month);
        if (span.Months > 0) {
            --span.Months;
        } else {
            --span.Years;
            span.Months = 11;
        }
    }
    span.Days += late.day - early.day;
    return span;
}

QString FormatDateDifference(bool isSigned, double a, double b)
{
    const CalendarSpan span = CalendarDifference(a, b);
    QString text = QString::number(span.Years) + QLatin1Char(' ') + GetLangTextContacts(30) +
                   QLatin1Char(' ') + QString::number(span.Months) + QLatin1Char(' ') +
                   GetLangTextContacts(31) + QLatin1Char(' ') + QString::number(span.Days) +
                   QLatin1Char(' ') + GetLangTextContacts(32);
    // A difference of no days (the same date, whatever the times) has no
    // sign: an age of zero is never "-0".
    const bool zero = span.Years == 0 && span.Months == 0 && span.Days == 0;
    if (isSigned && !zero && DayCountToLinear(a) < DayCountToLinear(b))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString GetPersonFullName(int idPersona, int idEvento, bool withNatalMark)
{
    QString instead;
    const auto person = findPerson(idPersona, instead);
    if (!person)
        return instead;
    QString name = person->Nombre + QLatin1Char(' ') + person->Apellido;
    // An event without an id (-1) is no person's natal event.
    if (withNatalMark && idEvento >= 0 && person->Id_EventoNatal == idEvento)
        name += QLatin1Char(' ') + GetLangTextContacts(104);
    return name;
}

QString GetPersonName(int idPersona, bool withSurname)
{
    QString instead;
    const auto person = findPerson(idPersona, instead);
    if (!person)
        return instead;
    return withSurname ? person->Nombre + QLatin1Char(' ') + person->Apellido : person->Nombre;
}
