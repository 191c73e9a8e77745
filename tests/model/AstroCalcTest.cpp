// Event time and chart points, checked against Debian's swetest (fixtures
// made by fixtures/make_swetest_charts.py) and against values worked out by
// hand.
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "tests/model/SwetestCharts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <cmath>
#include <optional>

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The swetest body that answers for a point id under the options.
int swetestBody(int id, const PointOptions& options)
{
    if (id == 10 && options.TrueNode)
        return 11;
    if (id == 12 && options.OscuApog)
        return 13;
    return id;
}

// ---------------------------------------------------------------------------
// Reference events against swetest

class ReferenceChartTest : public ::testing::TestWithParam<ReferenceEvent> {};

// The universal time worked out by hand, delta T, the true obliquity and the
// apparent sidereal time (as the ARMC of the place, which swetest prints
// with every house output).
TEST_P(ReferenceChartTest, TimeObliquityAndSiderealTimeAgreeWithSwetest)
{
    const ReferenceEvent& r = GetParam();
    const SwetestChart& s = SwetestChartOf(r.Id);
    const TDataRadix chart = ReferenceChart(r);

    const CalendarDateTime ut = DecodeLinear(EventLinearUT(r.Event));
    EXPECT_EQ(ut, (CalendarDateTime{r.UtYear, r.UtMonth, r.UtDay, r.UtHour, r.UtMinute, r.UtSecond, 0}));
    const double jdUT = LinearToJulianDay(EncodeLinear(ut));
    EXPECT_NEAR(chart.Event.JD_UT, jdUT, 1e-8);
    EXPECT_DOUBLE_EQ(EventJulianDayUT(r.Event), chart.Event.JD_UT);

    if (r.Event.Is_UT) {
        EXPECT_NEAR(EventDeltaTSeconds(r.Event), s.DeltaTSeconds, 1e-6);
        // A Julian day near 2.4 million resolves about 40 microseconds.
        EXPECT_NEAR((chart.JD_ET - chart.Event.JD_UT) * kSecondsPerDay, s.DeltaTSeconds, 1e-4);
    } else {
        EXPECT_EQ(EventDeltaTSeconds(r.Event), 0.0);
        EXPECT_EQ(chart.JD_ET, chart.Event.JD_UT);
    }
    EXPECT_DOUBLE_EQ(EventJulianDayET(r.Event), chart.JD_ET);
    // The moment in ephemeris time as a stored day count decodes to the
    // universal time plus delta T.
    EXPECT_NEAR(DayCountToJulianDay(EventDateTimeET(r.Event)), chart.JD_ET, 1e-8);

    EXPECT_NEAR(chart.Obliquity, s.TrueObliquity, kTenthArcSecond);
    EXPECT_NEAR(AngleDiff(chart.ARMC, s.Houses.at('P').ARMC), 0.0, kTenthArcSecond);
}

// The 18 bodies (with the mean and the true node, the mean and the
// osculating apogee), their speeds and equatorial coordinates, and the two
// points opposite the node and the Sun.
TEST_P(ReferenceChartTest, BodiesAgreeWithSwetest)
{
    const ReferenceEvent& r = GetParam();
    const SwetestChart& s = SwetestChartOf(r.Id);
    PointOptions trueBodies;
    trueBodies.TrueNode = true;
    trueBodies.OscuApog = true;
    for (const PointOptions& options : {PointOptions{}, trueBodies}) {
        SCOPED_TRACE(options.TrueNode ? "true node, osculating apogee" : "mean node, mean apogee");
        const TDataRadix chart = ReferenceChart(r, options);
        for (int i = 0; i < 18; ++i) {
            const TPlaneta& p = chart.Points[i];
            const SwetestBody& b = s.Bodies.at(swetestBody(p.Id, options));
            SCOPED_TRACE(p.Id);
            EXPECT_TRUE(p.Computed);
            EXPECT_NEAR(AngleDiff(p.Lon, b.Lon), 0.0, kTenthArcSecond);
            EXPECT_NEAR(p.Lat, b.Lat, kTenthArcSecond);
            EXPECT_NEAR(p.Dist, b.Dist, 1e-9);
            EXPECT_NEAR(p.LonSpeed, b.LonSpeed, kTenthArcSecond);
            EXPECT_NEAR(p.LatSpeed, b.LatSpeed, kTenthArcSecond);
            EXPECT_NEAR(p.DistSpeed, b.DistSpeed, 1e-9);
            EXPECT_NEAR(AngleDiff(p.RA, b.RA), 0.0, kTenthArcSecond);
            EXPECT_NEAR(p.Decl, b.Decl, kTenthArcSecond);
        }
        const SwetestBody& node = s.Bodies.at(swetestBody(10, options));
        EXPECT_NEAR(AngleDiff(chart.Points[18].Lon, node.Lon + 180.0), 0.0, kTenthArcSecond);
        EXPECT_NEAR(AngleDiff(chart.Points[19].Lon, s.Bodies.at(0).Lon + 180.0), 0.0, kTenthArcSecond);
        EXPECT_TRUE(chart.Points[18].Computed);
        EXPECT_TRUE(chart.Points[19].Computed);
    }
}

