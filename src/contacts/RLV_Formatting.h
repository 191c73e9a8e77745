#pragma once

// The fixed text forms in which the contacts side shows an event's date,
// time and zone, a place's coordinates, a person's name and the difference
// between two dates. All pure except the two name lookups (and the date
// difference, which takes its words from the loaded language).
//
// The stored forms of the other values are in RLV_DatabaseFormat.h: memo
// texts (EncodeMemoText / DecodeMemoText) and number texts (StoredNumberText,
// read back with StrToFloatAnySep of platform/Numbers.h).

#include "model/KSTR_Records.h"

#include <QString>

// ---------------------------------------------------------------------------
// Dates and times of an event

// Number of the last event date-time format.
inline constexpr int kLastEventDateTimeFormat = 17;

// The event's date and time (or zone) as text in form format 0-17. The
// local time is DateEvento and universal time DateEvento - TZ / 24 when
// Is_GMT is clear; universal time is DateEvento and the local time
// DateEvento + TZ / 24 when it is set. The daylight-saving amount is already
// in DateEvento. With asGMT the universal time is shown and " GMT" follows
// the text (the zone's too); otherwise the local time. Month and weekday
// names are the program's language's (NamesLocale()).
//
//  0 "mmmm d "de" yyyy, dddd"        marzo 15 de 2024, viernes
//  1 "mmm d yyyy, dddd"              mar 15 2024, viernes
//  2 "mmm-d-yyyy, dddd"              mar-15-2024, viernes
//  3 "mmm d yyyy"                    mar 15 2024
//  4 "m d  yyyy, dddd"               3 15  2024, viernes
//  5 "h:nn:ss am/pm  ( h:nn:ss )"    11:30:00 pm  ( 23:30:00 )
//  6 "h:nn:ss am/pm"                 11:30:00 pm
//  7 "h:nn:ss"                       23:30:00
//  8 format 0 + ", " + format 5
//  9 format 0 + ", " + format 6
// 10 format 0 + ", " + format 7
// 11 "mmm-d-yyyy, " + format 5
// 12 "mmm-d-yyyy, " + format 6
// 13 "mmm-d-yyyy, " + format 7
// 14 "mmm-d-yyyy, h:nn"
// 15 "mmm-d-yyyy, " + format 6
// 16 "mmm-d-yyyy, h:nn am/pm"
// 17 the zone: a blank, "+" (zone >= 0) or "-", then |TZ| as "3h:30m"
//
// ("mmmm" month name, "mmm" short month name, "m" month number, "d" day,
// "yyyy" four-digit year, "dddd" weekday name, "h" hour, "nn" minutes, "ss"
// seconds, "am/pm" the 12-hour clock with "am" or "pm".) Seconds are shown
// cut, not rounded: 23:59:59.9 is 23:59:59. Any other format number gives an
// empty text.
QString FormatEventDateTime(const TEvento& event, int format, bool asGMT);

// ---------------------------------------------------------------------------
// Angles

// An angle in degrees, minutes and seconds.
struct AngleDms {
    double Degrees = 0; // whole degrees
    double Minutes = 0; // whole minutes, 0-59
    double Seconds = 0; // seconds to the thousandth, below 59.5
};

// Splits x >= 0 (a negative x is taken as |x|) into degrees, minutes and
// seconds. Seconds that would round to 60 (59.5 and more) become 0 with one
// more minute, and 60 minutes one more degree, so rounding the seconds or
// minutes for display never gives 60. Degrees that come out equal to full
// become 0 (full 360: a whole circle is 0°). Geographic coordinates never
// reach 360, so they are split with full 360 and a longitude of 180 keeps
// its 180°.
AngleDms SplitAngleDms(double full, double x);

// degrees + minutes / 60 + seconds / 3600.
double DmsToDecimal(double seconds, double minutes, double degrees);

// Hemisphere letters of FormatAngle.
inline constexpr int kHemisphereLongitude = 1; // " W" for values >= 0 (west-positive), else " E"
inline constexpr int kHemisphereLatitude = 2;  // " N" for values >= 0, else " S"

// A geographic coordinate as text: degrees with at least two digits, the
// degree sign, a blank, whole minutes, an apostrophe, a blank, whole seconds
// (rounded, halves up) and a double quote; then the hemisphere letter of
// hemisphere 1 (longitude) or 2 (latitude), none for any other value.
// -0.5 as a latitude is "00° 30' 0\" S".
QString FormatAngle(double value, int hemisphere);

// ---------------------------------------------------------------------------
// Date difference

// Whole years, months and days between the days of two stored day counts
// (their times are ignored), the earlier from the later whichever comes
// first: whole months are counted between the two days; when the later day
// of the month is below the earlier one, the days left in the earlier date's
// month and the days into the later date's month make up the days (31
// January to 1 March 2000 is 0 years, 1 month, 1 day).
struct CalendarSpan {
    int Years = 0;
    int Months = 0;
    int Days = 0;
};
CalendarSpan CalendarDifference(double a, double b);

// The calendar difference between the days of two stored day counts (their
// times are ignored): "<years> años <months> meses <days> días" with the
// words of the contacts texts 30, 31 and 32 (reads DM()). Whole months are
// counted between the two days; when the later day of the month is below the
// earlier one, the days left in the earlier date's month and the days into
// the later date's month make up the days (31 January to 1 March 2000 is 0
// years, 1 month, 1 day). With isSigned, "-" leads when a is before b on an
// earlier date (the same date, whatever the times, is an unsigned zero).
QString FormatDateDifference(bool isSigned, double a, double b);

// ---------------------------------------------------------------------------
// Names of persons (read DM()'s contacts database)

// "Nombre Apellido" of the person, "< >" when there is no such person. With
// withNatalMark, when idEvento is the person's natal event, the contacts
// text 104 follows after a blank. Empty when no contacts database is open.
QString GetPersonFullName(int idPersona, int idEvento, bool withNatalMark);

// The person's first name, with withSurname followed by a blank and the
// surname; "< >" when there is no such person. Empty when no contacts
// database is open.
QString GetPersonName(int idPersona, bool withSurname);
