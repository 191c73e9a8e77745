#pragma once

// How an event and a place map to the values of their edit controls (date,
// time, daylight-saving, zone and coordinate fields) and back, without the
// widgets: the dialogs move these values into and out of their controls
// (contacts/forms/RLV_DialogHelpers.h).
//
// Every date and daylight-saving calculation is done on the linear day value
// (platform/DayCount.h) and encoded back into a stored day count only for the
// record, so a correction that moves the clock past midnight lands on the
// right day also before 1899-12-30.

#include "model/KSTR_Records.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// Events

// The values an event shows in its controls.
struct EventControlValues {
    int64_t Day =
        0; // the shown date: whole days since 1899-12-30, negative before (linear, never counted away from zero)
    int Hour = 0;   // shown clock time: hour 0-23
    int Minute = 0; // minute 0-59
    int Second = 0; // second 0-59
    int Msec = 0;   // the milliseconds field: 0-999 when IsMS, else 0
    int DstHours =
        0; // daylight-saving hours field: whole hours of |DST|, negated when DST <= 0 (0 without IsDST)
    int DstMinutes = 0;    // daylight-saving minutes field: minutes of |DST| past the hours, negated likewise
    bool HourKnown = true; // the hour check box (the record's HourUnknown negated)
    bool IsGMT = false;    // the GMT radio buttons
    bool IsUT = true;      // the UT radio buttons
    bool IsMS = false;     // the milliseconds check box
    bool IsDST = false;    // the daylight-saving check box
};

// The control values of an event. The shown clock time is the stored time
// with the daylight-saving amount taken off (an event stored at 15:00 with
// DST 1/24 shows 14:00 and 1 in the hours field). The DST amount is split
// into whole minutes, so 59.5 seconds and more carry into the next minute
// and 60 minutes into the next hour.
EventControlValues EventToControlValues(const TEvento& event);

// The daylight-saving amount is one signed number of minutes, shown as
// hours and minutes that carry its sign both (-90 is -1 h -30 m, -30 is
// 0 h -30 m). The amount of the two fields: negative when either is
// negative, |hours| * 60 + |minutes| minutes long.
int DstAmountMinutes(int hours, int minutes);
// The fields of an amount: whole hours and the minutes past them, both with
// the amount's sign.
void SplitDstAmount(int amount, int& hours, int& minutes);
// The amount after the user typed one of the fields (typedHours: the hours
// field, else the minutes field). Typed hours other than 0 give their sign
// to the amount (the minutes follow it), 0 hours keep the minutes' sign;
// typed minutes take the sign of the hours (so -1 h and a typed 30 are
// -1 h -30 m), and a minus typed before them makes the amount negative.
int TypedDstAmount(int hours, int minutes, bool typedHours);

// What the controls do not hold.
struct EventRecordFields {
    int IdEvento = -1;   // the record's id, -1 for a new event
    int IdPersona = -1;  // its person, -1 none
    int IdLugarGeo = -1; // its place, -1 none
    double PlaceTZ = 0;  // the zone of the place IdLugarGeo, hours east-positive (0 without a place)
    bool IsAC = true;    // the record's Is_AC flag, kept through the edit (true for a new event)
    QString Nombre;      // name of the event
    QString Desc;        // description as the memo shows it (line breaks as typed)
};

// The event the controls describe: DateEvento := the shown day and clock
// time plus the daylight-saving amount (DstAmountMinutes of the two fields,
// as a fraction of a day) when IsDST, encoded as a stored day count. With the hour unknown the stored time
// is 12:00:00 of the shown day, whatever the clock fields and the DST amount
// say (a stored event without its hour is always read at noon). DST := the
// amount when IsDST, else 0; TZ := fields.PlaceTZ; DescEvento := the encoded
// memo text; Is_AC := fields.IsAC. Is_Natal and Modified are false, JD_UT 0.
TEvento EventFromControlValues(const EventControlValues& values, const EventRecordFields& fields);

// ---------------------------------------------------------------------------
// Places

// The values a place shows in its coordinate and zone controls.
struct PlaceControlValues {
    int LonDegrees = 0;    // whole degrees of |Lon|
    int LonMinutes = 0;    // 0-59
    int LonSeconds = 0;    // 0-59, rounded (halves to even)
    bool LonEast = false;  // the east radio button (Lon < 0); west otherwise
    int LatDegrees = 0;    // whole degrees of |Lat|
    int LatMinutes = 0;    // 0-59
    int LatSeconds = 0;    // 0-59, rounded (halves to even)
    bool LatSouth = false; // the south radio button (Lat < 0); north otherwise
    int ZoneHours = 0;     // whole hours of |TZ|
    int ZoneMinutes = 0;   // 0-59, rounded to the nearest minute
    bool ZoneWest = true;  // the west zone button is down (TZ <= 0); east when TZ > 0
};

// The control values of a place's longitude (west-positive), latitude and
// zone (east-positive). Seconds that round to 60 carry into the minutes and
// 60 minutes into the degrees (or hours), so no field ever receives 60; a
// longitude of 180 keeps its 180 degrees.
PlaceControlValues PlaceToControlValues(const TLugarGeo& place);

// Lon := degrees + minutes / 60 + seconds / 3600, negated when east; Lat
// likewise, negated when south; TZ := hours + minutes / 60, negated when the
// west button is down. Only these three fields of the result are set.
TLugarGeo PlaceFromControlValues(const PlaceControlValues& values);
