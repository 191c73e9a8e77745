// House systems and semi-arcs, checked against Debian's swetest (fixtures
// made by fixtures/make_swetest_charts.py) and against values worked out by
// hand.
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_Helpers.h"
#include "platform/DayCount.h"
#include "tests/model/SwetestCharts.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDeg = M_PI / 180.0;

bool belowPolarCircle(const TDataRadix& chart) { return std::fabs(chart.Place.Lat) < 90.0 - chart.Obliquity; }

// The reference events between the polar circles; with delta T, when
// withDeltaT (swetest has house positions only for those).
std::vector<ReferenceEvent> temperateEvents(bool withDeltaT)
{
    std::vector<ReferenceEvent> events;
    for (const ReferenceEvent& r : ReferenceEvents()) {
        if (std::fabs(r.Place.Lat) < 66.0 && (r.Event.Is_UT || !withDeltaT))
            events.push_back(r);
    }
    return events;
}

class ReferenceHousesTest : public ::testing::TestWithParam<ReferenceEvent> {};
class TemperateHousesTest : public ::testing::TestWithParam<ReferenceEvent> {};
class PlacidusPositionTest : public ::testing::TestWithParam<ReferenceEvent> {};

// The 13 library systems with the program's ARMC and obliquity. Gauquelin
// gives its first 12 of 36 sectors. North and south of the polar circles
// Placidus, Koch and Gauquelin are not defined: the library gives Porphyry
// instead and says so.
TEST_P(ReferenceHousesTest, SwissCuspsAgreeWithSwetest)
{
    const ReferenceEvent& r = GetParam();
    const SwetestChart& s = SwetestChartOf(r.Id);
    TDataRadix chart = ReferenceChart(r);
    for (int source = kFirstSwissHouseSource; source <= kLastSwissHouseSource; ++source) {
        const char letter = HouseLetters[source];
        SCOPED_TRACE(std::string(1, letter));
        const SwetestHouses& h = s.Houses.at(letter);
        const bool quadrantSystem = letter == 'P' || letter == 'K' || letter == 'G';
        EXPECT_EQ(CalcSwissCusps(chart, source), !quadrantSystem || belowPolarCircle(chart));
        for (int i = 0; i < kCuspCount; ++i) {
            EXPECT_NEAR(AngleDiff(chart.Cusps[i].Value, h.Cusps[i]), 0.0, kTenthArcSecond)
                << "cusp " << i + 1;
            EXPECT_EQ(chart.Cusps[i].Sign, SignOfLongitude(chart.Cusps[i].Value));
        }
    }
}

// 1 March 500 at 08:30 in zone -1 at Akureyri (65.7° N), when delta T is
// about an hour and a half: the ARMC and the cusps of the 13 library systems
// agree with swetest (fixtures/make_swetest_ad500.py) to a tenth of an
// arc-second. The obliquity must be the one of the ephemeris-time moment:
// taken at the universal-time one, the Koch cusps there are 0.7" off.
TEST(SwissCusps, AnEventOfAD500AgreesWithSwetest)
{
    QFile file(QStringLiteral(KESTRUNE_TEST_DATA_DIR "/swetest_ad500.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TDataRadix chart;
    chart.Event.DateEvento = EncodeDayCount({500, 3, 1, 8, 30});
    chart.Event.TZ = -1;
    chart.Event.Is_GMT = false;
    chart.Event.Is_UT = true;
    chart.Place.Lat = 65.6826;
    chart.Place.Lon = 18.0907; // west-positive
    ASSERT_TRUE(CalcPlanets(chart, PointOptions{}));
    int systems = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 15 || f[0] != "houses")
            continue;
        const char letter = f[1].at(0);
        SCOPED_TRACE(std::string(1, letter));
        EXPECT_NEAR(AngleDiff(chart.ARMC, f[2].toDouble()), 0.0, kTenthArcSecond);
        const int source = int(HouseLetters.find(letter));
        ASSERT_TRUE(CalcSwissCusps(chart, source));
        for (int i = 0; i < kCuspCount; ++i)
            EXPECT_NEAR(AngleDiff(chart.Cusps[i].Value, f[3 + i].toDouble()), 0.0, kTenthArcSecond)
                << "cusp " << i + 1;
        ++systems;
    }
    EXPECT_EQ(systems, 13);
}

