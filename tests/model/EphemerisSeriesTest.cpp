// One point recomputed and the day-by-day ephemeris series, checked
// against the Swiss Ephemeris called directly. At latitude 0 (the series
// chart's empty place) every pole is 0, so a point's mundane position is
// its right ascension.
#include "model/KSTR_EphemerisSeries.h"

#include "model/KSTR_AspCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "platform/Progress.h"
#include "tests/model/EphemerisReference.h"
#include "tests/model/SwetestCharts.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMars = 4;
constexpr int kChiron = 12;

TEvento eventAt(const CalendarDateTime& dt, double tz, bool gmt)
{
    TEvento e;
    e.DateEvento = EncodeDayCount(dt);
    e.TZ = tz;
    e.Is_GMT = gmt;
    return e;
}

std::array<bool, kPointCount> shownPoints(std::initializer_list<int> indexes)
{
    std::array<bool, kPointCount> shown{};
    for (const int i : indexes)
        shown[i] = true;
    return shown;
}

// Stops after a number of steps.
class StoppingProgress : public NullProgress {
public:
    explicit StoppingProgress(int stopAfter) : m_stopAfter(stopAfter) {}
    bool cancelled() const override { return steps() >= m_stopAfter; }

private:
    int m_stopAfter;
};

struct SeriesCase {
    const char* Name;
    TEvento Event;          // gives the time of day and the time frame
    CalendarDateTime Start; // its date is the first day
    bool Mundane;
};

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.Name; }

class SeriesTest : public ::testing::TestWithParam<SeriesCase> {
protected:
    RecordingNotifier notifier;
    ScopedNotifier scoped{&notifier};
};

// Days + 1 lists, one a day at the event's time of day from the start's
// date, each with the shown points in point order: their longitudes, or
// their right ascensions in the mundane series. The progress counts the
// days.
TEST_P(SeriesTest, ShownPointsDayByDay)
{
    const SeriesCase& c = GetParam();
    NullProgress progress;
    std::vector<std::vector<TPlanetaSoloPos>> series(3);
    const int days = 5;
    ASSERT_TRUE(CalcEphemerisSeries(progress, c.Mundane, c.Event, days, EncodeDayCount(c.Start),
                                    shownPoints({kMars, 0, 1}), PointOptions{}, series));
    EXPECT_EQ(progress.maximum(), days);
    EXPECT_EQ(progress.steps(), days + 1);
    EXPECT_TRUE(progress.finished());
    ASSERT_EQ(series.size(), std::size_t(days) + 1);

    CalendarDateTime first = c.Start;
    const CalendarDateTime time = DecodeDayCount(c.Event.DateEvento);
    first.hour = time.hour;
    first.minute = time.minute;
    first.second = time.second;
    for (int day = 0; day <= days; ++day) {
        TEvento e = c.Event;
        e.DateEvento = LinearToDayCount(EncodeLinear(first) + day);
        const double jd = ReferenceJulianDayUT(e);
        ASSERT_EQ(series[day].size(), 3u);
        const int bodies[] = {0, 1, kMars};
        for (int n = 0; n < 3; ++n) {
            const double expected =
                c.Mundane ? SweRightAscension(jd, bodies[n]) : SweLongitude(jd, bodies[n]);
            EXPECT_NEAR(AngleDiff(series[day][n].Position, expected), 0, kTenthArcSecond) << day << " " << n;
            EXPECT_TRUE(series[day][n].Computed);
        }
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesTest,
    ::testing::Values(
        SeriesCase{
            "ecliptic_universal_time", eventAt({2000, 1, 1, 12, 0}, 0, true), {2000, 3, 10, 18, 45}, false},
        SeriesCase{
            "mundane_universal_time", eventAt({2000, 1, 1, 12, 0}, 0, true), {2000, 3, 10, 18, 45}, true},
        // Before 1900 (negative day counts), in a zone west of Greenwich,
        // the days running across the new year and across 1899-12-30.
        SeriesCase{"ecliptic_local_time_before_1900",
                   eventAt({1885, 3, 1, 21, 0}, -5, false),
                   {1899, 12, 27, 0, 0},
                   false}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.Name); });

