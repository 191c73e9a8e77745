#pragma once

#include "platform/KestruneError.h"

#include <cstdint>

// Stored day counts: the date-time numbers kept in databases and files.
//
// A stored value counts days since 1899-12-30 00:00 with the time of day as
// its fraction. For dates before 1899-12-30 the value is negative and the
// time of day counts away from zero: 1899-12-29 06:00 is -1.25 (day -1,
// a quarter day), not -0.75. Such values are not linear, so no arithmetic is
// ever done on them: convert to the linear day value (days since 1899-12-30
// 00:00, time of day always added), compute, and encode back for storage.
//
// Calendar dates are proleptic Gregorian with astronomical year numbers
// (year 0 is 1 BC, year -4999 is 5000 BC).

struct CalendarDateTime {
    int year = 1899; // astronomical numbering
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int msec = 0;    // 0..999
    friend bool operator==(const CalendarDateTime&, const CalendarDateTime&) = default;
};

// Julian day of 1899-12-30 00:00 (the zero of the day count).
inline constexpr double kDayCountJulianDayOffset = 2415018.5;

// The dates the program handles: years of at most four digits, from
// 1 January -9999 to 31 December 9999, as dates are written. (The ephemeris
// files cover fewer, -5400 to 5400; a chart beyond them has its points
// marked not computed.) Decoding a value outside (a damaged or hand-made
// number such as 1e300, or a date pushed out by an absurd zone) raises
// DateRangeError instead of giving a calendar date that does not exist.
inline constexpr int kFirstSupportedYear = -9999;
inline constexpr int kLastSupportedYear = 9999;

// True for a finite linear value within the supported dates.
bool IsSupportedLinear(double linear);
// True for a finite stored value within the supported dates.
bool IsSupportedDayCount(double stored);

// A day value outside the supported dates.
class DateRangeError : public KestruneError {
public:
    explicit DateRangeError(double value);
};

// Days from 1899-12-30 to the given civil date (may be negative).
int64_t DaysFromCivil(int year, int month, int day);
// The civil date of a day index counted from 1899-12-30. A day outside the
// supported dates raises DateRangeError.
void CivilFromDays(int64_t days, int& year, int& month, int& day);
// True for a real calendar date (month 1..12, day within the month).
bool IsValidDate(int year, int month, int day);
bool IsLeapYear(int year);

// Stored value <-> linear day value.
double DayCountToLinear(double stored);
double LinearToDayCount(double linear);

// Calendar <-> stored value. Decoding rounds the time of day to the
// millisecond; a time that rounds to 24:00 carries into the next day. A
// value outside the supported dates raises DateRangeError.
double EncodeDayCount(const CalendarDateTime& dt);
CalendarDateTime DecodeDayCount(double stored);

// Calendar <-> linear value (same rounding and range as above).
double EncodeLinear(const CalendarDateTime& dt);
CalendarDateTime DecodeLinear(double linear);

// Julian day (Gregorian calendar, the same time scale as the stored value).
inline double LinearToJulianDay(double linear) { return linear + kDayCountJulianDayOffset; }
inline double JulianDayToLinear(double jd) { return jd - kDayCountJulianDayOffset; }
double DayCountToJulianDay(double stored);
double JulianDayToDayCount(double jd);

// The stored value's date part (whole days, as stored: trunc toward zero) and
// its time of day as a fraction in [0, 1).
double DayCountDatePart(double stored);
double DayCountTimePart(double stored);