// Below the polar circles the own cusps are the Polich/Page (topocentric)
// cusps: the same pole factors 0, 1/3, 2/3, 1 on the same divisions.
TEST_P(TemperateHousesTest, OwnCuspsAreTopocentric)
{
    const ReferenceEvent& r = GetParam();
    const TDataRadix chart = ReferenceChart(r);
    const SwetestHouses& t = SwetestChartOf(r.Id).Houses.at('T');
    for (int i = 0; i < kCuspCount; ++i)
        EXPECT_NEAR(AngleDiff(chart.OwnCusps[i].Value, t.Cusps[i]), 0.0, kTenthArcSecond) << "cusp " << i + 1;
}

// The quadrant position of a point is its Placidus house position: 0 at
// the ascendant, 90 at the lower meridian (IV), 180 at the descendant, 270
// at the midheaven; a point of quadrant 1 (X to I) lies at 270 + QP,
// quadrant 2 at 90 - QP, quadrant 3 at 90 + QP, quadrant 4 at 270 - QP.
// (The pass loop would also accept a quadrant whose semi-arc falls short of
// the meridian distance by up to 1°, a point with latitude just across the
// horizon, whose quadrant position then runs past 90; none of these points
// is one.) Circumpolar points have no semi-arc and are left out.
TEST_P(PlacidusPositionTest, QuadrantPositionsArePlacidusHousePositions)
{
    const ReferenceEvent& r = GetParam();
    const TDataRadix chart = ReferenceChart(r);
    const SwetestChart& s = SwetestChartOf(r.Id);
    const double tanPhi = std::tan(r.Place.Lat * kDeg);
    for (int i = 0; i < 18; ++i) {
        const TPlaneta& p = chart.Points[i];
        SCOPED_TRACE(p.Id);
        if (std::fabs(tanPhi * std::tan(p.Decl * kDeg)) >= 1)
            continue;
        double hpos = 0;
        switch (p.Quadrant) {
        case 1: hpos = 270.0 + p.QuadrantPos; break;
        case 2: hpos = 90.0 - p.QuadrantPos; break;
        case 3: hpos = 90.0 + p.QuadrantPos; break;
        case 4: hpos = 270.0 - p.QuadrantPos; break;
        default: ADD_FAILURE() << "quadrant " << p.Quadrant;
        }
        EXPECT_LE(p.MeridianDistance, p.SemiArc);
        EXPECT_NEAR(AngleDiff(hpos, s.Bodies.at(p.Id).PlacidusPos), 0.0, kTenthArcSecond);
    }
}

INSTANTIATE_TEST_SUITE_P(Swetest, ReferenceHousesTest, ::testing::ValuesIn(ReferenceEvents()),
                         ReferenceEventName());
INSTANTIATE_TEST_SUITE_P(Swetest, TemperateHousesTest, ::testing::ValuesIn(temperateEvents(false)),
                         ReferenceEventName());
INSTANTIATE_TEST_SUITE_P(Swetest, PlacidusPositionTest, ::testing::ValuesIn(temperateEvents(true)),
                         ReferenceEventName());

// ---------------------------------------------------------------------------
// Divisions and own cusps worked out by hand

// A chart with only the values the divisions and cusps read.
TDataRadix bareChart(double armc, double latitude, double obliquity = 23.4376767)
{
    TDataRadix chart;
    chart.ARMC = armc;
    chart.Place.Lat = latitude;
    chart.Obliquity = obliquity;
    CalcDivisions(chart);
    CalcOwnCusps(chart);
    return chart;
}

// House n begins at ARMC + 30 (n - 10) degrees of right ascension.
TEST(Divisions, ThirtyDegreeStepsFromTheMeridian)
{
    const TDataRadix a = bareChart(276.7570724, 40);
    const double expected[12] = {6.7570724,   36.7570724,  66.7570724,  96.7570724,
                                 126.7570724, 156.7570724, 186.7570724, 216.7570724,
                                 246.7570724, 276.7570724, 306.7570724, 336.7570724};
    for (int i = 0; i < kCuspCount; ++i) {
        EXPECT_NEAR(a.Divisions[i].Value, expected[i], 1e-9) << i;
        EXPECT_EQ(a.Divisions[i].Sign, int(expected[i] / 30)) << i;
    }
    // Through 0°: 330 + 30 is a full circle, which reduces to 0.
    const TDataRadix b = bareChart(330, 40);
    EXPECT_EQ(b.Divisions[10].Value, 0.0);
    EXPECT_EQ(b.Divisions[10].Sign, 0);
    EXPECT_NEAR(b.Divisions[11].Value, 30, 1e-9);
    EXPECT_NEAR(b.Divisions[3].Value, 150, 1e-9);
}

struct OwnCuspCase {
    const char* name;
    double latitude;
    double x, xi, xii, i, ii, iii; // the cusps X, XI, XII, I, II, III
};

