/*
 * Converts events and places to the plain values of their edit fields and back. An event is stored
 * with its daylight-saving amount included, so one direction takes the amount off and the other
 * adds it again, both on the linear day value. Magnitudes and signs travel apart: the splitting
 * helpers drop the sign, and the callers keep it in negated fields or in the east, south and west
 * flags. Each pair of functions must change together, or an edit without changes would alter the
 * record.
 */
#include "contacts/RLV_ControlValues.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Formatting.h"
#include "platform/DayCount.h"
#include "platform/Numbers.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kMinutesPerDay = 24.0 * 60.0;
constexpr double kMsPerDay = 86'400'000.0;

// An amount split into whole hours and the minutes past them, rounded to the
// nearest minute (so 59.5 seconds and more make a whole minute, and 60
// minutes an hour).
void splitHoursMinutes(double hours, int& wholeHours, int& minutes)
{
    // Rounding the whole amount once lets the carry happen by itself: 1.9999 hours are 119.994
    // minutes, so 120, giving 2 and 0 and never 1 and 60.
    const int64_t total = Round(std::fabs(hours) * 60.0);
    wholeHours = int(total / 60);
    minutes = int(total % 60);
}

struct DmsFields {
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
};

DmsFields splitCoordinate(double value)
{
    // A full circle of 360: coordinates never reach it, so 180 stays 180.
    const AngleDms dms = SplitAngleDms(360, std::fabs(value));
    // SplitAngleDms leaves the seconds below 59.5, so they round to 59 at most.
    return {int(dms.Degrees), int(dms.Minutes), int(Round(dms.Seconds))};
}

} // namespace

int DstAmountMinutes(int hours, int minutes)
{
    const int length = std::abs(hours) * 60 + std::abs(minutes);
    return hours < 0 || minutes < 0 ? -length : length;
}

void SplitDstAmount(int amount, int& hours, int& minutes)
{
    // Integer division truncates toward zero: both parts keep the sign.
    hours = amount / 60;
    minutes = amount % 60;
}

int TypedDstAmount(int hours, int minutes, bool typedHours)
{
    const int length = std::abs(hours) * 60 + std::abs(minutes);
    // The field just typed decides: if -1 h -30 m stood there and the user types 1 in the hours,
    // the result is +90, where DstAmountMinutes would give -90.
    const bool negative = typedHours && hours != 0 ? hours < 0 : (hours < 0 || minutes < 0);
    return negative ? -length : length;
}

EventControlValues EventToControlValues(const TEvento& event)
{
    EventControlValues values;
    values.HourKnown = !event.HourUnknown;
    values.IsGMT = event.Is_GMT;
    values.IsUT = event.Is_UT;
    values.IsMS = event.Is_MS;
    values.IsDST = event.Is_DST;

    double shown = DayCountToLinear(event.DateEvento);
    if (event.Is_DST) {
        splitHoursMinutes(event.DST * 24.0, values.DstHours, values.DstMinutes);
        // The helper returned magnitudes only, so the sign is put back on both fields; a zero
        // amount is unaffected.
        if (event.DST <= 0) {
            values.DstHours = -values.DstHours;
            values.DstMinutes = -values.DstMinutes;
        }
        // Take off the amount the fields show, so that reading the controls
        // back gives the stored value again.
        shown -= DstAmountMinutes(values.DstHours, values.DstMinutes) / kMinutesPerDay;
    }

    const CalendarDateTime dt = DecodeLinear(shown);
    values.Day = DaysFromCivil(dt.year, dt.month, dt.day);
    values.Hour = dt.hour;
    values.Minute = dt.minute;
    values.Second = dt.second;
    // Without the flag the milliseconds are dropped, and EventFromControlValues ignores them
    // likewise.
    values.Msec = event.Is_MS ? dt.msec : 0;
    return values;
}

TEvento EventFromControlValues(const EventControlValues& values, const EventRecordFields& fields)
{
    TEvento event;
    event.IdEvento = fields.IdEvento;
    event.Id_Persona = fields.IdPersona;
    event.Id_LugarGeo = fields.IdLugarGeo;
    event.Nombre = fields.Nombre;
    event.DescEvento = EncodeMemoText(fields.Desc);
    event.TZ = fields.PlaceTZ;
    event.Is_GMT = values.IsGMT;
    event.Is_UT = values.IsUT;
    event.Is_MS = values.IsMS;
    event.Is_DST = values.IsDST;
    event.Is_AC = fields.IsAC;
    event.Is_Natal = false;
    event.Modified = false;
    event.JD_UT = 0;
    event.HourUnknown = !values.HourKnown;

    // Set before the time below, which adds it. An amount of 1 h 30 m is 90 / 1440 = 0.0625 of a
    // day.
    event.DST = values.IsDST ? DstAmountMinutes(values.DstHours, values.DstMinutes) / kMinutesPerDay : 0.0;
    double linear = double(values.Day);
    if (values.HourKnown) {
        // The clock time is summed in whole milliseconds and divided once, which keeps rounding
        // small: 14:00 is 50,400,000 ms, or 0.58333 of a day, and one hour of DST brings it to
        // 0.625, which is 15:00.
        const int64_t ms = ((int64_t(values.Hour) * 60 + values.Minute) * 60 + values.Second) * 1000 +
                           (values.IsMS ? values.Msec : 0);
        linear += double(ms) / kMsPerDay + event.DST;
    } else {
        linear += 0.5;
    }
    event.DateEvento = LinearToDayCount(linear);
    return event;
}

PlaceControlValues PlaceToControlValues(const TLugarGeo& place)
{
    PlaceControlValues values;
    // A longitude of -3.5 becomes 3 degrees, 30 minutes, 0 seconds and east.
    const DmsFields lon = splitCoordinate(place.Lon);
    values.LonDegrees = lon.degrees;
    values.LonMinutes = lon.minutes;
    values.LonSeconds = lon.seconds;
    values.LonEast = place.Lon < 0;
    const DmsFields lat = splitCoordinate(place.Lat);
    values.LatDegrees = lat.degrees;
    values.LatMinutes = lat.minutes;
    values.LatSeconds = lat.seconds;
    values.LatSouth = place.Lat < 0;
    splitHoursMinutes(place.TZ, values.ZoneHours, values.ZoneMinutes);
    // A zone of 0 counts as west; read back it is a negated zero, which still compares equal to 0.
    values.ZoneWest = !(place.TZ > 0);
    return values;
}

TLugarGeo PlaceFromControlValues(const PlaceControlValues& values)
{
    TLugarGeo place;
    // DmsToDecimal takes the seconds first and the degrees last.
    place.Lon = DmsToDecimal(values.LonSeconds, values.LonMinutes, values.LonDegrees);
    if (values.LonEast)
        place.Lon = -place.Lon;
    place.Lat = DmsToDecimal(values.LatSeconds, values.LatMinutes, values.LatDegrees);
    if (values.LatSouth)
        place.Lat = -place.Lat;
    // 5 hours and 30 minutes give 5.5, or -5.5 with the west button down.
    place.TZ = values.ZoneHours + values.ZoneMinutes / 60.0;
    if (values.ZoneWest)
        place.TZ = -place.TZ;
    return place;
}
