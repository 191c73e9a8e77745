/*
 * Converts between calendar dates, linear day values, stored day counts and Julian days. Calendar
 * work goes through integer day numbers based on 1970, shifted by kEpochShift to the 1899-12-30
 * zero. Decoding checks the range first, then splits the value into a day index and whole
 * milliseconds, which fromDayAndMs turns into fields. Encoding runs the other way and checks
 * nothing, so callers vouch for the fields they pass.
 */
#include "platform/DayCount.h"

#include "Numbers.h"

#include <cmath>

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days from 1970-01-01 to 1899-12-30 in the proleptic Gregorian calendar.
constexpr int64_t kEpochShift = -25'569;

// Days since 1970-01-01 of a proleptic Gregorian date (the classic
// era-based algorithm: 400-year eras of 146097 days, March-based years).
int64_t daysFromCivil1970(int64_t y, int64_t m, int64_t d)
{
    // January and February count as the end of the previous year, which puts the leap day last.
    // 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;                                  // [0, 399]
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1; // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;          // [0, 146096]
    return era * 146097 + doe - 719468;
}

void civilFromDays1970(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    // Division truncates toward zero, so negative days are shifted first to land in the era below.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March-based year: months 1 and 2 belong to the next calendar year.
    year = int(yoe + era * 400 + (month <= 2));
}

// Splits a linear value into a day index and milliseconds of the day.
void splitLinear(double linear, int64_t& dayIndex, int64_t& ms)
{
    // Floor, not trunc, keeps the time of day positive before the zero day: -0.25 is day -1 at
    // 18:00.
    const double dayFloor = std::floor(linear);
    dayIndex = static_cast<int64_t>(dayFloor);
    ms = std::llround((linear - dayFloor) * double(kMsPerDay));
    // Rounding can reach a full day: 0.999999999999 gives 86400000 ms, which becomes day 1 at
    // 00:00. Without the carry the hour would be 24.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++dayIndex;
    }
}

CalendarDateTime fromDayAndMs(int64_t dayIndex, int64_t ms)
{
    CalendarDateTime dt;
    CivilFromDays(dayIndex, dt.year, dt.month, dt.day);
    dt.hour = int(ms / 3'600'000);
    dt.minute = int(ms / 60'000 % 60);
    dt.second = int(ms / 1000 % 60);
    dt.msec = int(ms % 1000);
    return dt;
}

// The supported linear values: [first, last) in days since 1899-12-30.
double firstSupportedLinear()
{
    // Computed once, through DaysFromCivil, which has no range check; CivilFromDays would call
    // back into this function.
    static const double first = double(DaysFromCivil(kFirstSupportedYear, 1, 1));
    return first;
}

double endOfSupportedLinear()
{
    static const double end = double(DaysFromCivil(kLastSupportedYear + 1, 1, 1));
    return end;
}

} // namespace

DateRangeError::DateRangeError(double value)
    : KestruneError(QStringLiteral("La fecha %1 está fuera de las fechas admitidas (años %2 a %3).")
                        .arg(FloatToText(value))
                        .arg(kFirstSupportedYear)
                        .arg(kLastSupportedYear))
{}

bool IsSupportedLinear(double linear)
{
    // NaN fails both comparisons and an infinity fails one, so neither needs a test of its own.
    return linear >= firstSupportedLinear() && linear < endOfSupportedLinear();
}

bool IsSupportedDayCount(double stored)
{
    return std::isfinite(stored) && IsSupportedLinear(DayCountToLinear(stored));
}

// Doesn't validate: a day past the end of its month runs on, so 30 February 2023 counts as 2
// March. IsValidDate tells such dates apart.
int64_t DaysFromCivil(int year, int month, int day)
{
    return daysFromCivil1970(year, month, day) - kEpochShift;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day)
{
    // Far outside the supported dates the day arithmetic would overflow.
    if (!IsSupportedLinear(double(days)))
        throw DateRangeError(double(days));
    civilFromDays1970(days + kEpochShift, year, month, day);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValidDate(int year, int month, int day)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested first because it indexes kDays.
    if (month < 1 || month > 12 || day < 1)
        return false;
    const int last = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    return day <= last;
}

double DayCountToLinear(double stored)
{
    if (stored >= 0)
        return stored;
    // Values between -1 and 0 truncate to day 0, so -0.25 and 0.25 both mean 1899-12-30 06:00.
    const double day = std::trunc(stored); // toward zero: -1.25 -> -1
    const double time = day - stored;      // 0.25
    return day + time;
}

double LinearToDayCount(double linear)
{
    if (linear >= 0)
        return linear;
    const double day = std::floor(linear); // -0.75 -> -1
    const double time = linear - day;      // 0.25
    // Day 0 (1899-12-30) keeps a positive value; earlier days count away from zero.
    return day < 0 ? day - time : time;
}

double EncodeLinear(const CalendarDateTime& dt)
{
    const int64_t ms = ((int64_t(dt.hour) * 60 + dt.minute) * 60 + dt.second) * 1000 + dt.msec;
    return double(DaysFromCivil(dt.year, dt.month, dt.day)) + double(ms) / double(kMsPerDay);
}

CalendarDateTime DecodeLinear(double linear)
{
    // The range test must precede splitLinear, whose cast to an integer is undefined for NaN or
    // huge values.
    if (!IsSupportedLinear(linear))
        throw DateRangeError(linear);
    int64_t dayIndex = 0;
    int64_t ms = 0;
    splitLinear(linear, dayIndex, ms);
    return fromDayAndMs(dayIndex, ms);
}

double EncodeDayCount(const CalendarDateTime& dt)
{
    const int64_t ms = ((int64_t(dt.hour) * 60 + dt.minute) * 60 + dt.second) * 1000 + dt.msec;
    const double day = double(DaysFromCivil(dt.year, dt.month, dt.day));
    const double time = double(ms) / double(kMsPerDay);
    // The time is subtracted on negative days: 1899-12-29 06:00 is day -1 and 0.25, stored as
    // -1.25.
    return day < 0 ? day - time : day + time;
}

CalendarDateTime DecodeDayCount(double stored)
{
    if (!IsSupportedDayCount(stored))
        throw DateRangeError(stored);
    // Work from the stored parts, so that the rounding of the time of day does
    // not depend on the direction the value counts in.
    const double day = std::trunc(stored);
    int64_t dayIndex = static_cast<int64_t>(day);
    int64_t ms = std::llround(std::fabs(stored - day) * double(kMsPerDay));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        // Goes forward for negative days too, as the index is a calendar day: day -1 at 24:00 is
        // day 0.
        ++dayIndex;
    }
    return fromDayAndMs(dayIndex, ms);
}

// Goes through the linear value, since adding the offset to a stored one would misplace early
// times: -1.25 is linear -0.75, giving 2415017.75.
double DayCountToJulianDay(double stored) { return LinearToJulianDay(DayCountToLinear(stored)); }

double JulianDayToDayCount(double jd) { return LinearToDayCount(JulianDayToLinear(jd)); }

double DayCountDatePart(double stored) { return std::trunc(stored); }

// The absolute value makes the time positive on either side of zero: -1.25 gives 0.25.
double DayCountTimePart(double stored) { return std::fabs(stored - std::trunc(stored)); }