class OwnCuspsTest : public ::testing::TestWithParam<OwnCuspCase> {};

// With ARMC 276.7570724 and ε 23.4376767 (2000-01-01 12h UT at 3.7° W).
// The values were worked out with the cusp formula on a calculator: north
// of the polar circle all six cusps take f = k cot φ cot ε; the southern
// polar zone keeps f = k tan φ tan ε; at the equator f = 0, and the
// ascendant is swetest's equatorial ascendant of that moment (7.3583216).
TEST_P(OwnCuspsTest, ByHand)
{
    const OwnCuspCase& c = GetParam();
    const TDataRadix chart = bareChart(276.7570724, c.latitude);
    const int houses[6] = {9, 10, 11, 0, 1, 2};
    const double values[6] = {c.x, c.xi, c.xii, c.i, c.ii, c.iii};
    for (int n = 0; n < 6; ++n) {
        EXPECT_NEAR(chart.OwnCusps[houses[n]].Value, values[n], 1e-6) << houses[n];
        EXPECT_NEAR(chart.OwnCusps[(houses[n] + 6) % 12].Value, NormalizeDeg(values[n] + 180.0), 1e-6);
    }
    for (const TInfoCasaAstrologia& cusp : chart.OwnCusps)
        EXPECT_EQ(cusp.Sign, SignOfLongitude(cusp.Value));
}

INSTANTIATE_TEST_SUITE_P(Latitudes, OwnCuspsTest,
                         ::testing::Values(OwnCuspCase{"NorthOfThePolarCircle", 70, 276.2041089, 290.0427485,
                                                       309.8601314, 39.8799084, 69.6848293, 83.4621177},
                                           OwnCuspCase{"SouthPolarZone", -70, 276.2041089, 318.7422201,
                                                       345.9041489, 3.3602367, 22.2379651, 51.6736787},
                                           OwnCuspCase{"Equator", 0, 276.2041089, 304.4228854, 334.9152403,
                                                       7.3583216, 39.1489013, 68.4929774}),
                         [](const auto& info) { return std::string(info.param.name); });

// At the equator the own cusps are the divisions carried to the ecliptic:
// every cusp, taken back to the equator at latitude 0, is its division; all
// ascensional differences and poles are 0 and each mundane position is the
// right ascension (a right ascension of 0, that of the user points not yet
// placed, reads 0.00001).
TEST(SemiArcs, AtTheEquatorPolesAndAscensionalDifferencesAreZero)
{
    ReferenceEvent quito = ReferenceEventById(QStringLiteral("quito1990"));
    quito.Place.Lat = 0;
    const TDataRadix chart = ReferenceChart(quito);
    for (int i = 0; i < kCuspCount; ++i) {
        TPlaneta cusp;
        cusp.Lon = chart.OwnCusps[i].Value;
        EclipticToEquatorial(chart, cusp);
        EXPECT_NEAR(AngleDiff(cusp.RA, chart.Divisions[i].Value), 0.0, 1e-9) << i;
    }
    for (const TPlaneta& p : chart.Points) {
        SCOPED_TRACE(p.Index);
        EXPECT_EQ(p.AscDiff, 0.0);
        EXPECT_EQ(p.Pole, 0.0);
        EXPECT_EQ(p.SemiArc, 90.0);
        EXPECT_NEAR(AngleDiff(p.MundanePos, p.RA), 0.0, 1.1e-5);
    }
}

// A point exactly on the ascendant starts in quadrant 2 (the arcs are
// half-open: [X, I) is quadrant 1, [I, IV) quadrant 2) and stays there, at
// the end of its quadrant.
TEST(SemiArcs, PointOnTheAscendantIsInQuadrantTwo)
{
    const TDataRadix reference = ReferenceChart(ReferenceEvents().front());
    TDataRadix chart = reference;
    TPlaneta& p = chart.Points[0];
    p.Lon = chart.OwnCusps[0].Value;
    p.Lat = 0;
    EclipticToEquatorial(chart, p);
    CalcSemiArcs(chart);
    EXPECT_EQ(p.Quadrant, 2);
    EXPECT_NEAR(p.QuadrantPos, 90.0, 1e-6);
    EXPECT_NEAR(p.MeridianDistance, p.SemiArc, 1e-6);
}

// ---------------------------------------------------------------------------
// Poles and degenerate cusps

struct ExtremeLatitude {
    const char* name;
    double latitude; // degrees; ±1000 stands for ±(90° - ε) of the chart
};

class ExtremeLatitudeTest : public ::testing::TestWithParam<ExtremeLatitude> {};

