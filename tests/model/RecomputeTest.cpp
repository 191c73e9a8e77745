// The recomputation of four charts from the event slots and the wheel
// settings: what each wheel shows by its settings (checked against swetest
// fixtures, the Swiss Ephemeris called directly and arcs worked out here),
// the midpoint chart, the user points, the aspects, the charts the
// ephemeris cannot compute, the separation of the report module's set from
// the main window's, and the memory of many passes.
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_Recompute.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "tests/model/ChartFixtures.h"
#include "tests/model/EphemerisReference.h"
#include "tests/model/SwetestCharts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>

#include <swephexp.h>

#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRUNE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRUNE_TEST_ASAN 1
#endif
#endif
#if defined(KESTRUNE_TEST_ASAN)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

using EventSlotList = std::vector<std::unique_ptr<TDataEvent>>;
using Charts = std::vector<std::unique_ptr<TDataRadix>>;

constexpr int kPlacidus = 2;
constexpr int kChiron = 12;
constexpr double kDeg = M_PI / 180.0;

// Bytes in use on the heap.
std::size_t liveHeapBytes()
{
#if defined(KESTRUNE_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Every value of a chart, in a fixed order.
QByteArray chartBytes(const TDataRadix& c)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    const TEvento& e = c.Event;
    s << c.Name << c.Order << e.IdEvento << e.Id_LugarGeo << e.Id_Persona << e.TZ << e.DST << e.DateEvento
      << e.JD_UT << e.Modified << e.Is_Natal << e.Is_GMT << e.Is_UT << e.Nombre << c.Place.Lat << c.Place.Lon
      << c.Place.Nombre << c.ProgSlot << c.JD_ET << c.Obliquity << c.ARMC;
    for (const TPlaneta& p : c.Points)
        s << p.Quadrant << p.AscMode << p.RA << p.Decl << p.MeridianDistance << p.AscDiff << p.QuadrantPos
          << p.SemiArc << p.Pole << p.PoleAscDiff << p.MundanePos << p.Lon << p.Lat << p.Dist << p.LonSpeed
          << p.LatSpeed << p.DistSpeed << p.Computed;
    for (const auto* list : {&c.OwnCusps, &c.Divisions, &c.BasisCusps, &c.Cusps})
        for (const TInfoCasaAstrologia& k : *list)
            s << k.Value << k.Sign << k.CoSign << k.Rulers;
    for (const auto* list : {&c.Display, &c.EclipticModel, &c.MundaneModel})
        for (const TInfoPlanetaAstrologia& d : *list)
            s << d.Sign << d.Motion << d.House << d.Dispositors << d.Position << d.DrawPos;
    for (const auto* list : {&c.Aspects, &c.ModelAspects, &c.CrossAspects})
        for (const TAspecto& a : *list)
            s << a.Key << a.WheelA << a.WheelB << a.Definition << a.First << a.Second << a.Separation
              << a.Deviation << a.Exactness;
    for (const auto* rules : {&c.RulesMain, &c.RulesEcliptic, &c.RulesMundane})
        for (const QStringList& l : *rules)
            s << l;
    return bytes;
}

std::unique_ptr<TDataEvent> slotOf(const ReferenceEvent& r, double daysLater = 0)
{
    auto slot = std::make_unique<TDataEvent>();
    slot->Name = r.Id;
    slot->Event = r.Event;
    slot->Event.DateEvento = LinearToDayCount(DayCountToLinear(r.Event.DateEvento) + daysLater);
    slot->Place = r.Place;
    return slot;
}

Charts newCharts()
{
    Charts charts;
    for (int k = 0; k < kRadixCount; ++k)
        charts.push_back(std::make_unique<TDataRadix>());
    return charts;
}

bool involves(const TAspecto& a, int point)
{
    const bool firstIsPoint = a.Group != kGroupCuspCusp;
    const bool secondIsPoint = a.Group == kGroupPointPoint;
    return (firstIsPoint && a.First == point) || (secondIsPoint && a.Second == point);
}

class RecomputeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kEventSlotCount; ++i)
            eventSlots.push_back(std::make_unique<TDataEvent>());
        eventSlots[0] = slotOf(madrid);
        eventSlots[1] = slotOf(madrid, 30 * 365.25);
        eventSlots[2] = slotOf(ReferenceEventById(QStringLiteral("buenosaires1978")));
        eventSlots[3] = slotOf(ReferenceEventById(QStringLiteral("delhi1995")));
        settings.Rules.Definitions = UsualDefinitions();
        ShowDignityMatrix(kDignityModern, settings.Rules.MatDig);
        settings.Activated = true;
        views = InitialRadixViews();
    }

    void pass() { UpdateInfoAstro(charts, eventSlots, views, kOrbModeTemplate, 0, settings); }

    // Days of ephemeris time from slot 0 to slot 1.
    double elapsed() const
    {
        return ReferenceJulianDayET(eventSlots[1]->Event) - ReferenceJulianDayET(eventSlots[0]->Event);
    }

    // Slot 0's moment moved a day per year of slot 1's, back for dir -1:
    // its Julian day in universal time.
    double progressedDay(int dir) const { return jdNatal + dir * elapsed() / 365.242197; }

    // The symbolic arc of slot 1 on slot 0's own cusps with the key 7,
    // worked out here: four whole houses and the rest of the fifth, from
    // house I forward or from house XII backward.
    double symbolicArc(int dir) const
    {
        const double n = elapsed() / 365.242197 / 7;
        EXPECT_NEAR(n, 30.0 / 7, 1e-3);
        double arc = 0;
        for (int h = 0; h < 5; ++h) {
            const double size =
                NormalizeDeg(dir > 0 ? own[h + 1] - own[h] : own[(12 - h) % 12] - own[11 - h]);
            arc += dir * (h < 4 ? size : (n - 4) * size);
        }
        return arc;
    }

    const ReferenceEvent& madrid = ReferenceEventById(QStringLiteral("madrid2000"));
    const SwetestChart& swetest = SwetestChartOf(QStringLiteral("madrid2000"));
    const std::array<double, 12>& own = swetest.Houses.at('T').Cusps; // slot 0's own cusps
    const double jdNatal = ReferenceJulianDayUT(madrid.Event);        // slot 0's moment, universal time
    EventSlotList eventSlots;
    Charts charts = newCharts();
    std::array<TRadixView, kRadixCount> views{};
    RecomputeSettings settings;
    RecordingNotifier notifier;
    ScopedNotifier scoped{&notifier};
};