// No days when days is negative; a cancelled series keeps the days before;
// a point outside its ephemeris file is kept in its place, not computed.
TEST_F(SeriesTest, NegativeDaysCancelAndPointsNotComputed)
{
    std::vector<std::vector<TPlanetaSoloPos>> series;
    NullProgress none;
    EXPECT_TRUE(CalcEphemerisSeries(none, false, eventAt({2000, 1, 1, 12, 0}, 0, true), -1,
                                    EncodeDayCount({2000, 1, 1}), shownPoints({0}), PointOptions{}, series));
    EXPECT_TRUE(series.empty());
    EXPECT_EQ(none.steps(), 0);
    EXPECT_TRUE(none.finished());

    StoppingProgress stop(2);
    EXPECT_FALSE(CalcEphemerisSeries(stop, false, eventAt({2000, 1, 1, 12, 0}, 0, true), 10,
                                     EncodeDayCount({2000, 1, 1}), shownPoints({0}), PointOptions{}, series));
    EXPECT_EQ(series.size(), 2u);
    EXPECT_TRUE(stop.finished());

    // Chiron's file covers 675-4650.
    NullProgress progress;
    EXPECT_TRUE(CalcEphemerisSeries(progress, false, eventAt({300, 6, 1, 0, 0}, 0, true), 1,
                                    EncodeDayCount({300, 6, 1}), shownPoints({kMars, kChiron}),
                                    PointOptions{}, series));
    ASSERT_EQ(series.size(), 2u);
    for (const auto& day : series) {
        ASSERT_EQ(day.size(), 2u);
        EXPECT_TRUE(day[0].Computed);
        EXPECT_FALSE(day[1].Computed);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// A series outside the ephemeris stops at its first day and tells it once.
TEST_F(SeriesTest, FailingSeriesReportsOnce)
{
    std::vector<std::vector<TPlanetaSoloPos>> series;
    NullProgress progress;
    EXPECT_FALSE(CalcEphemerisSeries(progress, false, eventAt({6000, 1, 1, 12, 0}, 0, true), 30,
                                     EncodeDayCount({6000, 1, 1}), shownPoints({0}), PointOptions{}, series));
    EXPECT_TRUE(series.empty());
    EXPECT_TRUE(progress.finished());
    EXPECT_EQ(notifier.messages.size(), 1);
}

// One point of a chart: its longitude, or its mundane position (at
// latitude 0 its right ascension); nothing for an index that is no point or
// a point not computed.
TEST_F(SeriesTest, ChartPoint)
{
    TDataRadix chart;
    chart.Event = eventAt({1978, 6, 25, 15, 0}, -3, false);
    const double jd = ReferenceJulianDayUT(chart.Event);
    for (const int body : {0, 1, kMars}) {
        EXPECT_NEAR(AngleDiff(*CalcChartPoint(true, body, chart, PointOptions{}), SweLongitude(jd, body)), 0,
                    kTenthArcSecond);
        EXPECT_NEAR(
            AngleDiff(*CalcChartPoint(false, body, chart, PointOptions{}), SweRightAscension(jd, body)), 0,
            kTenthArcSecond);
    }
    EXPECT_FALSE(CalcChartPoint(true, 33, chart, PointOptions{}));
    EXPECT_FALSE(CalcChartPoint(true, -1, chart, PointOptions{}));
    chart.Event = eventAt({300, 6, 1, 0, 0}, 0, true);
    EXPECT_FALSE(CalcChartPoint(true, kChiron, chart, PointOptions{}));
    EXPECT_TRUE(CalcChartPoint(true, kMars, chart, PointOptions{}));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// The chart point and the series do not build the chart's two models: the
// positions they give are those the models would hold (the ecliptic and the
// mundane model's entry of the point), and no one reads the models of the
// charts they compute (a scratch chart of the contacts search, the series's
// own chart).
TEST_F(SeriesTest, PointsAreThoseTheModelsWouldHold)
{
    TDataRadix chart;
    chart.Event = eventAt({1978, 6, 25, 15, 0}, -3, false);
    chart.Place.Lat = -34.6;
    chart.Place.Lon = 58.45;
    TDataRadix modelled = chart;
    ASSERT_TRUE(CalcPlanets(modelled, PointOptions{}));
    CalcDivisions(modelled);
    CalcOwnCusps(modelled);
    CalcModelAspects(ChartRules{}, modelled, StandardDisplayFillers(PointOptions{}.IdParteFortuna));
    for (int i = 0; i < kPointCount; ++i) {
        if (!modelled.Points[i].Computed)
            continue;
        EXPECT_EQ(*CalcChartPoint(true, i, chart, PointOptions{}), modelled.EclipticModel[i].Position) << i;
        EXPECT_EQ(*CalcChartPoint(false, i, chart, PointOptions{}), modelled.MundaneModel[i].Position) << i;
    }
}

} // namespace
