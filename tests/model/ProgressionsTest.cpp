// The progression table: its twelve columns for a natal and a target event,
// checked against the natal chart (natal = target), against the Swiss
// Ephemeris called directly, and its summary text with stand-in formats.
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_Progressions.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "tests/model/EphemerisReference.h"
#include "tests/model/SwetestCharts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <optional>

namespace {

constexpr double kTolerance = 1e-9;
constexpr int kPlacidus = 2;

TDataEvent slotOf(const ReferenceEvent& r, const QString& name, double daysLater = 0)
{
    TDataEvent slot;
    slot.Name = name;
    slot.Event = r.Event;
    slot.Event.Nombre = name + QStringLiteral(" event");
    slot.Event.DateEvento = LinearToDayCount(DayCountToLinear(r.Event.DateEvento) + daysLater);
    slot.Place = r.Place;
    return slot;
}

std::vector<TInfoPlanetaFijo> defaultUserPoints()
{
    std::vector<TInfoPlanetaFijo> points;
    AddDefaultFixedPoints(points);
    return points;
}

class ProgressionTableTest : public ::testing::Test {
protected:
    DirectionSettings settings()
    {
        DirectionSettings s;
        s.BasisSource = kPlacidus;
        return s;
    }
    const ReferenceEvent& madrid = ReferenceEventById(QStringLiteral("madrid2000"));
    TDataRadix scratch;
    TDataProg prog;
    RecordingNotifier notifier;
    ScopedNotifier scoped{&notifier};
};

// Natal and target moments equal: every arc is 0 and each column repeats
// the natal positions: the secondary and solar-arc columns compute the same
// chart again, the symbolic arcs are 0, and the primary directions give the
// points without latitude back; the progressed cusps are the natal
// Placidus cusps (the first wheel's system), the directed ones the own
// cusps. Every column holds the 33 points and 12 cusps in order, with the
// user points' values.
TEST_F(ProgressionTableTest, NatalAndTargetEqualRepeatTheNatalPositions)
{
    const TDataEvent natal = slotOf(madrid, QStringLiteral("Ana"));
    const ProgressionNotes notes =
        CalcProgressions(natal, natal, 4, settings(), defaultUserPoints(), scratch, prog);
    ASSERT_TRUE(notes.Computed);
    EXPECT_EQ(scratch.ProgSlot, 4);
    EXPECT_EQ(notes.PrimaryArc, 0.0);
    EXPECT_EQ(notes.SolarArc, 0.0);
    EXPECT_EQ(notes.AgeDays, 0.0);
    EXPECT_NEAR(notes.ProgressedARMC, notes.NatalARMC, kTolerance);
    EXPECT_EQ(notes.EventARMC, notes.NatalARMC);
    EXPECT_NEAR(DayCountToLinear(notes.ProgressedDate), DayCountToLinear(natal.Event.DateEvento), kTolerance);

    const SwetestHouses& placidus = SwetestChartOf(madrid.Id).Houses.at('P');
    const SwetestHouses& topocentric = SwetestChartOf(madrid.Id).Houses.at('T');
    const auto& natalEcliptic = prog.Columns[0];
    for (int column = 0; column < kProgColumnCount; ++column) {
        SCOPED_TRACE(column);
        const std::vector<TItemProg>& items = prog.Columns[column];
        ASSERT_EQ(items.size(), 45u);
        for (int i = 0; i < 45; ++i) {
            const QString code = i < 33 ? QStringLiteral("p%1").arg(i) : QStringLiteral("c%1").arg(i - 33);
            EXPECT_EQ(items[i].Code, code);
            EXPECT_EQ(items[i].Sign, SignOfLongitude(items[i].Position)) << i;
        }
        for (int i = 21; i < 33; ++i) {
            EXPECT_EQ(items[i].Position, (i - 21) * 30.0);
            EXPECT_EQ(items[i].Motion, kMotionDirect);
        }
        const bool mundane = column == 1 || column == 3;
        const bool primary = column == 4 || column == 5;
        for (int i = 0; i <= 20; ++i) {
            const bool withoutLatitude = i == 10 || i >= 18;
            if (mundane || (primary && !withoutLatitude))
                continue;
            EXPECT_NEAR(AngleDiff(items[i].Position, natalEcliptic[i].Position), 0, kTolerance) << i;
        }
        for (int c = 0; c < kCuspCount; ++c) {
            const double value = items[33 + c].Position;
            EXPECT_EQ(items[33 + c].Motion, kMotionDirect);
            if (column == 0 || column >= 6) {
                EXPECT_NEAR(AngleDiff(value, placidus.Cusps[c]), 0, kTenthArcSecond) << c;
            } else if (!mundane) {
                EXPECT_NEAR(AngleDiff(value, topocentric.Cusps[c]), 0, kTenthArcSecond) << c;
            }
        }
    }
    // The mundane columns hold the divisions.
    for (int c = 0; c < kCuspCount; ++c)
        EXPECT_NEAR(prog.Columns[1][33 + c].Position, NormalizeDeg(notes.NatalARMC + 30.0 * (c - 9)), 1e-9);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Thirty years on: the secondary columns are the sky a day per year after
// birth, the Part of Fortune of the converse column too (from the converse
// progressed chart's own ascendant), and the converse solar arc runs the
// natal positions back by the arc the direct one runs them forward. The
// target's columns are its own chart.
TEST_F(ProgressionTableTest, ThirtyYearsOn)
{
    const TDataEvent natal = slotOf(madrid, QStringLiteral("Ana"));
    const TDataEvent target = slotOf(madrid, QStringLiteral("Boda"), 30 * 365.25);
    DirectionSettings s = settings();
    s.Points.IdParteFortuna = 1;
    const ProgressionNotes notes = CalcProgressions(natal, target, 1, s, {}, scratch, prog);
    ASSERT_TRUE(notes.Computed);

    const double e = ReferenceJulianDayET(target.Event) - ReferenceJulianDayET(natal.Event);
    EXPECT_NEAR(notes.AgeDays, e, 1e-6);
    EXPECT_NEAR(notes.PrimaryArc, e * 0.0026986129978703497, 1e-9);
    const double jdNatal = ReferenceJulianDayUT(natal.Event);
    for (const int dir : {1, -1}) {
        SCOPED_TRACE(dir);
        const auto& secondary = prog.Columns[dir == 1 ? 6 : 7];
        const auto& solarArc = prog.Columns[dir == 1 ? 8 : 9];
        const double jd = jdNatal + dir * e / 365.242197;
        for (int body = 0; body <= 9; ++body)
            EXPECT_NEAR(AngleDiff(secondary[body].Position, SweLongitude(jd, body)), 0, kTenthArcSecond)
                << body;
        double cusps[13], ascmc[10];
        swe_houses_armc(NormalizeDeg(swe_sidtime(jd) * 15.0 - madrid.Place.Lon), madrid.Place.Lat,
                        SweTrueObliquity(jd), 'T', cusps, ascmc);
        // The night formula: ascendant + Sun - Moon.
        const double fortune = NormalizeDeg(cusps[1] + SweLongitude(jd, SE_SUN) - SweLongitude(jd, SE_MOON));
        EXPECT_NEAR(AngleDiff(secondary[20].Position, fortune), 0, 1.0 / 3600.0);

        const double arc = AngleDiff(SweLongitude(jd, SE_SUN), SweLongitude(jdNatal, SE_SUN));
        for (int i = 0; i <= 20; ++i)
            EXPECT_NEAR(AngleDiff(solarArc[i].Position, prog.Columns[0][i].Position + arc), 0,
                        kTenthArcSecond)
                << i;
        if (dir == 1) {
            EXPECT_NEAR(notes.SolarArc, arc, kTenthArcSecond);
        }
    }
    for (int body = 0; body <= 9; ++body)
        EXPECT_NEAR(
            AngleDiff(prog.Columns[2][body].Position, SweLongitude(ReferenceJulianDayUT(target.Event), body)),
            0, kTenthArcSecond)
            << body;
    EXPECT_NEAR(
        AngleDiff(notes.EventARMC, swe_sidtime(ReferenceJulianDayUT(target.Event)) * 15.0 - madrid.Place.Lon),
        0, kTenthArcSecond);
    EXPECT_NEAR(DayCountToLinear(notes.ProgressedDate),
                DayCountToLinear(natal.Event.DateEvento) + e / 365.242197, 1e-9);
    EXPECT_TRUE(prog.Columns[2].size() == 45 && prog.Columns[11].size() == 45);
}

// A natal event the ephemeris cannot compute: every column but the
// target's stays empty, and the failure is told once for the whole table.
TEST_F(ProgressionTableTest, NatalOutsideTheEphemerisLeavesTheColumnsEmpty)
{
    TDataEvent natal = slotOf(madrid, QStringLiteral("Ana"));
    natal.Event.DateEvento = EncodeDayCount({6000, 1, 1, 12, 0});
    const TDataEvent target = slotOf(madrid, QStringLiteral("Boda"));
    prog.Columns[4].push_back(TItemProg{});
    const ProgressionNotes notes = CalcProgressions(natal, target, 1, settings(), {}, scratch, prog);
    EXPECT_FALSE(notes.Computed);
    for (int column = 0; column < kProgColumnCount; ++column)
        EXPECT_EQ(prog.Columns[column].size(), column == 2 || column == 3 ? 45u : 0u) << column;
    EXPECT_EQ(notifier.messages.size(), 1);
}

// The summary: its lines in order, joined by "*", with the contacts side's
// formats (stood in for here by texts that name what they were asked).
TEST_F(ProgressionTableTest, SummaryText)
{
    ProgressionTextFormats f;
    f.PersonName = [](const TEvento& e) { return QStringLiteral("person %1").arg(e.Id_Persona); };
    f.EventDateTime = [](const TEvento& e, int format, bool asGMT) {
        return QStringLiteral("[%1 f%2%3]")
            .arg(FloatToText(e.DateEvento))
            .arg(format)
            .arg(asGMT ? u"g" : u"");
    };
    f.DateDifference = [](bool isSigned, double a, double b) {
        return QStringLiteral("{%1 %2 %3}").arg(int(isSigned)).arg(a).arg(b);
    };
    f.Angle = [](double value, int hemisphere) {
        return QStringLiteral("<%1 %2>").arg(value).arg(hemisphere);
    };

    TDataEvent natal;
    natal.Event.Id_Persona = 7;
    natal.Event.Nombre = QStringLiteral("Nacimiento");
    natal.Event.DateEvento = 100.5;
    TDataEvent target;
    target.Event.Nombre = QStringLiteral("Boda");
    target.Event.DateEvento = 200.25;
    ProgressionNotes notes;
    notes.ProgressedDate = 100.75;
    notes.AgeDays = 99.75;
    notes.PrimaryArc = 1.5;
    notes.SolarArc = -2.5;
    notes.NatalARMC = 10;
    notes.EventARMC = 20;
    notes.ProgressedARMC = 30;

    const QString text = ProgressionSummaryText(notes, natal, target, f);
    const QStringList lines = text.split(u'*');
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], u"person 7");
    EXPECT_EQ(lines[1], u"Nacimiento-> [100.5 f15] [100.5 f17] ([100.5 f15g])");
    EXPECT_EQ(lines[2], u"Boda-> [200.25 f15] [200.25 f17] ([200.25 f15g])");
    EXPECT_EQ(lines[3], u"Edad: {1 200.25 100.5}  = 99.7500 días");
    EXPECT_EQ(lines[4], u"Fecha DS: [100.75 f15g]");
    EXPECT_EQ(lines[5], u"Arco: DP:<1.5 180>, Solar:<-2.5 180>");
    EXPECT_EQ(lines[6], u"ARMC: Nat:<10 180>, Eve:<20 180>, DS:<30 180>");
    EXPECT_EQ(ProgressionLabelText(text), lines.join(u'\n'));
}

