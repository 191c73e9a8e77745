// The symbolic key's rates, its reverse from the yearly arc, the presets,
// and the elapsed-years move of the current event slot; values worked out
// by hand.
#include "tools/SymbolicKey.h"

#include "model/KSTR_AstroCalc.h"
#include "platform/DayCount.h"
#include "tests/tools/ToolsDataUnits.h"

#include <gtest/gtest.h>

namespace {

// K = 84 years a circle: 7 years per 30°, 84 x 365.242197 / 360 =
// 85.22318 days a degree, 360 / (84 x 365.242197) = 0.0117339° = 42.24" a
// day, 21' 7.26" in 30 days, 1° 3' 21.78" in 90, 2° 6' 43.57" in 180,
// 4° 13' 27.13" in 360 and 360 / 84 = 4° 17' 8.57" a year.
TEST(SymbolicKey, RateTextOfKey84)
{
    EXPECT_EQ(SymbolicRateText(84), QStringLiteral("A velocidad constante:\n"
                                                   "7.0000 años x cada 30º\n"
                                                   " 85.2232 dias x cada grado\n"
                                                   " 1.4204 dias x cada minuto\n"
                                                   " 0° 0' 42\" x cada 24 horas\n"
                                                   " 0° 21' 7\" x cada 30 dias\n"
                                                   " 1° 3' 22\" x cada 90 dias\n"
                                                   " 2° 6' 44\" x cada 180 dias\n"
                                                   " 4° 13' 27\" x cada 360 dias\n"
                                                   " 4° 17' 9\" x 365.2422 dias (año tropico)"));
}

// The yearly arc and back: 360 / K split as the window shows it, and the
// key of an arc (absolute values; no arc at all counts as 1e-10°).
TEST(SymbolicKey, YearlyArcAndReverseKey)
{
    const DegreesSplit arc = SymbolicYearArc(84);
    EXPECT_EQ(arc.Degrees, 4);
    EXPECT_EQ(arc.Minutes, 17);
    EXPECT_EQ(arc.Seconds, 9);
    const DegreesSplit one = SymbolicYearArc(1);
    EXPECT_EQ(one.Degrees, 360); // a whole circle a year, which reads back as key 1
    struct Case {
        double D, M, S, Key;
    };
    for (const Case& c : {Case{5, 0, 0, 72}, Case{30, 0, 0, 12}, Case{-5, 0, 0, 72}, Case{0, -30, 0, 720},
                          Case{0, 0, 36, 36000}, Case{360, 0, 0, 1}, Case{0, 0, 0, 3.6e12}})
        EXPECT_DOUBLE_EQ(SymbolicKeyFromArc(c.D, c.M, c.S), c.Key) << c.D << " " << c.M << " " << c.S;
}

// Every preset sets the date step; "L2" keeps the key.
TEST(SymbolicKey, Presets)
{
    struct Case {
        int Tag;
        std::optional<double> Key;
        double Step;
    };
    for (const Case& c : {Case{1, 0.0759, 2.3102}, Case{2, std::nullopt, 2.3102}, Case{3, 1.0, 1},
                          Case{4, 60.0, 1}, Case{5, 72.0, 1}, Case{6, 84.0, 1}, Case{0, std::nullopt, 1}}) {
        const SymbolicPreset p = SymbolicKeyPreset(c.Tag);
        EXPECT_EQ(p.Key, c.Key) << c.Tag;
        EXPECT_EQ(p.StepAmount, c.Step) << c.Tag;
    }
}

TEvento eventAt(const CalendarDateTime& dt, double tz, bool gmt)
{
    TEvento event;
    event.TZ = tz;
    event.DateEvento = EncodeDayCount(dt);
    event.Is_GMT = gmt;
    return event;
}

// The target moment lies the years after the natal moment in universal
// time, whatever the zones of the two events: 1990-05-10 12:30 UT plus 30 x
// 365.242197 days (10957 days and 6h 22m 54.624s) is 2020-05-09 18:52:54.624
// UT, 13:52:54.624 at a place five hours west. Before 1899 the stored
// values are negative and still add up by the calendar.
TEST(SymbolicKey, ElapsedYearsInTheTargetsFrame)
{
    struct Case {
        TEvento Natal;
        double Years;
        TEvento Target;
        CalendarDateTime Expected;
    };
    const Case cases[] = {
        {eventAt({1990, 5, 10, 14, 30}, 2, false),
         30,
         eventAt({2000, 1, 1}, -5, false),
         {2020, 5, 9, 13, 52, 54, 624}},
        {eventAt({1990, 5, 10, 14, 30}, 2, false),
         30,
         eventAt({2000, 1, 1}, -5, true),
         {2020, 5, 9, 18, 52, 54, 624}},
        {eventAt({1850, 1, 1}, 0, true), 1, eventAt({1900, 1, 1}, 0, true), {1851, 1, 1, 5, 48, 45, 821}},
        {eventAt({1850, 1, 1, 1}, 1, false), 0, eventAt({1900, 1, 1}, 1, false), {1850, 1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeDayCount(ElapsedYearsDate(c.Natal, c.Years, c.Target)), c.Expected) << c.Years;
}

class ElapsedYearsTest : public ToolsDataUnitsTest {};

// The current slot moves and is marked modified; nothing while the main
// window updates its controls.
TEST_F(ElapsedYearsTest, MovesTheCurrentSlot)
{
    chart->recreateSlotsAndCharts();
    auto& eventSlots = chart->EventSlots;
    eventSlots[0]->Event = eventAt({1990, 5, 10, 14, 30}, 2, false);
    eventSlots[2]->Event = eventAt({2000, 1, 1}, -5, false);
    contacts->DataSetUp.EventSlot = 3;

    contacts->IsUpdating = true;
    EXPECT_FALSE(ApplyElapsedYears(30));
    EXPECT_FALSE(eventSlots[2]->Event.Modified);
    contacts->IsUpdating = false;
    EXPECT_TRUE(ApplyElapsedYears(30));
    EXPECT_TRUE(eventSlots[2]->Event.Modified);
    EXPECT_EQ(DecodeDayCount(eventSlots[2]->Event.DateEvento),
              (CalendarDateTime{2020, 5, 9, 13, 52, 54, 624}));
    EXPECT_NEAR(EventLinearUT(eventSlots[2]->Event) - EventLinearUT(eventSlots[0]->Event), 30 * 365.242197,
                1e-6);
}

} // namespace
