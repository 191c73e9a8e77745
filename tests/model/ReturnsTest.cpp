// Solar and lunar returns, checked against the Swiss Ephemeris called
// directly: at the moment written into the slot the body stands on its
// natal longitude (swe_calc_ut), and that moment is the library's own next
// crossing of the longitude after the start (swe_solcross_ut,
// swe_mooncross_ut), the one before lying before the start.
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Returns.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "tests/model/EphemerisReference.h"
#include "tests/model/SwetestCharts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <string>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

struct ReturnCase {
    const char* Name;
    int Kind;
    CalendarDateTime Birth; // stored in the zone's time (universal time when Tz is 0 and Gmt)
    double Tz;
    bool Gmt;
    CalendarDateTime Start; // the slot's date, same time frame
    int ExpectedYear;       // of the return found
    int ExpectedMonth;
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.Name; }

TEvento eventAt(const CalendarDateTime& dt, double tz, bool gmt)
{
    TEvento e;
    e.DateEvento = EncodeDayCount(dt);
    e.TZ = tz;
    e.Is_GMT = gmt;
    e.Is_UT = true;
    return e;
}

double crossing(int kind, double target, double jdUT)
{
    char serr[AS_MAXCH] = {};
    return kind == kReturnSolar ? swe_solcross_ut(target, jdUT, SEFLG_SPEED, serr)
                                : swe_mooncross_ut(target, jdUT, SEFLG_SPEED, serr);
}

class ReturnTest : public ::testing::TestWithParam<ReturnCase> {
protected:
    RecordingNotifier notifier;
    ScopedNotifier scoped{&notifier};
};

TEST_P(ReturnTest, FirstReturnAfterTheStartOnTheNatalLongitude)
{
    const ReturnCase& c = GetParam();
    const int body = c.Kind == kReturnSolar ? SE_SUN : SE_MOON;
    const double limit = c.Kind == kReturnSolar ? 0.05 / 3600 : 0.5 / 3600;
    const double cycle = c.Kind == kReturnSolar ? 365.2422 : 27.3216;
    const double target = SweLongitude(ReferenceJulianDayUT(eventAt(c.Birth, c.Tz, c.Gmt)), body);

    TDataEvent slot;
    slot.Event = eventAt(c.Start, c.Tz, c.Gmt);
    slot.Event.Nombre = QStringLiteral("Revolución");
    const ReturnSearch search = FindReturn(c.Kind, target, slot, PointOptions{});
    ASSERT_TRUE(search.Found);
    EXPECT_LT(search.Evaluations, 12);
    EXPECT_TRUE(slot.Event.Modified);
    EXPECT_EQ(slot.Event.TZ, c.Tz);
    EXPECT_EQ(slot.Event.Is_GMT, c.Gmt);
    EXPECT_EQ(slot.Event.Nombre, u"Revolución");

    const double found = ReferenceJulianDayUT(slot.Event);
    EXPECT_LE(std::fabs(AngleDiff(SweLongitude(found, body), target)), limit);
    const CalendarDateTime date = DecodeDayCount(slot.Event.DateEvento);
    EXPECT_EQ(date.year, c.ExpectedYear);
    EXPECT_EQ(date.month, c.ExpectedMonth);

    // The library's next crossing after the start (the slot's date plus a
    // day for the Sun, an hour for the Moon) is the one found, and the one
    // before it lies before the start.
    const double start =
        ReferenceJulianDayUT(eventAt(c.Start, c.Tz, c.Gmt)) + (c.Kind == kReturnSolar ? 1.0 : 1.0 / 24);
    EXPECT_NEAR(crossing(c.Kind, target, start), found, 2 * kSecond);
    EXPECT_NEAR(crossing(c.Kind, target, found - 1.2 * cycle), found - cycle, 3.0);
    EXPECT_LT(crossing(c.Kind, target, found - 1.2 * cycle), start);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Births, ReturnTest,
    ::testing::Values(
        // The Sun at 0.19° Aries: the return of March 2010, found from below
        // across 0° Aries.
        ReturnCase{"sun_just_after_0_aries",
                   kReturnSolar,
                   {2001, 3, 20, 18, 0},
                   0,
                   true,
                   {2010, 1, 1, 0, 0},
                   2010,
                   3},
        // A January birth, when the Sun runs more than a degree a day: the
        // return of 2020, not 2021.
        ReturnCase{"january_birth", kReturnSolar, {1970, 1, 5, 8, 0}, 0, true, {2020, 1, 1, 0, 0}, 2020, 1},
        // The slot a few hours after that return: the next one.
        ReturnCase{"january_birth_just_after_a_return",
                   kReturnSolar,
                   {1970, 1, 5, 8, 0},
                   0,
                   true,
                   {2020, 1, 5, 18, 0},
                   2021,
                   1},
        // Before 1900, in local time east of Greenwich.
        ReturnCase{"moscow_1880", kReturnSolar, {1880, 5, 10, 1, 30}, 3, false, {1890, 6, 1, 0, 0}, 1891, 5},
        ReturnCase{"buenos_aires_local_time",
                   kReturnSolar,
                   {1978, 6, 25, 15, 0},
                   -3,
                   false,
                   {2000, 7, 1, 0, 0},
                   2001,
                   6},
        ReturnCase{"lunar_madrid", kReturnLunar, {2000, 1, 1, 12, 0}, 0, true, {2000, 2, 1, 0, 0}, 2000, 2},
        ReturnCase{"lunar_sun_at_0_aries_birth",
                   kReturnLunar,
                   {2001, 3, 20, 18, 0},
                   0,
                   true,
                   {2010, 1, 1, 0, 0},
                   2010,
                   1},
        ReturnCase{"lunar_moscow_1880",
                   kReturnLunar,
                   {1880, 5, 10, 1, 30},
                   3,
                   false,
                   {1885, 12, 20, 0, 0},
                   1886,
                   1}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.Name); });