// The main window's table: the slots of the chart data unit, its key, the
// first wheel's house source and its user points; the summary is kept with
// its "*" and given back with line breaks. Slots that do not exist change
// nothing.
TEST(ProgressionTableOfTheDataUnit, FillsDataProgFromTheSlots)
{
    TempFolder docs;
    SetDocumentsFolderOverride(docs.path());
    {
        TDMRdx unit;
        RecordingNotifier notifier;
        ScopedNotifier scoped(&notifier);
        ProgressionTextFormats f;
        f.PersonName = [](const TEvento&) { return QStringLiteral("P"); };
        f.EventDateTime = [](const TEvento&, int, bool) { return QStringLiteral("D"); };
        f.DateDifference = [](bool, double, double) { return QStringLiteral("E"); };
        f.Angle = [](double, int) { return QStringLiteral("A"); };
        EXPECT_TRUE(CalcProgressions(0, 1, f).isEmpty());

        unit.recreateSlotsAndCharts();
        const ReferenceEvent& r = ReferenceEventById(QStringLiteral("madrid2000"));
        unit.EventSlots[2]->Event = r.Event;
        unit.EventSlots[2]->Place = r.Place;
        unit.EventSlots[5]->Event = r.Event;
        unit.EventSlots[5]->Place = r.Place;
        unit.RadixViews[0].C = kPlacidus;
        AddDefaultFixedPoints(unit.PuntosFijos);
        unit.PuntosFijos[0].Lon = 45;

        const QString label = CalcProgressions(2, 5, f);
        EXPECT_EQ(label.count(u'\n'), 6);
        EXPECT_EQ(unit.LastProgressionText, QString(label).replace(u'\n', u'*'));
        EXPECT_EQ(unit.DataRadixAux->ProgSlot, 5);
        EXPECT_EQ(unit.DataProg->Columns[10][21].Position, 45.0);
        const SwetestHouses& placidus = SwetestChartOf(r.Id).Houses.at('P');
        EXPECT_NEAR(AngleDiff(unit.DataProg->Columns[0][33].Position, placidus.Cusps[0]), 0, kTenthArcSecond);
        EXPECT_TRUE(CalcProgressions(2, 9, f).isEmpty());
        EXPECT_TRUE(notifier.messages.isEmpty());
    }
    SetDocumentsFolderOverride(QString());
}

} // namespace