// At the poles and on the polar circles the whole chart stays finite:
// every value is a number, every sign 0-11, every quadrant 1-4, whichever
// house source is shown. (At a pole tan φ tan δ folds to ±1, so a semi-arc
// below the horizon is 0.)
TEST_P(ExtremeLatitudeTest, EveryValueFiniteAndEveryIndexInRange)
{
    const ReferenceEvent& r = ReferenceEvents().front();
    TDataRadix chart;
    chart.Event = r.Event;
    ASSERT_TRUE(CalcPlanets(chart, PointOptions{}));
    const double lat = GetParam().latitude;
    chart.Place.Lat = std::fabs(lat) == 1000 ? std::copysign(90.0 - chart.Obliquity, lat) : lat;
    CalcDivisions(chart);
    CalcOwnCusps(chart);
    CalcSemiArcs(chart);
    FillDisplayEcliptic(chart, 2);
    CalcSemiArcs(chart);
    for (const TPlaneta& p : chart.Points) {
        SCOPED_TRACE(p.Index);
        for (const double v : {p.RA, p.Decl, p.MeridianDistance, p.AscDiff, p.QuadrantPos, p.SemiArc, p.Pole,
                               p.PoleAscDiff, p.MundanePos})
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(p.Quadrant, 1);
        EXPECT_LE(p.Quadrant, 4);
        EXPECT_TRUE(p.AscMode == u"AO" || p.AscMode == u"DO");
    }
    const auto checkCusps = [](const std::vector<TInfoCasaAstrologia>& cusps) {
        for (const TInfoCasaAstrologia& c : cusps) {
            EXPECT_TRUE(std::isfinite(c.Value));
            EXPECT_GE(c.Sign, 0);
            EXPECT_LE(c.Sign, 11);
        }
    };
    checkCusps(chart.Divisions);
    checkCusps(chart.OwnCusps);
    for (int source = kFirstSwissHouseSource; source <= kLastSwissHouseSource; ++source) {
        SCOPED_TRACE(source);
        CalcSwissCusps(chart, source);
        checkCusps(chart.Cusps);
    }
    FillDisplayMundane(chart);
    for (const TInfoPlanetaAstrologia& d : chart.Display) {
        EXPECT_TRUE(std::isfinite(d.Position));
        EXPECT_GE(d.Sign, 0);
        EXPECT_LE(d.Sign, 11);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poles, ExtremeLatitudeTest,
    ::testing::Values(ExtremeLatitude{"NorthPole", 90}, ExtremeLatitude{"SouthPole", -90},
                      ExtremeLatitude{"NearNorthPole", 89.9999999},
                      ExtremeLatitude{"NearSouthPole", -89.9999999}, ExtremeLatitude{"ArcticCircle", 1000},
                      ExtremeLatitude{"AntarcticCircle", -1000}, ExtremeLatitude{"Equator", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A chart whose values are still zero (no obliquity): the own cusps at a
// pole do not divide zero by zero.
TEST(OwnCusps, ZeroObliquityAtThePoleStaysFinite)
{
    const TDataRadix chart = bareChart(0, 90, 0);
    for (const TInfoCasaAstrologia& c : chart.OwnCusps)
        EXPECT_TRUE(std::isfinite(c.Value)) << c.Index;
}

// ---------------------------------------------------------------------------
// Sources that are not the library's, and copying

TEST(SwissCusps, OtherSourcesNeverReachTheLibrary)
{
    TDataRadix chart = bareChart(276.7570724, 40);
    for (int i = 0; i < kCuspCount; ++i)
        chart.Cusps[i].Value = 100 + i;
    for (const int source : {-1, 0, 1, 15, 16, 17, 18, 19}) {
        EXPECT_FALSE(CalcSwissCusps(chart, source)) << source;
        for (int i = 0; i < kCuspCount; ++i)
            EXPECT_EQ(chart.Cusps[i].Value, 100 + i);
    }
}

TEST(CopyCusps, ValueAndSignOnly)
{
    std::vector<TInfoCasaAstrologia> from(kCuspCount), to(kCuspCount);
    for (int i = 0; i < kCuspCount; ++i) {
        from[i] = {i, 30.0 * i + 1, i, 5, QStringLiteral("01")};
        to[i] = {i, 0, 0, -1, QStringLiteral("02")};
    }
    CopyCusps(from, to);
    for (int i = 0; i < kCuspCount; ++i) {
        EXPECT_EQ(to[i].Value, 30.0 * i + 1);
        EXPECT_EQ(to[i].Sign, i);
        EXPECT_EQ(to[i].CoSign, -1);
        EXPECT_EQ(to[i].Rulers, QStringLiteral("02"));
    }
}

} // namespace