// The sidereal zodiac shifts by the library's mean ayanamsa (Fagan and
// Bradley without nutation). swetest prints the true ayanamsa, so the
// reference is its value minus the nutation in longitude it prints beside
// it. The shift is held as a single (about 0.007" at 25°).
TEST_P(ReferenceChartTest, SiderealShiftIsTheMeanAyanamsa)
{
    const ReferenceEvent& r = GetParam();
    const SwetestChart& s = SwetestChartOf(r.Id);
    TDataRadix chart = ReferenceChart(r);
    FillDisplayEcliptic(chart, 0);
    CopyCusps(chart.OwnCusps, chart.Cusps);
    const double mean = s.TrueAyanamsa - s.AyanamsaNutation;
    const double shift = ApplyZodiacMode(chart, 3);
    EXPECT_NEAR(shift, mean, kTenthArcSecond);
    EXPECT_NEAR(AngleDiff(chart.Display[0].Position, s.Bodies.at(0).Lon - mean), 0.0, kTenthArcSecond);
    EXPECT_NEAR(AngleDiff(chart.Cusps[0].Value, chart.OwnCusps[0].Value - mean), 0.0, kTenthArcSecond);
}

// Without the nutation correction the sidereal time is the program's own
// mean sidereal time (the 1982 formula in universal time), to be compared
// with swetest's apparent ARMC less the equation of the equinoxes Δψ cos ε.
// The 1982 formula carries the older precession rate, 0.30" a century
// faster than the library's, so between 1850 and 2050 the two agree to
// 0.1" + 0.31" x |T| (T in centuries from 2000, at most 0.5" at 1850).
// Outside that span the library's sidereal time follows its long-term
// precession model, which parts from the 1982 polynomial by up to 9" at
// 1500 and 8" at 2400: there the agreement asked is 10". (The formula
// itself is checked to published values in MeanSiderealTimeTest.)
TEST_P(ReferenceChartTest, MeanSiderealTimeIsApparentLessEquationOfEquinoxes)
{
    const ReferenceEvent& r = GetParam();
    const SwetestChart& s = SwetestChartOf(r.Id);
    const double jd = EventJulianDayUT(r.Event);
    const double centuries = (jd - 2451545.0) / 36525.0;
    const bool modernSpan = jd >= 2396758.5 && jd < 2469807.5; // 1850-01-01 .. 2050-01-01
    const double tolerance = (modernSpan ? 0.1 + 0.31 * std::fabs(centuries) : 10.0) / 3600.0;
    PointOptions options;
    options.NutationCorrection = false;
    const TDataRadix chart = ReferenceChart(r, options);
    const double eqEquinoxes = s.NutationLon * std::cos(s.TrueObliquity * M_PI / 180.0);
    const double meanARMC = s.Houses.at('P').ARMC - eqEquinoxes;
    EXPECT_NEAR(AngleDiff(chart.ARMC, meanARMC), 0.0, tolerance);
    EXPECT_NEAR(AngleDiff(MeanSiderealTime(chart.Event.JD_UT) * 15.0 - r.Place.Lon, chart.ARMC), 0.0, 1e-9);
    // With and without nutation the sidereal times differ by the equation of
    // the equinoxes, about a second of time.
    const TDataRadix apparent = ReferenceChart(r);
    EXPECT_NEAR(AngleDiff(apparent.ARMC, chart.ARMC), eqEquinoxes, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Swetest, ReferenceChartTest, ::testing::ValuesIn(ReferenceEvents()),
                         ReferenceEventName());

// ---------------------------------------------------------------------------
// Event time

struct ZoneCase {
    const char* name;
    CalendarDateTime local; // as stored: zone time, or universal time when isGmt
    double tz;              // hours, east-positive
    bool isGmt;
    CalendarDateTime ut; // worked out by hand
};

class EventTimeTest : public ::testing::TestWithParam<ZoneCase> {};

// The zone comes off the moment, not off the stored day count: before
// 1899-12-30 the stored count holds its time of day as a positive fraction
// away from zero, and shifting it directly would put an event whose
// universal time is on another day two days off.
TEST_P(EventTimeTest, UniversalTimeTakesTheZoneOffTheMoment)
{
    const ZoneCase& c = GetParam();
    TEvento e;
    e.DateEvento = EncodeDayCount(c.local);
    e.TZ = c.tz;
    e.Is_GMT = c.isGmt;
    EXPECT_EQ(DecodeLinear(EventLinearUT(e)), c.ut);
    EXPECT_NEAR(EventJulianDayUT(e), LinearToJulianDay(EncodeLinear(c.ut)), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, EventTimeTest,
    ::testing::Values(
        // The stored count's own arithmetic would give 1880-05-11 22:30.
        ZoneCase{
            "BeforeBaseDateEastZoneCrossesMidnight", {1880, 5, 10, 1, 30}, 3, false, {1880, 5, 9, 22, 30}},
        ZoneCase{"BeforeBaseDateWestZoneCrossesMidnight", {1885, 3, 1, 21, 0}, -5, false, {1885, 3, 2, 2, 0}},
        ZoneCase{"BeforeBaseDateSameDay", {1899, 12, 29, 10, 0}, 3, false, {1899, 12, 29, 7, 0}},
        ZoneCase{"CrossesTheBaseDateForward", {1899, 12, 29, 22, 0}, -5, false, {1899, 12, 30, 3, 0}},
        ZoneCase{"CrossesTheBaseDateBackward", {1899, 12, 30, 0, 30}, 1, false, {1899, 12, 29, 23, 30}},
        ZoneCase{"AfterBaseDateCrossesMidnight", {1900, 1, 1, 0, 30}, 1, false, {1899, 12, 31, 23, 30}},
        ZoneCase{"HalfHourZone", {1995, 10, 24, 11, 30}, 5.5, false, {1995, 10, 24, 6, 0}},
        ZoneCase{"GmtIgnoresTheZone", {2000, 1, 1, 12, 0}, 1, true, {2000, 1, 1, 12, 0}},
        ZoneCase{"GmtBeforeBaseDate", {1750, 1, 1, 12, 0}, -5, true, {1750, 1, 1, 12, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A day count before the base date in zone +3 whose universal time stays on
// the same day grows by 3/24 (its time of day counts away from zero).
TEST(EventTime, StoredCountBeforeTheBaseDateGrowsByTheZone)
{
    TEvento e;
    e.DateEvento = EncodeDayCount({1880, 5, 10, 10, 0});
    e.TZ = 3;
    EXPECT_NEAR(LinearToDayCount(EventLinearUT(e)), e.DateEvento + 3.0 / 24.0, 1e-12);
}

// A moment outside the supported dates (a stored 1e300, a zone of 1e20
// hours) is refused before it reaches the ephemeris.
TEST(EventTime, AMomentOutsideTheSupportedDatesIsRefused)
{
    TEvento farOff;
    farOff.DateEvento = 1e300;
    TEvento farZone;
    farZone.DateEvento = 36526.5;
    farZone.TZ = 1e20;
    for (const TEvento& e : {farOff, farZone}) {
        EXPECT_THROW(EventJulianDayUT(e), DateRangeError);
        TDataRadix chart;
        chart.Event = e;
        EXPECT_THROW(CalcPlanets(chart, PointOptions{}), DateRangeError);
    }
}

// Delta T is added only when Is_UT is set; the ephemeris-time moment as a
// stored count keeps the encoding of days before the base date.
TEST(EventTime, DeltaTOnlyWithIsUT)
{
    TEvento e;
    e.DateEvento = EncodeDayCount({1880, 5, 10, 1, 30});
    e.TZ = 3;
    e.Is_UT = false;
    const double jd = EventJulianDayUT(e);
    EXPECT_EQ(EventDeltaTSeconds(e), 0.0);
    EXPECT_EQ(EventJulianDayET(e), jd);
    EXPECT_EQ(DecodeDayCount(EventDateTimeET(e)), (CalendarDateTime{1880, 5, 9, 22, 30}));
    e.Is_UT = true;
    const double dt = EventDeltaTSeconds(e);
    EXPECT_LT(dt, -3.0); // swetest -pq: -3.37 s in 1880
    EXPECT_GT(dt, -3.5);
    EXPECT_NEAR(EventJulianDayET(e), jd + dt / kSecondsPerDay, 1e-9);
    EXPECT_NEAR(DayCountToJulianDay(EventDateTimeET(e)), jd + dt / kSecondsPerDay, 1e-8);
    EXPECT_LT(EventDateTimeET(e), 0.0);
}

// The 1982 formula of the mean sidereal time at Greenwich, to the values
// published for it (Meeus, Astronomical Algorithms, examples 12.a and 12.b:
// 1987-04-10 0h UT 13h10m46.3668s, 19h21m UT 8h34m57.0896s).
TEST(MeanSiderealTimeTest, PublishedValues)
{
    const double hours[] = {13 + 10 / 60.0 + 46.3668 / 3600.0, 8 + 34 / 60.0 + 57.0896 / 3600.0};
    EXPECT_NEAR(MeanSiderealTime(2446895.5), hours[0], 0.0001 / 3600.0);
    EXPECT_NEAR(MeanSiderealTime(2446896.30625), hours[1], 0.0001 / 3600.0);
}

// ---------------------------------------------------------------------------
// Part of Fortune and day charts

struct FortuneCase {
    double asc, sun, moon;
    int mode;
    double expected;
    bool day;
};

class PartOfFortuneTest : public ::testing::TestWithParam<FortuneCase> {};

TEST_P(PartOfFortuneTest, FormulaByMode)
{
    const FortuneCase& c = GetParam();
    EXPECT_EQ(IsDayChart(c.asc, c.sun), c.day);
    EXPECT_NEAR(PartOfFortune(c.asc, c.sun, c.moon, c.mode), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PartOfFortuneTest,
    ::testing::Values(
        // Sun above the horizon (between descendant 280 and ascendant 100 through the MC).
        FortuneCase{100, 10, 50, 0, 140, true}, FortuneCase{100, 10, 50, 1, 60, true},
        FortuneCase{100, 10, 50, 2, 140, true},
        // Sun below the horizon: mode 2 takes the night formula.
        FortuneCase{100, 200, 50, 0, 310, false}, FortuneCase{100, 200, 50, 2, 250, false},
        // Sun exactly on the descendant and on the ascendant: day.
        FortuneCase{100, 280, 50, 2, 230, true}, FortuneCase{100, 100, 50, 2, 50, true},
        // Just below either end of the horizon: night.
        FortuneCase{100, 279.9, 50, 2, 329.9, false}, FortuneCase{100, 100.1, 50, 2, 150.1, false},
        // Through 0° Aries; a result of 0 reads 0.00001, a full circle 0.
        FortuneCase{10, 60, 50, 0, 0.00001, false}, FortuneCase{350, 300, 310, 0, 0, true},
        FortuneCase{10, 30, 340, 0, 320, false}));

// ---------------------------------------------------------------------------
// Display entries and the zodiac shift

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart = ReferenceChart(ReferenceEventById(QStringLiteral("madrid2000")));
        FillDisplayEcliptic(chart, 0);
        CopyCusps(chart.OwnCusps, chart.Cusps);
    }
    TDataRadix chart;
};

// Motion from the speed, the node always direct, and the Part of Fortune by
// day from the own ascendant: swetest's ascendant 11.6155208, Sun
// 280.3689187 and Moon 223.3237512 give 314.5703533.
TEST_F(DisplayTest, EclipticDisplayAndPartOfFortune)
{
    for (int i = 0; i < kPointCount; ++i) {
        const TInfoPlanetaAstrologia& d = chart.Display[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Position, chart.Points[i].Lon);
        EXPECT_EQ(d.DrawPos, d.Position);
        EXPECT_EQ(d.Sign, SignOfLongitude(d.Position));
    }
    EXPECT_LT(chart.Points[6].LonSpeed, 0); // Saturn retrograde on 2000-01-01
    EXPECT_EQ(chart.Display[6].Motion, kMotionRetrograde);
    EXPECT_EQ(chart.Display[5].Motion, kMotionDirect);
    EXPECT_LT(chart.Points[10].LonSpeed, 0); // the node moves back, but reads direct
    EXPECT_EQ(chart.Display[10].Motion, kMotionDirect);

    EXPECT_NEAR(chart.Display[20].Position, 314.5703533, kTenthArcSecond);
    const TPlaneta& pof = chart.Points[20];
    EXPECT_EQ(pof.Lon, chart.Display[20].Position);
    EXPECT_EQ(pof.Lat, 0.0);
    EXPECT_EQ(pof.LonSpeed, 3.0);
    EXPECT_EQ(chart.Display[20].Motion, kMotionDirect);
    EXPECT_TRUE(pof.Computed);
    TPlaneta copy = pof;
    copy.RA = copy.Decl = -1;
    EclipticToEquatorial(chart, copy);
    EXPECT_EQ(copy.RA, pof.RA);
    EXPECT_EQ(copy.Decl, pof.Decl);
}

TEST_F(DisplayTest, MundaneDisplayShowsTheMundanePositions)
{
    const TInfoPlanetaAstrologia motion = chart.Display[6];
    FillDisplayMundane(chart);
    for (int i = 0; i < kPointCount; ++i) {
        EXPECT_EQ(chart.Display[i].Position, chart.Points[i].MundanePos);
        EXPECT_EQ(chart.Display[i].DrawPos, chart.Points[i].MundanePos);
        EXPECT_EQ(chart.Display[i].Sign, SignOfLongitude(chart.Points[i].MundanePos));
    }
    EXPECT_EQ(chart.Display[6].Motion, motion.Motion);
}

// Draconic: everything moves back by the node's displayed position, so the
// node reads 0.00001 (a value within 0.001° of zero is never 0); the drawn
// position is left to the drawing.
TEST_F(DisplayTest, DraconicShiftsByTheNode)
{
    for (const int zodiac : {1, 2}) {
        SetUp();
        const TDataRadix before = chart;
        const double node = before.Display[10].Position;
        EXPECT_EQ(ApplyZodiacMode(chart, zodiac), node);
        EXPECT_EQ(chart.Display[10].Position, 0.00001);
        for (int i = 0; i < kPointCount; ++i) {
            EXPECT_NEAR(AngleDiff(chart.Display[i].Position, before.Display[i].Position - node), 0.0, 1.1e-5);
            EXPECT_EQ(chart.Display[i].Sign, SignOfLongitude(chart.Display[i].Position));
            EXPECT_EQ(chart.Display[i].DrawPos, before.Display[i].DrawPos);
        }
        for (int i = 0; i < kCuspCount; ++i)
            EXPECT_NEAR(AngleDiff(chart.Cusps[i].Value, before.Cusps[i].Value - node), 0.0, 1.1e-5);
    }
}

// Tropical changes nothing; a zodiac the choice does not know shifts by 0,
// which still passes every position through NormalizeDeg (the user points
// at 0 read 0.00001).
TEST_F(DisplayTest, TropicalChangesNothingAndAnUnknownZodiacShiftsByZero)
{
    const TDataRadix before = chart;
    EXPECT_EQ(ApplyZodiacMode(chart, 0), 0.0);
    EXPECT_EQ(ApplyZodiacMode(chart, -1), 0.0);
    for (int i = 0; i < kPointCount; ++i)
        EXPECT_EQ(chart.Display[i].Position, before.Display[i].Position);
    EXPECT_EQ(ApplyZodiacMode(chart, 4), 0.0);
    for (int i = 0; i < kPointCount; ++i)
        EXPECT_EQ(chart.Display[i].Position, NormalizeDeg(before.Display[i].Position));
    EXPECT_EQ(chart.Display[25].Position, 0.00001);
}

// ---------------------------------------------------------------------------
// The ephemeris library: its path, bodies it cannot compute, a failed Sun

TEST(EphemerisResult, SourceBitsDoNotCount)
{
    EXPECT_TRUE(BodyResultTaken(256));
    EXPECT_TRUE(BodyResultTaken(256 | 2)); // the Swiss Ephemeris files answered
    EXPECT_TRUE(BodyResultTaken(256 | 4)); // the analytical ephemeris answered (file missing)
    EXPECT_FALSE(BodyResultTaken(-1));
    EXPECT_FALSE(BodyResultTaken(0));
    EXPECT_FALSE(BodyResultTaken(2));
    EXPECT_FALSE(BodyResultTaken(256 | 8)); // another flag than asked for
}

class EphemerisTest : public ::testing::Test {
protected:
    void TearDown() override { SetEphemerisPath(DefaultEphemerisFolder()); }

    static TDataRadix chartAt(const CalendarDateTime& ut)
    {
        TDataRadix chart;
        chart.Event.DateEvento = EncodeDayCount(ut);
        chart.Event.Is_GMT = true;
        chart.Place.Lat = 40.4167;
        chart.Place.Lon = 3.7;
        return chart;
    }
    static void expectNotComputed(const TPlaneta& p)
    {
        EXPECT_FALSE(p.Computed);
        EXPECT_EQ(p.Lon, 0.0);
        EXPECT_EQ(p.Lat, 0.0);
        EXPECT_EQ(p.LonSpeed, 0.0);
        EXPECT_EQ(p.RA, 0.0);
        EXPECT_EQ(p.Decl, 0.0);
    }

    RecordingNotifier notifier;
    ScopedNotifier scoped{&notifier};
};

// The program folder's "SwissEphem" is given to the library before the
// first calculation, and again after the library was closed.
TEST_F(EphemerisTest, PathIsTheProgramFoldersLinkAndIsGivenBeforeTheFirstCalculation)
{
    EXPECT_EQ(DefaultEphemerisFolder(), ProgramFolder() + QStringLiteral("SwissEphem"));
    EXPECT_TRUE(QFileInfo::exists(DefaultEphemerisFolder() + QStringLiteral("/sepl_18.se1")));
    CloseEphemeris();
    EXPECT_TRUE(EphemerisPath().isEmpty());
    TDataRadix chart = chartAt({2000, 1, 1, 12, 0});
    EXPECT_TRUE(CalcPlanets(chart, PointOptions{}));
    EXPECT_EQ(EphemerisPath(), DefaultEphemerisFolder());
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Chiron's file covers 675-4650 only: in the year 300 it is marked not
// computed while every other body is computed, and nothing is said.
TEST_F(EphemerisTest, BodyOutsideItsFileIsNotComputed)
{
    TDataRadix chart = chartAt({300, 6, 1, 0, 0});
    chart.Points[12].Lon = 123.0; // as if left from another chart
    EXPECT_TRUE(CalcPlanets(chart, PointOptions{}));
    expectNotComputed(chart.Points[12]);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(chart.Points[i].Computed, i != 12) << i;
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Without the ephemeris files the planets come from the library's
// analytical ephemeris (which answers with another source bit) and count;
// the asteroids, which have no analytical theory, are not computed.
TEST_F(EphemerisTest, MissingFilesFallBackForThePlanetsOnly)
{
    TempFolder empty;
    SetEphemerisPath(empty.path());
    TDataRadix chart = chartAt({2000, 1, 1, 12, 0});
    EXPECT_TRUE(CalcPlanets(chart, PointOptions{}));
    for (int i = 0; i <= 11; ++i)
        EXPECT_TRUE(chart.Points[i].Computed) << i;
    // swetest with the files: Sun 280.3689187, Moon 223.3237512.
    EXPECT_NEAR(chart.Points[0].Lon, 280.3689187, 1.0 / 3600.0);
    EXPECT_NEAR(chart.Points[1].Lon, 223.3237512, 5.0 / 3600.0);
    for (int i = 12; i <= 17; ++i)
        expectNotComputed(chart.Points[i]);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// A date no file covers: the Sun fails, the library's text is shown, and no
// body keeps the values of the chart computed before; the base of the chart
// (ARMC, obliquity) is that of the new date.
TEST_F(EphemerisTest, FailedSunMarksEveryBodyNotComputedAndReports)
{
    TDataRadix chart = chartAt({2000, 1, 1, 12, 0});
    ASSERT_TRUE(CalcPlanets(chart, PointOptions{}));
    const double armc2000 = chart.ARMC;
    chart.Event.DateEvento = EncodeDayCount({6000, 1, 1, 12, 0});
    EXPECT_FALSE(CalcPlanets(chart, PointOptions{}));
    for (int i = 0; i <= 20; ++i) {
        SCOPED_TRACE(i);
        expectNotComputed(chart.Points[i]);
    }
    EXPECT_NE(chart.ARMC, armc2000);
    EXPECT_GT(chart.Obliquity, 20.0);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(QStringLiteral(".se1"))) << notifier.messages[0].toStdString();
    // The Part of Fortune of such a chart is not computed either.
    CalcDivisions(chart);
    CalcOwnCusps(chart);
    FillDisplayEcliptic(chart, 0);
    EXPECT_FALSE(chart.Points[20].Computed);
}

// A loop reports its failure once: every failing chart inside one report
// scope (nested scopes included) after the first is silent; a new scope
// reports again, and without a scope every failure is shown.
TEST_F(EphemerisTest, FailingLoopReportsOnce)
{
    TDataRadix chart = chartAt({-6000, 1, 1, 12, 0});
    {
        EphemerisReportScope run;
        for (int step = 0; step < 5; ++step) {
            EphemerisReportScope inner;
            EXPECT_FALSE(CalcPlanets(chart, PointOptions{}));
            EXPECT_TRUE(inner.reported());
        }
        EXPECT_TRUE(run.reported());
    }
    EXPECT_EQ(notifier.messages.size(), 1);
    {
        EphemerisReportScope run;
        EXPECT_FALSE(run.reported());
        EXPECT_FALSE(CalcPlanets(chart, PointOptions{}));
        EXPECT_FALSE(CalcPlanets(chart, PointOptions{}));
    }
    EXPECT_EQ(notifier.messages.size(), 2);
    EXPECT_FALSE(CalcPlanets(chart, PointOptions{}));
    EXPECT_FALSE(CalcPlanets(chart, PointOptions{}));
    EXPECT_EQ(notifier.messages.size(), 4);
}

// ---------------------------------------------------------------------------
// The options of the chart data unit

class DataUnitOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { SetDocumentsFolderOverride(docs.path()); }
    void TearDown() override
    {
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }
    TempFolder docs;
    std::optional<TDMRdx> unit;
};

// The node is the true node when the option says so or when the wheel last
// chosen in the zodiac choice is "draconic with the true node", whatever
// wheel is being computed; SunComputed follows the last calculation.
TEST_F(DataUnitOptionsTest, PointOptionsAndSunComputed)
{
    TDMRdx& u = unit.emplace();
    PointOptions o = CurrentPointOptions();
    EXPECT_TRUE(o.NutationCorrection);
    EXPECT_FALSE(o.TrueNode);
    EXPECT_FALSE(o.OscuApog);
    EXPECT_EQ(o.IdParteFortuna, 0);

    u.CalcTypeRadix[2] = 2;
    EXPECT_FALSE(CurrentPointOptions().TrueNode);
    u.CalcRadixIndex = 2;
    EXPECT_TRUE(CurrentPointOptions().TrueNode);
    u.CalcRadixIndex = 0;
    u.AppOpcionesCurrent.CalculateTrueNode = true;
    u.AppOpcionesCurrent.CalculateOscuApog = true;
    u.AppOpcionesCurrent.NutationCorrection = false;
    u.AppOpcionesCurrent.IdParteFortuna = 2;
    o = CurrentPointOptions();
    EXPECT_TRUE(o.TrueNode);
    EXPECT_TRUE(o.OscuApog);
    EXPECT_FALSE(o.NutationCorrection);
    EXPECT_EQ(o.IdParteFortuna, 2);

    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    TDataRadix chart;
    chart.Event.DateEvento = EncodeDayCount({2000, 1, 1, 12, 0});
    CalcPlanets(chart);
    EXPECT_TRUE(u.AppOpcionesCurrent.SunComputed);
    const SwetestChart& s = SwetestChartOf(QStringLiteral("madrid2000"));
    EXPECT_NEAR(chart.Points[10].Lon, s.Bodies.at(11).Lon, kTenthArcSecond);
    EXPECT_NEAR(chart.Points[11].Lon, s.Bodies.at(13).Lon, kTenthArcSecond);
    chart.Event.DateEvento = EncodeDayCount({6000, 1, 1, 12, 0});
    CalcPlanets(chart);
    EXPECT_FALSE(u.AppOpcionesCurrent.SunComputed);
}

} // namespace
