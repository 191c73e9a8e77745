// Events and places <-> the values of their edit controls. Day numbers are
// days since 1899-12-30, worked out with Python's calendar, independently of
// our own:
//   python3 -c "from datetime import date; print((date(2000,1,1)-date(1899,12,30)).days)"
// gives 36526 for 2000-01-01, -18109 for 1850-06-01, -1 for 1899-12-29.

#include "contacts/RLV_ControlValues.h"

#include "platform/DayCount.h"

#include "tests/contacts/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int64_t kDay2000 = 36526;  // 2000-01-01
constexpr int64_t kDay1850 = -18109; // 1850-06-01
constexpr int64_t kDay18991229 = -1; // 1899-12-29
constexpr double kHour = 1.0 / 24.0;

// ---------------------------------------------------------------------------
// Event shown and read back

struct EventCase {
    const char* name;
    double stored; // DateEvento
    double dst;    // DST as a day fraction (Is_DST set when not 0)
    int64_t day;   // shown date
    int hour, minute, second;
    int dstHours, dstMinutes;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class EventControlsTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventControlsTest, ShowsTheClockTimeAndReadsTheStoredValueBack)
{
    const EventCase& c = GetParam();
    TEvento stored;
    stored.DateEvento = c.stored;
    stored.DST = c.dst;
    stored.Is_DST = c.dst != 0;

    const EventControlValues shown = EventToControlValues(stored);
    EXPECT_EQ(shown.Day, c.day);
    EXPECT_EQ(shown.Hour, c.hour);
    EXPECT_EQ(shown.Minute, c.minute);
    EXPECT_EQ(shown.Second, c.second);
    EXPECT_EQ(shown.DstHours, c.dstHours);
    EXPECT_EQ(shown.DstMinutes, c.dstMinutes);

    // The amount read back is the one the fields show, in whole minutes.
    const TEvento read = EventFromControlValues(shown, EventRecordFields{});
    EXPECT_NEAR(read.DateEvento, c.stored, 1e-9);
    EXPECT_NEAR(read.DST, (c.dstHours + c.dstMinutes / 60.0) / 24.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventControlsTest,
    ::testing::Values(
        // 15:00 stored with one hour of daylight saving shows 14:00.
        EventCase{"DstOneHour", kDay2000 + 15 * kHour, kHour, kDay2000, 14, 0, 0, 1, 0},
        EventCase{"NoDst", kDay2000 + 15 * kHour, 0, kDay2000, 15, 0, 0, 0, 0},
        // Half an hour subtracted: both fields negative (minutes -30, hours 0).
        EventCase{"NegativeDst", kDay2000 + 15 * kHour, -0.5 * kHour, kDay2000, 15, 30, 0, 0, -30},
        // Before 1899-12-30 the stored time counts away from zero:
        // 1850-06-02 00:30 is -18108 - 0.5 h. Taking the hour off crosses
        // midnight back to 1850-06-01 23:30.
        EventCase{"NegativeDayAcrossMidnight", -18108 - 0.5 * kHour, kHour, kDay1850, 23, 30, 0, 1, 0},
        // 1899-12-30 00:30 (stored 0.5 h) shown as 1899-12-29 23:30.
        EventCase{"AcrossDayZero", 0.5 * kHour, kHour, kDay18991229, 23, 30, 0, 1, 0},
        // 1850-06-01 06:00 without daylight saving: -18109.25.
        EventCase{"NegativeDay", -18109.25, 0, kDay1850, 6, 0, 0, 0, 0},
        // A DST amount of 59 min 59.9 s shows as a whole hour, never 60 minutes.
        EventCase{"DstMinutesCarry", kDay2000 + 15 * kHour, (59 + 59.9 / 60) / 1440, kDay2000, 14, 0, 0, 1,
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventControls, ReadingAcrossMidnightBeforeDayZeroLandsOnTheNextDay)
{
    // 1850-06-01 23:30 on the clock plus one hour is 1850-06-02 00:30.
    EventControlValues values;
    values.Day = kDay1850;
    values.Hour = 23;
    values.Minute = 30;
    values.IsDST = true;
    values.DstHours = 1;
    const TEvento event = EventFromControlValues(values, EventRecordFields{});
    EXPECT_EQ(DecodeDayCount(event.DateEvento), (CalendarDateTime{1850, 6, 2, 0, 30, 0, 0}));
    EXPECT_NEAR(event.DateEvento, -18108 - 0.5 * kHour, 1e-9);
}

TEST(EventControls, HourUnknownStoresNoonOfTheShownDay)
{
    EventControlValues values;
    values.Hour = 17;
    values.Minute = 45;
    values.Second = 12;
    values.IsDST = true;
    values.DstHours = 1;
    values.HourKnown = false;
    for (const auto& [day, stored] :
         {std::pair<int64_t, double>{kDay2000, kDay2000 + 0.5}, std::pair<int64_t, double>{-2, -2.5}}) {
        values.Day = day;
        const TEvento event = EventFromControlValues(values, EventRecordFields{});
        EXPECT_EQ(event.DateEvento, stored) << day;
        EXPECT_TRUE(event.HourUnknown);
        EXPECT_DOUBLE_EQ(event.DST, kHour); // the amount is kept with the event
    }
}

TEST(EventControls, MillisecondsCountOnlyWhenShown)
{
    EventControlValues values;
    values.Day = kDay2000;
    values.Hour = 10;
    values.Minute = 20;
    values.Second = 30;
    values.Msec = 123;
    values.IsMS = true;
    TEvento event = EventFromControlValues(values, EventRecordFields{});
    EXPECT_EQ(DecodeDayCount(event.DateEvento), (CalendarDateTime{2000, 1, 1, 10, 20, 30, 123}));
    EXPECT_EQ(EventToControlValues(event).Msec, 123);

    values.IsMS = false;
    event = EventFromControlValues(values, EventRecordFields{});
    EXPECT_EQ(DecodeDayCount(event.DateEvento).msec, 0);
    event.Is_MS = false;
    event.DateEvento += 0.5 / 86400; // half a second stored, not shown
    EXPECT_EQ(EventToControlValues(event).Msec, 0);
}

TEST(EventControls, TheRecordTakesTheFieldsTheFlagsAndTheEncodedMemo)
{
    EventControlValues values;
    values.Day = kDay2000;
    values.IsGMT = true;
    values.IsUT = false;
    EventRecordFields fields;
    fields.IdEvento = 7;
    fields.IdPersona = 3;
    fields.IdLugarGeo = 12;
    fields.PlaceTZ = -5;
    fields.IsAC = false;
    fields.Nombre = QStringLiteral("Boda");
    fields.Desc = QStringLiteral("línea 1\nlínea 2");
    const TEvento event = EventFromControlValues(values, fields);
    EXPECT_EQ(event.IdEvento, 7);
    EXPECT_EQ(event.Id_Persona, 3);
    EXPECT_EQ(event.Id_LugarGeo, 12);
    EXPECT_EQ(event.TZ, -5);
    EXPECT_EQ(event.Nombre, QStringLiteral("Boda"));
    EXPECT_EQ(event.DescEvento, QStringLiteral("línea 1^~línea 2"));
    EXPECT_TRUE(event.Is_GMT);
    EXPECT_FALSE(event.Is_UT);
    EXPECT_FALSE(event.Is_AC);
    EXPECT_FALSE(event.Is_Natal);
    EXPECT_FALSE(event.Modified);
    EXPECT_FALSE(event.Is_DST);
    EXPECT_EQ(event.DST, 0);
}

// ---------------------------------------------------------------------------
// Places

struct PlaceCase {
    const char* name;
    double lon, lat, tz;
    PlaceControlValues shown;
    double readLon, readLat, readTz; // what the shown fields read back as
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceControlsTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceControlsTest, SplitsIntoFieldsAndReadsBack)
{
    const PlaceCase& c = GetParam();
    TLugarGeo place;
    place.Lon = c.lon;
    place.Lat = c.lat;
    place.TZ = c.tz;
    const PlaceControlValues shown = PlaceToControlValues(place);
    const PlaceControlValues& e = c.shown;
    EXPECT_EQ(shown.LonDegrees, e.LonDegrees);
    EXPECT_EQ(shown.LonMinutes, e.LonMinutes);
    EXPECT_EQ(shown.LonSeconds, e.LonSeconds);
    EXPECT_EQ(shown.LonEast, e.LonEast);
    EXPECT_EQ(shown.LatDegrees, e.LatDegrees);
    EXPECT_EQ(shown.LatMinutes, e.LatMinutes);
    EXPECT_EQ(shown.LatSeconds, e.LatSeconds);
    EXPECT_EQ(shown.LatSouth, e.LatSouth);
    EXPECT_EQ(shown.ZoneHours, e.ZoneHours);
    EXPECT_EQ(shown.ZoneMinutes, e.ZoneMinutes);
    EXPECT_EQ(shown.ZoneWest, e.ZoneWest);

    const TLugarGeo read = PlaceFromControlValues(shown);
    EXPECT_NEAR(read.Lon, c.readLon, 1e-12);
    EXPECT_NEAR(read.Lat, c.readLat, 1e-12);
    EXPECT_NEAR(read.TZ, c.readTz, 1e-12);
}

// Fields: lon d m s east, lat d m s south, zone h m west.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceControlsTest,
                         ::testing::Values(
                             // Lon -2.5 is 2° 30' 0" east; zone -5 is 5 h 0 m west.
                             PlaceCase{"EastAndWestZone",
                                       -2.5,
                                       40.5,
                                       -5,
                                       {2, 30, 0, true, 40, 30, 0, false, 5, 0, true},
                                       -2.5,
                                       40.5,
                                       -5},
                             // 33° 52' 7.68" S rounds to 8 seconds; 151° 12' 33.3" E to 33.
                             PlaceCase{"SydneyRoundsSeconds",
                                       -151.20925,
                                       -33.8688,
                                       10,
                                       {151, 12, 33, true, 33, 52, 8, true, 10, 0, false},
                                       -(151 + 12 / 60.0 + 33 / 3600.0),
                                       -(33 + 52 / 60.0 + 8 / 3600.0),
                                       10},
                             // 29° 59' 59.964" carries into 30° 0' 0"; 0° 0' 59.9994" into 0° 1' 0".
                             PlaceCase{"SecondsCarry",
                                       29.99999,
                                       0.0166665,
                                       5.5,
                                       {30, 0, 0, false, 0, 1, 0, false, 5, 30, false},
                                       30,
                                       1 / 60.0,
                                       5.5},
                             // A zone a hair below 6 h shows 6 h 0 m, never 5 h 60 m.
                             PlaceCase{"ZoneMinutesCarry",
                                       180,
                                       -0.5,
                                       5.9999999,
                                       {180, 0, 0, false, 0, 30, 0, true, 6, 0, false},
                                       180,
                                       -0.5,
                                       6},
                             // Zone 0 has the west button down; it reads back as 0.
                             PlaceCase{
                                 "ZoneZero", 0, 0, 0, {0, 0, 0, false, 0, 0, 0, false, 0, 0, true}, 0, 0, 0},
                             PlaceCase{"ZoneQuarter",
                                       77.0,
                                       12.0,
                                       -3.75,
                                       {77, 0, 0, false, 12, 0, 0, false, 3, 45, true},
                                       77,
                                       12,
                                       -3.75}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
