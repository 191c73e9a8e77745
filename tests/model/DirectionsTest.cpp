// Directions and progressions, checked against the Swiss Ephemeris called
// directly (positions, house cusps of a meridian), against the oblique
// ascension worked out by the test's own trigonometry, and against arcs
// worked out by hand.
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_Directions.h"
#include "model/KSTR_Helpers.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "tests/model/EphemerisReference.h"
#include "tests/model/SwetestCharts.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <random>

namespace {

constexpr double kDeg = M_PI / 180.0;
constexpr double kTolerance = 1e-9;

// Points without latitude: the mean node and its opposite, the point
// opposite the Sun, the Part of Fortune. (The Sun's latitude reaches about
// a second of arc.)
constexpr int kZeroLatitudePoints[] = {10, 18, 19, 20};

bool belowPolarCircle(const TDataRadix& chart) { return std::fabs(chart.Place.Lat) < 90.0 - chart.Obliquity; }

std::vector<ReferenceEvent> temperateEvents()
{
    std::vector<ReferenceEvent> events;
    for (const ReferenceEvent& r : ReferenceEvents()) {
        if (std::fabs(r.Place.Lat) < 66.0)
            events.push_back(r);
    }
    return events;
}

// A reference event's chart with its ecliptic display and its own cusps as
// basis cusps.
TDataRadix natalChart(const ReferenceEvent& r, int fortune = 0)
{
    TDataRadix chart = ReferenceChart(r);
    FillDisplayEcliptic(chart, fortune);
    CalcSemiArcs(chart);
    CalcBasisCusps(chart, 0);
    return chart;
}

// An event `days` after the natal one, in the same time frame.
TEvento eventAfter(const TEvento& natal, double days)
{
    TEvento e = natal;
    e.DateEvento = LinearToDayCount(DayCountToLinear(natal.DateEvento) + days);
    return e;
}

// The ecliptic point's oblique ascension (AO) or descension (DO) under a
// pole, worked out here: RA -/+ asin(tan pole tan δ).
double obliqueAscension(double lon, double obliquity, double pole, bool ascension)
{
    const double l = lon * kDeg, e = obliquity * kDeg;
    const double ra = std::atan2(std::sin(l) * std::cos(e), std::cos(l)) / kDeg;
    const double decl = std::asin(std::sin(e) * std::sin(l));
    const double ad = std::asin(std::tan(pole * kDeg) * std::tan(decl)) / kDeg;
    return NormalizeDeg(ascension ? ra - ad : ra + ad);
}

// ---------------------------------------------------------------------------
// Natal and target moments equal

class ZeroElapsedTest : public ::testing::TestWithParam<ReferenceEvent> {};

// Every arc is 0 and every move gives the natal chart back: the directed
// zero-latitude points and cusps (below the polar circles, where the own
// cusps and the directed cusps share their formula), the progressed and
// solar-arc chart (the same chart computed again) and the symbolic arcs.
TEST_P(ZeroElapsedTest, EveryArcIsZeroAndEveryMoveRepeatsTheNatalChart)
{
    const TDataRadix natal = natalChart(GetParam());
    DirectionSettings s;
    for (const int dir : {kDirect, kConverse}) {
        SCOPED_TRACE(dir);
        TDataRadix chart = natal;
        EXPECT_EQ(PrimaryDirectPoints(chart, dir, 0), 0.0);
        for (const int i : kZeroLatitudePoints)
            EXPECT_NEAR(AngleDiff(chart.Display[i].Position, natal.Points[i].Lon), 0, kTolerance) << i;
        PrimaryDirectCusps(chart, dir, 0);
        for (int c = 0; c < kCuspCount; ++c)
            EXPECT_NEAR(AngleDiff(chart.Cusps[c].Value, natal.OwnCusps[c].Value), 0, kTolerance) << c;

        chart = natal;
        Progression p = ProgressPoints(chart, dir, false, s);
        ASSERT_TRUE(p.Computed);
        EXPECT_NEAR(DayCountToLinear(p.Date), DayCountToLinear(natal.Event.DateEvento), 1e-9);
        for (int i = 0; i <= 20; ++i) {
            EXPECT_NEAR(chart.Display[i].Position, natal.Display[i].Position, kTolerance) << i;
            EXPECT_EQ(chart.Display[i].Motion, natal.Display[i].Motion) << i;
        }
        p = ProgressCusps(chart, dir, false, s);
        ASSERT_TRUE(p.Computed);
        EXPECT_NEAR(AngleDiff(p.ARMC, natal.ARMC), 0, kTolerance);
        for (int c = 0; c < kCuspCount; ++c)
            EXPECT_NEAR(AngleDiff(chart.Cusps[c].Value, natal.OwnCusps[c].Value), 0, 1e-6) << c;

        p = ProgressPoints(chart, dir, true, s);
        EXPECT_EQ(p.SolarArc, 0.0);
        for (int i = 0; i <= 20; ++i)
            EXPECT_NEAR(chart.Display[i].Position, NormalizeDeg(natal.Points[i].Lon), kTolerance) << i;
        EXPECT_EQ(ProgressCusps(chart, dir, true, s).SolarArc, 0.0);
        for (int c = 0; c < kCuspCount; ++c)
            EXPECT_NEAR(chart.Cusps[c].Value, natal.BasisCusps[c].Value, kTolerance) << c;

        for (const bool byHouse : {true, false}) {
            s.ByHouse = byHouse;
            EXPECT_EQ(SymbolicPoints(chart, dir, s), 0.0);
            EXPECT_EQ(SymbolicCusps(chart, dir, s), 0.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Swetest, ZeroElapsedTest, ::testing::ValuesIn(temperateEvents()),
                         ReferenceEventName());

// ---------------------------------------------------------------------------
// Primary directions

// At arc 0 a point without latitude comes back to its own longitude, under
// its oblique ascension and under its oblique descension, at any latitude
// between the polar circles and any sidereal time.
TEST(PrimaryDirections, RoundTripOfZeroLatitudePointsAtArcZero)
{
    std::mt19937 random(20240408);
    std::uniform_real_distribution<double> circle(0, 360), latitude(-60, 60);
    int ascending = 0, descending = 0;
    for (int n = 0; n < 2000; ++n) {
        TDataRadix chart;
        chart.Place.Lat = latitude(random);
        chart.ARMC = circle(random);
        chart.Obliquity = 23.44;
        for (TPlaneta& p : chart.Points) {
            p.Lon = circle(random);
            p.Lat = 0;
            EclipticToEquatorial(chart, p);
        }
        CalcDivisions(chart);
        CalcOwnCusps(chart);
        CalcSemiArcs(chart);
        PrimaryDirectPoints(chart, kDirect, 0);
        for (int i = 0; i < kPointCount; ++i) {
            const TPlaneta& p = chart.Points[i];
            (p.AscMode == u"AO" ? ascending : descending)++;
            ASSERT_NEAR(AngleDiff(chart.Display[i].Position, p.Lon), 0, kTolerance)
                << "lat " << chart.Place.Lat << " lon " << p.Lon << " " << p.AscMode.toStdString();
        }
    }
    EXPECT_GT(ascending, 10000);
    EXPECT_GT(descending, 10000);
}

// Thirty years on, the arc is e x 0.0026986129978703497 (about 29.6°) and a
// directed point without latitude has, under its natal pole, the oblique
// ascension (or descension) of its natal position plus the arc (minus it
// for the converse direction).
TEST(PrimaryDirections, DirectedPointRisesTheArcLaterUnderItsPole)
{
    const ReferenceEvent& r = ReferenceEventById(QStringLiteral("buenosaires1978"));
    const TDataRadix natal = natalChart(r);
    const double e = ReferenceJulianDayET(eventAfter(r.Event, 30 * 365.25)) - ReferenceJulianDayET(r.Event);
    for (const int dir : {kDirect, kConverse}) {
        TDataRadix chart = natal;
        const double arc = PrimaryDirectPoints(chart, dir, e);
        EXPECT_NEAR(arc, dir * e * 0.0026986129978703497, 1e-12);
        EXPECT_NEAR(std::fabs(arc), 29.567, 0.01);
        for (const int i : kZeroLatitudePoints) {
            const TPlaneta& p = natal.Points[i];
            const double oa =
                obliqueAscension(chart.Display[i].Position, natal.Obliquity, p.Pole, p.AscMode == u"AO");
            EXPECT_NEAR(AngleDiff(oa, p.MundanePos + arc), 0, 1e-9) << i;
            EXPECT_EQ(chart.Display[i].Motion, kMotionDirect);
        }
    }
}

// The directed cusps are the cusps of the meridian moved by the arc: the
// library's Polich/Page cusps (the own cusps' pole factors) of ARMC + arc.
TEST_P(ZeroElapsedTest, DirectedCuspsAreTheTopocentricCuspsOfTheDirectedMeridian)
{
    TDataRadix chart = natalChart(GetParam());
    ASSERT_TRUE(belowPolarCircle(chart));
    const double e = 20 * 365.2422;
    for (const int dir : {kDirect, kConverse}) {
        PrimaryDirectCusps(chart, dir, e);
        double cusps[13], ascmc[10];
        swe_houses_armc(NormalizeDeg(chart.ARMC + PrimaryArc(dir, e)), chart.Place.Lat, chart.Obliquity, 'T',
                        cusps, ascmc);
        for (int c = 0; c < kCuspCount; ++c) {
            EXPECT_NEAR(AngleDiff(chart.Cusps[c].Value, cusps[c + 1]), 0, kTenthArcSecond) << c;
            EXPECT_EQ(chart.Cusps[c].Sign, SignOfLongitude(chart.Cusps[c].Value));
        }
    }
}

// ---------------------------------------------------------------------------
// Secondary progression and solar arc

struct ProgressionCase {
    QString Id;  // reference event
    int Fortune; // IdParteFortuna
};

void PrintTo(const ProgressionCase& c, std::ostream* os)
{
    *os << c.Id.toStdString() << " fortune " << c.Fortune;
}

// The case's birth, its chart (with the case's Part of Fortune) and the
// settings of a target thirty years later.
class ProgressionTest : public ::testing::TestWithParam<ProgressionCase> {
protected:
    ProgressionTest()
        : r(ReferenceEventById(GetParam().Id)), natal(natalChart(r, GetParam().Fortune)),
          jdNatal(ReferenceJulianDayUT(r.Event))
    {
        s.ElapsedDays =
            ReferenceJulianDayET(eventAfter(r.Event, 30 * 365.25)) - ReferenceJulianDayET(r.Event);
        s.Points.IdParteFortuna = GetParam().Fortune;
    }

    // The Julian day (universal time) of the progressed moment.
    double progressedDay(int dir) const { return jdNatal + dir * s.ElapsedDays / 365.242197; }

    const ReferenceEvent& r;
    const TDataRadix natal;
    const double jdNatal;
    DirectionSettings s;
    RecordingNotifier notifier;
    ScopedNotifier scoped{&notifier};
};

// Thirty years after birth the progressed chart is the sky a day per
// tropical year after birth: its bodies as the library gives them at the
// natal universal time + e / 365.242197 days (e the elapsed ephemeris
// days), direct and converse, and its Part of Fortune from its own
// ascendant (the Polich/Page ascendant of the progressed moment's meridian)
// by the chosen formula, in the event's own time frame: madrid2000 is
// stored in universal time with a zone of +1, which an hour's error in the
// progressed chart would show as some 15° of ascendant.
TEST_P(ProgressionTest, PointsAreTheSkyOfTheProgressedDay)
{
    const ProgressionCase& c = GetParam();
    EXPECT_NEAR(s.ElapsedDays, ElapsedDays(natal, eventAfter(r.Event, 30 * 365.25)), 1e-6);

    for (const int dir : {kDirect, kConverse}) {
        SCOPED_TRACE(dir);
        TDataRadix chart = natal;
        const Progression p = ProgressPoints(chart, dir, false, s);
        ASSERT_TRUE(p.Computed);
        EXPECT_NEAR(DayCountToLinear(p.Date),
                    DayCountToLinear(r.Event.DateEvento) + dir * s.ElapsedDays / 365.242197, 1e-9);
        const double jd = progressedDay(dir);
        for (int body = 0; body <= 9; ++body)
            EXPECT_NEAR(AngleDiff(chart.Display[body].Position, SweLongitude(jd, body)), 0, kTenthArcSecond)
                << body;

        double cusps[13], ascmc[10];
        const double armc = NormalizeDeg(swe_sidtime(jd) * 15.0 - r.Place.Lon);
        swe_houses_armc(armc, r.Place.Lat, SweTrueObliquity(jd), 'T', cusps, ascmc);
        const double fortune =
            PartOfFortune(cusps[1], SweLongitude(jd, SE_SUN), SweLongitude(jd, SE_MOON), c.Fortune);
        EXPECT_NEAR(AngleDiff(chart.Display[20].Position, fortune), 0, 1.0 / 3600.0);
        EXPECT_EQ(chart.Display[20].Sign, SignOfLongitude(chart.Display[20].Position));
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// The progressed cusps: the meridian moved by the progressed Sun's arc of
// right ascension, with the natal obliquity, through the first wheel's
// house system (Placidus here), direct and converse.
TEST_P(ProgressionTest, CuspsAreTheHousesOfTheMeridianMovedByTheSun)
{
    s.BasisSource = 2;
    const double natalArmc = NormalizeDeg(swe_sidtime(jdNatal) * 15.0 - r.Place.Lon);
    for (const int dir : {kDirect, kConverse}) {
        SCOPED_TRACE(dir);
        TDataRadix chart = natal;
        const Progression p = ProgressCusps(chart, dir, false, s);
        ASSERT_TRUE(p.Computed);
        const double jd = progressedDay(dir);
        const double sunArc = AngleDiff(SweRightAscension(jd, SE_SUN), SweRightAscension(jdNatal, SE_SUN));
        EXPECT_NEAR(dir * sunArc, 30.5, 3.5); // about a degree a year
        EXPECT_NEAR(AngleDiff(p.ARMC, natalArmc + sunArc), 0, kTenthArcSecond);
        double cusps[13], ascmc[10];
        swe_houses_armc(NormalizeDeg(natalArmc + sunArc), r.Place.Lat,
                        SweTrueObliquity(ReferenceJulianDayET(r.Event)), 'P', cusps, ascmc);
        for (int c = 0; c < kCuspCount; ++c)
            EXPECT_NEAR(AngleDiff(chart.Cusps[c].Value, cusps[c + 1]), 0, kTenthArcSecond) << c;
    }
}

// The solar arc is the progressed Sun's distance from the natal Sun, signed:
// the converse arc runs back, so converse positions are natal - arc, not
// natal + arc. Points keep their natal motion (the node always direct); the
// cusps are the basis cusps moved by the same arc.
TEST_P(ProgressionTest, SolarArcMovesEveryPointAndCuspByTheSunsArc)
{
    double arcs[2] = {};
    for (const int dir : {kDirect, kConverse}) {
        SCOPED_TRACE(dir);
        TDataRadix chart = natal;
        const Progression p = ProgressPoints(chart, dir, true, s);
        ASSERT_TRUE(p.Computed);
        const double jd = progressedDay(dir);
        const double arc = AngleDiff(SweLongitude(jd, SE_SUN), SweLongitude(jdNatal, SE_SUN));
        EXPECT_NEAR(p.SolarArc, arc, kTenthArcSecond);
        EXPECT_NEAR(dir * p.SolarArc, 29.5, 1.5);
        arcs[dir == kDirect ? 0 : 1] = p.SolarArc;
        for (int i = 0; i <= 20; ++i) {
            EXPECT_NEAR(AngleDiff(chart.Display[i].Position, natal.Points[i].Lon + dir * std::fabs(arc)), 0,
                        kTenthArcSecond)
                << i;
            const int motion = i == 10 || natal.Points[i].LonSpeed >= 0 ? kMotionDirect : kMotionRetrograde;
            EXPECT_EQ(chart.Display[i].Motion, motion) << i;
        }
        EXPECT_NEAR(ProgressCusps(chart, dir, true, s).SolarArc, p.SolarArc, 1e-12);
        for (int c = 0; c < kCuspCount; ++c)
            EXPECT_NEAR(AngleDiff(chart.Cusps[c].Value, natal.BasisCusps[c].Value + p.SolarArc), 0, 1e-9)
                << c;
    }
    EXPECT_LT(arcs[1], 0);
    EXPECT_GT(arcs[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Births, ProgressionTest,
                         ::testing::Values(ProgressionCase{QStringLiteral("madrid2000"), 0},
                                           ProgressionCase{QStringLiteral("madrid2000"), 1},
                                           ProgressionCase{QStringLiteral("buenosaires1978"), 2},
                                           ProgressionCase{QStringLiteral("moscow1880"), 1}));

// A target before birth (negative elapsed time) moves the cusps the way the
// points go: backwards, as the converse direction of the positive time.
TEST(ProgressedCusps, TargetBeforeBirthMovesTheMeridianBackwards)
{
    const ReferenceEvent& r = ReferenceEventById(QStringLiteral("madrid2000"));
    const TDataRadix natal = natalChart(r);
    DirectionSettings before, converse;
    before.ElapsedDays = -10 * 365.2422;
    converse.ElapsedDays = 10 * 365.2422;
    TDataRadix a = natal, b = natal;
    const Progression pa = ProgressCusps(a, kDirect, false, before);
    const Progression pb = ProgressCusps(b, kConverse, false, converse);
    EXPECT_NEAR(AngleDiff(pa.ARMC, natal.ARMC), -10.9, 0.5);
    EXPECT_NEAR(pa.ARMC, pb.ARMC, 1e-9);
}

// ---------------------------------------------------------------------------
// Symbolic arcs

struct SymbolicCase {
    const char* Name;
    double Years;
    double Key;
    bool ByHouse;
    int Dir;
    double Expected; // worked out by hand on the cusps below
};

void PrintTo(const SymbolicCase& c, std::ostream* os) { *os << c.Name; }

// Cusps I-XII with houses of 30, 35, 25, 40, 20, 30 degrees and VII-XII
// the same sizes again, house XII running through 0° Aries: I at 20, XII at
// 350.
const std::vector<double> kUnequalCusps = {20, 50, 85, 110, 150, 170, 200, 230, 265, 290, 330, 350};

class SymbolicArcTest : public ::testing::TestWithParam<SymbolicCase> {};

TEST_P(SymbolicArcTest, ArcWorkedOutByHand)
{
    const SymbolicCase& c = GetParam();
    std::vector<TInfoCasaAstrologia> basis(kCuspCount);
    for (int i = 0; i < kCuspCount; ++i)
        basis[i].Value = kUnequalCusps[i];
    DirectionSettings s;
    s.ElapsedDays = c.Years * 365.242197;
    s.Key = c.Key;
    s.ByHouse = c.ByHouse;
    EXPECT_NEAR(SymbolicArc(basis, c.Dir, s), c.Expected, 1e-9);

    // Points and cusps move by the arc.
    TDataRadix chart;
    chart.BasisCusps = basis;
    chart.Points[4].Lon = 100;
    EXPECT_NEAR(SymbolicPoints(chart, c.Dir, s), c.Expected, 1e-9);
    EXPECT_NEAR(chart.Display[4].Position, NormalizeDeg(100 + c.Expected), 1e-9);
    EXPECT_EQ(chart.Display[4].Motion, kMotionDirect);
    SymbolicCusps(chart, c.Dir, s);
    EXPECT_NEAR(chart.Cusps[3].Value, NormalizeDeg(110 + c.Expected), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolicArcTest,
    ::testing::Values(
        // One whole house (I, 30°) and 2/7 of the next (II, 35°).
        SymbolicCase{"nine_years_key_7_by_house", 9, 7, true, kDirect, 30 + 10},
        // Backwards: house XII (30°, across 0° Aries) and 2/7 of XI (20°).
        SymbolicCase{"nine_years_converse_by_house", 9, 7, true, kConverse, -(30 + 40.0 / 7)},
        SymbolicCase{"nine_years_before_birth_by_house", -9, 7, true, kDirect, -(30 + 40.0 / 7)},
        SymbolicCase{"half_a_house", 3.5, 7, true, kDirect, 15},
        // Twelve houses make the circle: 84 years walk nothing more.
        SymbolicCase{"whole_circle_by_house", 84, 7, true, kDirect, 0},
        SymbolicCase{"eleven_houses_and_a_half", 80.5, 7, true, kDirect, 330 + 15},
        SymbolicCase{"fourteen_years_linear", 14, 7, false, kDirect, 60},
        SymbolicCase{"fourteen_years_before_birth_linear", -14, 7, false, kDirect, 60},
        SymbolicCase{"fourteen_years_converse_linear", 14, 7, false, kConverse, -60},
        SymbolicCase{"key_of_one_year_a_sign", 2.5, 1, false, kDirect, 75},
        SymbolicCase{"key_zero_moves_nothing", 14, 0, false, kDirect, 0},
        SymbolicCase{"negative_key_moves_nothing", 14, -7, true, kDirect, 0}),
    [](const ::testing::TestParamInfo<SymbolicCase>& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------
// Basis cusps

// The first wheel's house source: the own cusps, the divisions, a library
// system, and the own cusps for the directed sources.
TEST(BasisCusps, ByTheFirstWheelsSource)
{
    TDataRadix chart = ReferenceChart(ReferenceEventById(QStringLiteral("madrid2000")));
    const SwetestChart& s = SwetestChartOf(QStringLiteral("madrid2000"));
    const auto expectCusps = [&](const std::vector<double>& values) {
        for (int c = 0; c < kCuspCount; ++c)
            EXPECT_NEAR(AngleDiff(chart.BasisCusps[c].Value, values[c]), 0, kTenthArcSecond) << c;
    };
    std::vector<double> own, divisions, koch(s.Houses.at('K').Cusps.begin(), s.Houses.at('K').Cusps.end());
    for (int c = 0; c < kCuspCount; ++c) {
        own.push_back(chart.OwnCusps[c].Value);
        divisions.push_back(chart.Divisions[c].Value);
    }
    const std::vector<double> shown = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int c = 0; c < kCuspCount; ++c)
        chart.Cusps[c].Value = shown[c];
    for (const int source : {0, 1, 3, 15, 16, 17, 18}) {
        SCOPED_TRACE(source);
        CalcBasisCusps(chart, source);
        expectCusps(source == 1 ? divisions : source == 3 ? koch : own);
        EXPECT_EQ(chart.BasisCusps[5].Sign, SignOfLongitude(chart.BasisCusps[5].Value));
    }
    // The shown cusps are not touched.
    for (int c = 0; c < kCuspCount; ++c)
        EXPECT_EQ(chart.Cusps[c].Value, shown[c]);
}

} // namespace