// A slot the ephemeris cannot compute: nothing is found, the slot keeps its
// date, and the failure is told once.
TEST(Returns, FailingSearchReportsOnceAndLeavesTheSlot)
{
    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    TDataEvent slot;
    slot.Event = eventAt({6000, 1, 1, 12, 0}, 0, true);
    const double date = slot.Event.DateEvento;
    const ReturnSearch search = FindReturn(kReturnSolar, 100.0, slot, PointOptions{});
    EXPECT_FALSE(search.Found);
    EXPECT_EQ(search.Evaluations, 1);
    EXPECT_EQ(slot.Event.DateEvento, date);
    EXPECT_FALSE(slot.Event.Modified);
    EXPECT_EQ(notifier.messages.size(), 1);
}

// The main window's command: the Sun of chart R1 into event slot 2; nothing
// without the slots or while R1's Sun was not computed.
TEST(Returns, MainWindowCommandUsesChartR1AndSlotTwo)
{
    TempFolder docs;
    SetDocumentsFolderOverride(docs.path());
    {
        TDMRdx unit;
        EXPECT_FALSE(FindReturn(kReturnSolar));
        unit.recreateSlotsAndCharts();
        TDataRadix& r1 = *unit.RadixSlots[0];
        r1.Event = eventAt({1970, 1, 5, 8, 0}, 0, true);
        CalcPlanets(r1, PointOptions{});
        unit.EventSlots[1]->Event = eventAt({2020, 1, 1, 0, 0}, 0, true);
        ASSERT_TRUE(FindReturn(kReturnSolar));
        EXPECT_LE(std::fabs(AngleDiff(SweLongitude(ReferenceJulianDayUT(unit.EventSlots[1]->Event), SE_SUN),
                                      r1.Points[0].Lon)),
                  0.05 / 3600);
        r1.Points[1].Computed = false;
        EXPECT_FALSE(FindReturn(kReturnLunar));
    }
    SetDocumentsFolderOverride(QString());
}

} // namespace