// Wheel 2 on natal slot 1 with the house source "Placidus" while wheel 1
// uses "Eclíptico": wheel 2's basis cusps are its own cusps (wheel 1's
// source), its shown cusps Placidus; its points those of slot 1. Each
// other wheel follows its own slot. After the main window's activation the
// models, their aspects and the rulership are there.
TEST_F(RecomputeTest, EachWheelFromItsSlotWithTheFirstWheelsBasis)
{
    views[1].D = 0;
    views[1].C = kPlacidus;
    pass();
    const TDataRadix& wheel2 = *charts[1];
    EXPECT_EQ(wheel2.Name, madrid.Id);
    EXPECT_EQ(wheel2.ProgSlot, 1);
    const SwetestHouses& placidus = swetest.Houses.at('P');
    const SwetestHouses& own = swetest.Houses.at('T');
    for (int c = 0; c < kCuspCount; ++c) {
        EXPECT_NEAR(AngleDiff(wheel2.BasisCusps[c].Value, own.Cusps[c]), 0, kTenthArcSecond) << c;
        EXPECT_NEAR(AngleDiff(wheel2.Cusps[c].Value, placidus.Cusps[c]), 0, kTenthArcSecond) << c;
        EXPECT_NEAR(AngleDiff(charts[0]->Cusps[c].Value, own.Cusps[c]), 0, kTenthArcSecond) << c;
    }
    for (int body = 0; body <= 9; ++body)
        EXPECT_NEAR(AngleDiff(wheel2.Display[body].Position, swetest.Bodies.at(body).Lon), 0,
                    kTenthArcSecond);
    EXPECT_EQ(charts[2]->Name, u"buenosaires1978");
    EXPECT_EQ(charts[3]->Name, u"delhi1995");
    for (const auto& chart : charts) {
        EXPECT_FALSE(chart->Aspects.empty());
        EXPECT_FALSE(chart->ModelAspects.empty());
        EXPECT_FALSE(chart->Display[0].Dispositors.isEmpty());
        EXPECT_GE(chart->Display[0].House, 1);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Before the main window's first activation the models, cross aspects and
// rulership are not computed; the drawn aspects are.
TEST_F(RecomputeTest, BeforeActivationNoModelsNorRulership)
{
    settings.Activated = false;
    settings.Rules.IsAspEclipAsc = 1;
    pass();
    for (const auto& chart : charts) {
        EXPECT_TRUE(chart->ModelAspects.empty());
        EXPECT_TRUE(chart->CrossAspects.empty());
        EXPECT_TRUE(chart->Display[0].Dispositors.isEmpty());
        EXPECT_FALSE(chart->Aspects.empty());
    }
}

// ---------------------------------------------------------------------------
// The shown cusps by the house source, on wheel 2 (natal slot 1, target
// slot 2, thirty years later), the first wheel's source "Eclíptico"

// A wheel setting (house source or calculation type) with its direction.
struct SettingCase {
    int Value;
    int Converse;
};

// The values first..last direct, and from firstDirected on also converse.
std::vector<SettingCase> settingCases(int first, int last, int firstDirected)
{
    std::vector<SettingCase> cases;
    for (int value = first; value <= last; ++value)
        cases.push_back({value, 0});
    for (int value = firstDirected; value <= last; ++value)
        cases.push_back({value, 1});
    return cases;
}

// Test names from a list of setting names.
template <std::size_t N>
auto settingName(const std::array<QStringView, N>& names)
{
    return [&names](const ::testing::TestParamInfo<SettingCase>& info) {
        QString name = names[info.param.Value].toString();
        if (info.param.Converse)
            name += QStringLiteral("_converse");
        name.replace(u'.', u'_');
        name.replace(u'í', u'i');
        return name.toStdString();
    };
}

class ShownCuspsTest : public RecomputeTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(ShownCuspsTest, BySource)
{
    const SettingCase& c = GetParam();
    views[1] = TRadixView{0, c.Value, 0, 1, 0, 0, c.Converse};
    pass();
    const TDataRadix& wheel = *charts[1];
    const int dir = c.Converse ? -1 : 1;
    const double e = elapsed();
    const double jdProgressed = progressedDay(dir);
    const double armc = swetest.Houses.at('T').ARMC;
    const double eps = swetest.TrueObliquity;

    std::array<double, 12> expected{};
    double cusps[37], ascmc[10];
    switch (c.Value) {
    case 0: expected = own; break;
    case 1:
        for (int i = 0; i < kCuspCount; ++i)
            expected[i] = NormalizeDeg(armc + 30.0 * (i - 9));
        break;
    case 15: // primary: the meridian moved by the arc
        swe_houses_armc(NormalizeDeg(armc + dir * e * 0.0026986129978703497), madrid.Place.Lat, eps, 'T',
                        cusps, ascmc);
        std::copy(cusps + 1, cusps + 13, expected.begin());
        break;
    case 16: { // secondary: the meridian moved by the Sun's arc of right ascension
        const double sun =
            AngleDiff(SweRightAscension(jdProgressed, SE_SUN), SweRightAscension(jdNatal, SE_SUN));
        swe_houses_armc(NormalizeDeg(armc + sun), madrid.Place.Lat,
                        SweTrueObliquity(ReferenceJulianDayET(madrid.Event)), 'T', cusps, ascmc);
        std::copy(cusps + 1, cusps + 13, expected.begin());
        break;
    }
    case 17: { // solar arc on the basis (own) cusps
        const double arc = AngleDiff(SweLongitude(jdProgressed, SE_SUN), SweLongitude(jdNatal, SE_SUN));
        for (int i = 0; i < kCuspCount; ++i)
            expected[i] = NormalizeDeg(own[i] + arc);
        break;
    }
    case 18: // symbolic, house by house on the own cusps
        for (int i = 0; i < kCuspCount; ++i)
            expected[i] = NormalizeDeg(own[i] + symbolicArc(dir));
        break;
    default: expected = swetest.Houses.at(HouseLetters[c.Value]).Cusps; break;
    }
    for (int i = 0; i < kCuspCount; ++i) {
        EXPECT_NEAR(AngleDiff(wheel.Cusps[i].Value, expected[i]), 0, kTenthArcSecond) << i;
        EXPECT_EQ(wheel.Cusps[i].Sign, SignOfLongitude(wheel.Cusps[i].Value));
    }
    // The basis cusps stay the own cusps whatever the wheel shows.
    for (int i = 0; i < kCuspCount; ++i)
        EXPECT_NEAR(AngleDiff(wheel.BasisCusps[i].Value, own[i]), 0, kTenthArcSecond) << i;
}

INSTANTIATE_TEST_SUITE_P(Sources, ShownCuspsTest, ::testing::ValuesIn(settingCases(0, 18, 15)),
                         settingName(HouseSystemNames));

// ---------------------------------------------------------------------------
// The display by the calculation type, on wheel 2 (natal slot 1, target
// slot 2, thirty years later)

class DisplayTest : public RecomputeTest, public ::testing::WithParamInterface<SettingCase> {};

// The Sun, the Moon and Mars by the type; the secondary progression with
// the night formula shows the progressed chart's Part of Fortune; the
// primary directions keep the oblique ascension plus the arc for the
// points without latitude.
TEST_P(DisplayTest, ByCalculationType)
{
    const SettingCase& c = GetParam();
    views[1] = TRadixView{c.Value, 0, 0, 1, 0, c.Converse, 0};
    settings.Points.IdParteFortuna = 1;
    pass();
    const TDataRadix& wheel = *charts[1];
    const int dir = c.Converse ? -1 : 1;
    const double e = elapsed();
    const double jdProgressed = progressedDay(dir);
    for (const int body : {0, 1, 4}) {
        SCOPED_TRACE(body);
        const double natal = swetest.Bodies.at(body).Lon;
        const double position = wheel.Display[body].Position;
        switch (c.Value) {
        case 0: EXPECT_NEAR(AngleDiff(position, natal), 0, kTenthArcSecond); break;
        case 1: EXPECT_EQ(position, wheel.Points[body].MundanePos); break;
        case 2: {
            const double arc = dir * e * 0.0026986129978703497;
            for (const int i : {10, 18, 19, 20}) {
                // The point's oblique ascension (or descension) under its pole.
                const TPlaneta& p = wheel.Points[i];
                const double l = wheel.Display[i].Position * kDeg, eps = wheel.Obliquity * kDeg;
                const double ra = std::atan2(std::sin(l) * std::cos(eps), std::cos(l)) / kDeg;
                const double decl = std::asin(std::sin(eps) * std::sin(l));
                const double ad = std::asin(std::tan(p.Pole * kDeg) * std::tan(decl)) / kDeg;
                const double oa = p.AscMode == u"AO" ? ra - ad : ra + ad;
                EXPECT_NEAR(AngleDiff(oa, p.MundanePos + arc), 0, 1e-9) << i;
            }
            break;
        }
        case 3: EXPECT_NEAR(AngleDiff(position, SweLongitude(jdProgressed, body)), 0, kTenthArcSecond); break;
        case 4: {
            const double arc = AngleDiff(SweLongitude(jdProgressed, SE_SUN), SweLongitude(jdNatal, SE_SUN));
            EXPECT_NEAR(AngleDiff(position, natal + arc), 0, kTenthArcSecond);
            break;
        }
        case 5: EXPECT_NEAR(AngleDiff(position, natal + symbolicArc(dir)), 0, kTenthArcSecond); break;
        }
        EXPECT_EQ(wheel.Display[body].Sign, SignOfLongitude(position));
    }
    if (c.Value == 3) {
        double cusps[13], ascmc[10];
        swe_houses_armc(NormalizeDeg(swe_sidtime(jdProgressed) * 15.0 - madrid.Place.Lon), madrid.Place.Lat,
                        SweTrueObliquity(jdProgressed), 'T', cusps, ascmc);
        const double night =
            NormalizeDeg(cusps[1] + SweLongitude(jdProgressed, SE_SUN) - SweLongitude(jdProgressed, SE_MOON));
        EXPECT_NEAR(AngleDiff(wheel.Display[20].Position, night), 0, 1.0 / 3600.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, DisplayTest, ::testing::ValuesIn(settingCases(0, 5, 2)),
                         settingName(ItemCalcNames));

// ---------------------------------------------------------------------------
// The first wheel, the midpoint chart, the user points

// The first wheel's own directed sources start from its basis cusps, which
// are its own cusps: the solar-arc cusps are its own cusps moved by the
// arc, and the house-by-house symbolic arc walks real houses.
TEST_F(RecomputeTest, FirstWheelsDirectedCuspsStartFromItsOwnCusps)
{
    views[0] = TRadixView{0, 17, 0, 1, 0, 0, 0};
    pass();
    const double arc = AngleDiff(SweLongitude(progressedDay(1), SE_SUN), SweLongitude(jdNatal, SE_SUN));
    for (int i = 0; i < kCuspCount; ++i) {
        EXPECT_NEAR(AngleDiff(charts[0]->BasisCusps[i].Value, own[i]), 0, kTenthArcSecond) << i;
        EXPECT_NEAR(AngleDiff(charts[0]->Cusps[i].Value, own[i] + arc), 0, kTenthArcSecond) << i;
    }
    views[0].C = 18;
    views[0].I = 5;
    pass();
    const double symbolic = AngleDiff(charts[0]->Cusps[0].Value, own[0]);
    EXPECT_GT(symbolic, 100.0); // four houses and more
    EXPECT_NEAR(AngleDiff(charts[0]->Display[0].Position, swetest.Bodies.at(0).Lon + symbolic), 0,
                kTenthArcSecond);
    // The other wheels take the same basis.
    for (int i = 0; i < kCuspCount; ++i)
        EXPECT_NEAR(AngleDiff(charts[1]->BasisCusps[i].Value, charts[1]->OwnCusps[i].Value), 0, 1e-12);
}

// In the midpoint view the first wheel is "Punto Medio": its positions
// halfway between wheels 1 and 2 along the shorter arc, and its aspects
// are those of the midpoints.
TEST_F(RecomputeTest, MidpointModeMakesTheFirstWheelTheMidpointChart)
{
    pass();
    std::vector<double> first, second;
    for (int i = 0; i < kPointCount; ++i) {
        first.push_back(charts[0]->Display[i].Position);
        second.push_back(charts[1]->Display[i].Position);
    }
    settings.MidPointMode = true;
    pass();
    EXPECT_EQ(charts[0]->Name, u"Punto Medio");
    EXPECT_EQ(charts[0]->Event.Nombre, u"madrid2000/madrid2000");
    for (int i = 0; i <= 20; ++i) {
        double mid = (first[i] + second[i]) / 2;
        if (std::fabs(first[i] - second[i]) > 180)
            mid += 180;
        EXPECT_NEAR(AngleDiff(charts[0]->Display[i].Position, mid), 0, 1e-9) << i;
    }
    ASSERT_FALSE(charts[0]->Aspects.empty());
    for (const TAspecto& a : charts[0]->Aspects) {
        if (a.Group != kGroupPointPoint)
            continue;
        const double d =
            std::fabs(charts[0]->Display[a.First].Position - charts[0]->Display[a.Second].Position);
        EXPECT_NEAR(a.Separation, d > 190 ? 360 - d : d, 1e-3) << a.Key.toStdString();
    }
}

// The user points of the charts passed (an expression on each chart's own
// display and cusps) and of the progression table given with them; a pass
// without a table leaves every table alone.
TEST_F(RecomputeTest, UserPointsOfTheChartsAndOfTheTable)
{
    std::vector<TInfoPlanetaFijo> points;
    AddDefaultFixedPoints(points);
    points[0].Kind = kFixedPointExpression;
    points[0].Expression = QStringLiteral("c01+p02-p01");
    points[1].Lon = 77;
    settings.UserPoints = &points;
    TDataProg prog;
    for (auto& column : prog.Columns)
        column.resize(45);
    settings.Prog = &prog;
    pass();
    for (const auto& chart : charts) {
        const double expected =
            NormalizeDeg(chart->Cusps[0].Value + chart->Display[1].Position - chart->Display[0].Position);
        EXPECT_NEAR(chart->Display[21].Position, expected, 1e-9);
        EXPECT_EQ(chart->Display[22].Position, 77.0);
    }
    EXPECT_EQ(prog.Columns[5][22].Position, 77.0);

    TDataProg untouched;
    for (auto& column : untouched.Columns)
        column.resize(45);
    settings.Prog = nullptr;
    points[1].Lon = 88;
    pass();
    EXPECT_EQ(charts[2]->Display[22].Position, 88.0);
    EXPECT_EQ(prog.Columns[5][22].Position, 77.0);
}

// ---------------------------------------------------------------------------
// Charts the ephemeris cannot compute

// A point outside its ephemeris file (Chiron in the year 300) meets nothing,
// though a definition with an orb of 180° admits every other pair.
TEST_F(RecomputeTest, PointsNotComputedMeetNoAspect)
{
    TInfoAspecto all = MakeDefinition(0, 180, 180, 180);
    settings.Rules.Definitions = {all};
    settings.Rules.IsAspEclipAsc = 1;
    eventSlots[0]->Event.DateEvento = EncodeDayCount({300, 6, 1, 12, 0});
    views[1].D = 0;
    charts[1]->AspBetween = true;
    pass();
    ASSERT_FALSE(charts[0]->Points[kChiron].Computed);
    for (const TDataRadix* chart : {charts[0].get(), charts[1].get()}) {
        int withMars = 0;
        for (const auto* list : {&chart->Aspects, &chart->ModelAspects}) {
            for (const TAspecto& a : *list) {
                EXPECT_FALSE(involves(a, kChiron)) << a.Key.toStdString();
                withMars += involves(a, 4);
            }
        }
        EXPECT_GE(withMars, 2 * 31);
        for (const TAspecto& a : chart->CrossAspects)
            EXPECT_FALSE(a.First == kChiron || (a.Group == kGroupPointPoint && a.Second == kChiron));
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Wheels whose eventSlots lie outside the ephemeris: one message for the pass,
// their points not computed and in no aspect (the user points, which do
// not come from the ephemeris, still take part), the other wheels
// computed.
TEST_F(RecomputeTest, FailedSunIsToldOncePerPass)
{
    eventSlots[0]->Event.DateEvento = EncodeDayCount({6000, 1, 1, 12, 0});
    eventSlots[2]->Event.DateEvento = EncodeDayCount({-6000, 1, 1, 12, 0});
    pass();
    EXPECT_EQ(notifier.messages.size(), 1);
    for (const int k : {0, 2}) {
        EXPECT_FALSE(charts[k]->Points[0].Computed);
        for (const TAspecto& a : charts[k]->Aspects) {
            for (int point = 0; point <= 20; ++point)
                EXPECT_FALSE(involves(a, point)) << a.Key.toStdString();
        }
    }
    EXPECT_TRUE(charts[1]->Points[0].Computed);
    EXPECT_FALSE(charts[1]->Aspects.empty());
    pass();
    EXPECT_EQ(notifier.messages.size(), 2);
}

// ---------------------------------------------------------------------------
// The report module's set and the memory

// A report-style pass over a set of its own (other wheel settings, the
// sidereal zodiac) shifts that set by the mean ayanamsa and leaves the main
// window's charts exactly as they were.
TEST_F(RecomputeTest, AnotherSetLeavesTheMainChartsUnchanged)
{
    pass();
    std::vector<QByteArray> before;
    for (const auto& chart : charts)
        before.push_back(chartBytes(*chart));

    Charts report = newCharts();
    RecomputeSettings reportSettings = settings;
    reportSettings.Zodiac = {3, 3, 3, 3};
    auto reportViews = InitialRadixViews();
    reportViews[0].I = 3;
    reportViews[0].P = 1;
    reportViews[1].C = 17;
    reportViews[1].P = 1;
    UpdateInfoAstro(report, eventSlots, reportViews, kOrbModeFixed, 3, reportSettings);

    for (int k = 0; k < kRadixCount; ++k)
        EXPECT_EQ(chartBytes(*charts[k]), before[k]) << k;

    // Wheel 3 of the report: Buenos Aires, tropical minus the mean ayanamsa.
    const TDataRadix& r = *report[2];
    const float ayanamsa =
        static_cast<float>(swe_get_ayanamsa_ut(ReferenceJulianDayUT(eventSlots[2]->Event)));
    const SwetestChart& ba = SwetestChartOf(QStringLiteral("buenosaires1978"));
    EXPECT_NEAR(ayanamsa, ba.TrueAyanamsa - ba.AyanamsaNutation, 1e-5);
    for (int body = 0; body <= 9; ++body)
        EXPECT_NEAR(AngleDiff(r.Display[body].Position, ba.Bodies.at(body).Lon - ayanamsa), 0,
                    kTenthArcSecond);
    for (int c = 0; c < kCuspCount; ++c)
        EXPECT_NEAR(AngleDiff(r.Cusps[c].Value, ba.Houses.at('T').Cusps[c] - ayanamsa), 0, kTenthArcSecond);
}

// A set of its own (the report's) takes the basis of its progressed cusps
// from its own first wheel, not from the main window's: with Placidus there
// and the own cusps in the main window's first wheel, the progressed cusps
// are the Placidus houses of the progressed meridian.
TEST_F(RecomputeTest, AnotherSetsProgressedCuspsFollowItsOwnFirstWheel)
{
    ASSERT_EQ(views[0].C, 0);
    pass();
    Charts report = newCharts();
    auto reportViews = InitialRadixViews();
    reportViews[0].C = kPlacidus;
    reportViews[1] = TRadixView{0, 16, 0, 1, 0, 0, 0};
    UpdateInfoAstro(report, eventSlots, reportViews, kOrbModeTemplate, 0, settings);

    const double sun =
        AngleDiff(SweRightAscension(progressedDay(1), SE_SUN), SweRightAscension(jdNatal, SE_SUN));
    double cusps[13], ascmc[10];
    swe_houses_armc(NormalizeDeg(swetest.Houses.at('T').ARMC + sun), madrid.Place.Lat,
                    SweTrueObliquity(ReferenceJulianDayET(madrid.Event)), 'P', cusps, ascmc);
    for (int i = 0; i < kCuspCount; ++i)
        EXPECT_NEAR(AngleDiff(report[1]->Cusps[i].Value, cusps[i + 1]), 0, kTenthArcSecond) << i;
}

// A thousand passes, with progressed, solar-arc and directed wheels whose
// temporary charts are made and freed on every pass, end with the memory
// in use where the first passes left it, give or take a few kilobytes of
// the library's and the lists' own (a leak of one small entry a pass would
// add some 50 kB).
TEST_F(RecomputeTest, ThousandPassesDoNotGrowMemory)
{
    std::vector<TInfoPlanetaFijo> points;
    AddDefaultFixedPoints(points);
    settings.UserPoints = &points;
    settings.Rules.IsAspEclipAsc = 1;
    // The planets and the node meet each other and the cusps in the four
    // main aspects: the lists are filled and sorted as with any chart setup
    // and aspect file, at a fraction of the cost.
    for (int i = 11; i < kPointCount; ++i)
        settings.Rules.ItemsShown[i] = false;
    settings.Rules.Definitions = {MakeDefinition(0, 8, 6, 4), MakeDefinition(180, 8, 6, 4),
                                  MakeDefinition(120, 8, 6, 4), MakeDefinition(90, 7, 5, 3)};
    TDataProg prog;
    settings.Prog = &prog;
    views[0] = TRadixView{3, 16, 0, 1, 0, 0, 0};
    views[1] = TRadixView{4, 17, 0, 1, 0, 1, 1};
    views[2] = TRadixView{2, 15, 2, 3, 0, 0, 0};
    views[3] = TRadixView{5, 18, 3, 1, 0, 0, 0};
    // The first passes size the lists (aspects, models) for these charts.
    for (int n = 0; n < 20; ++n)
        pass();
    const std::size_t before = liveHeapBytes();
    for (int n = 0; n < 1000; ++n)
        pass();
    const std::size_t after = liveHeapBytes();
    EXPECT_GT(before, 0u);
    EXPECT_LE(after, before + 4096) << "before " << before << " after " << after;
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// ---------------------------------------------------------------------------
// The main window's pass

TEST(RecomputeMainWindow, RecomputesTheDataUnitsChartsFromItsSlots)
{
    TempFolder docs;
    SetDocumentsFolderOverride(docs.path());
    {
        TDMRdx unit;
        RecordingNotifier notifier;
        ScopedNotifier scoped(&notifier);
        unit.recreateSlotsAndCharts();
        const ReferenceEvent& r = ReferenceEventById(QStringLiteral("madrid2000"));
        for (const auto& slot : unit.EventSlots) {
            slot->Event = r.Event;
            slot->Place = r.Place;
        }
        unit.InfoAspectos = UsualDefinitions();
        unit.RadixViews[2].C = kPlacidus;
        unit.CalcTypeRadix[3] = 3;
        AddDefaultFixedPoints(unit.PuntosFijos);
        unit.PuntosFijos[0].Lon = 12;
        for (auto& column : unit.DataProg->Columns)
            column.resize(45);

        UpdateInfoAstro(kOrbModeTemplate, 0, true);
        EXPECT_TRUE(unit.AppOpcionesCurrent.SunComputed);
        const SwetestChart& s = SwetestChartOf(r.Id);
        EXPECT_NEAR(AngleDiff(unit.RadixSlots[0]->Display[0].Position, s.Bodies.at(0).Lon), 0,
                    kTenthArcSecond);
        EXPECT_NEAR(AngleDiff(unit.RadixSlots[2]->Cusps[0].Value, s.Houses.at('P').Cusps[0]), 0,
                    kTenthArcSecond);
        EXPECT_NEAR(
            AngleDiff(unit.RadixSlots[3]->Display[0].Position, unit.RadixSlots[0]->Display[0].Position),
            -24.74, 0.01);
        EXPECT_EQ(unit.DataProg->Columns[3][21].Position, 12.0);
        EXPECT_FALSE(unit.RadixSlots[1]->Aspects.empty());

        unit.EventSlots[0]->Event.DateEvento = EncodeDayCount({6000, 1, 1, 12, 0});
        UpdateInfoAstro(kOrbModeTemplate, 0, true);
        EXPECT_FALSE(unit.AppOpcionesCurrent.SunComputed);
        EXPECT_EQ(notifier.messages.size(), 1);
    }
    SetDocumentsFolderOverride(QString());
}

} // namespace
