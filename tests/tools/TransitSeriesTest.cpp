// The transit graphs' calculations: the day-by-day series of a chart's
// points against swetest, the days flagged by an aspect series, the natal
// choices, the positions table with its export, and the info line.
#include "tools/TransitSeries.h"

#include "model/KSTR_EphemerisSeries.h"
#include "platform/DayCount.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "platform/Progress.h"
#include "tests/tools/SunReference.h"
#include "tests/tools/ToolsDataUnits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kArcSecond = 1.0 / 3600;

int64_t dayOf(int year, int month, int day) { return DaysFromCivil(year, month, day); }

// Event slot 2 of the tests: 02:00 at a place two hours east of Greenwich,
// that is 00:00 UT, with delta T added as swetest -ut does.
TEvento slotEvent()
{
    TEvento e;
    e.DateEvento = EncodeDayCount({2024, 1, 1, 2, 0});
    e.TZ = 2;
    e.Is_GMT = false;
    e.Is_UT = true;
    return e;
}

// A year of days at the event's time of day: the Sun (first in each day's
// list, before Mars) within 1" of swetest on every day, the series one day
// longer than the span; then the square to 0° Aries flags exactly the days
// whose reference longitude lies within 3° of 90° or of 270°.
TEST(TransitSeries, SunOverAYearAgainstSwetest)
{
    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    const std::vector<ReferenceDay> reference = ReadSunSeries();
    ASSERT_EQ(reference.size(), 367u);

    const TransitDays days = TransitDaysOf(dayOf(2024, 12, 31), dayOf(2024, 1, 1));
    EXPECT_EQ(days.First, dayOf(2024, 1, 1));
    EXPECT_EQ(days.Days, 366);
    std::array<bool, kPointCount> shown{};
    shown[0] = shown[4] = true;
    EphemerisSeries series;
    NullProgress progress;
    ASSERT_TRUE(CalcEphemerisSeries(progress, false, slotEvent(), days.Days, static_cast<double>(days.First),
                                    shown, PointOptions{}, series));
    ASSERT_EQ(series.size(), reference.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        ASSERT_EQ(series[i].size(), 2u);
        EXPECT_NEAR(series[i][0].Position, reference[i].Lon, kArcSecond) << reference[i].Date.toStdString();
    }
    EXPECT_TRUE(notifier.messages.isEmpty());

    const std::vector<TransitAspectPoint> square =
        AspectLineSeries(series, 0, 0, TransitAspectAngle(6), TransitAspectBothSides(6));
    std::vector<TransitAspectPoint> expected;
    QStringList flagged;
    for (int i = 0; i < static_cast<int>(reference.size()); ++i) {
        const double lon = reference[i].Lon;
        if (std::fabs(lon - 90) < 3) {
            expected.push_back({i, 90.0});
            flagged << reference[i].Date;
        } else if (std::fabs(lon - 270) < 3) {
            expected.push_back({i, 270.0});
            flagged << reference[i].Date;
        } else {
            expected.push_back({i, std::nullopt});
        }
    }
    EXPECT_EQ(square, expected);
    EXPECT_EQ(flagged.first(), QStringLiteral("2024-06-18"));
    EXPECT_TRUE(flagged.contains(QStringLiteral("2024-06-24")));
    EXPECT_FALSE(flagged.contains(QStringLiteral("2024-06-25")));
    EXPECT_EQ(flagged.size(), 13); // June 18-24 and December 19-24
}

// A span of one day still has a row and two series days.
TEST(TransitSeries, SpansAndDays)
{
    struct Case {
        int Choice;
        int Before;
        int After;
    };
    for (const Case& c :
         {Case{0, 16, 16}, Case{1, 45, 45}, Case{2, 90, 90}, Case{3, 182, 183}, Case{4, 362, 365}}) {
        EXPECT_EQ(TransitSpanOf(c.Choice).Before, c.Before);
        EXPECT_EQ(TransitSpanOf(c.Choice).After, c.After);
    }
    const TransitDays one = TransitDaysOf(dayOf(1850, 3, 1), dayOf(1850, 3, 1));
    EXPECT_EQ(one.Days, 1);
    EXPECT_EQ(one.First, one.Last);
    const TransitDays back = TransitDaysOf(dayOf(1899, 12, 31), dayOf(1899, 12, 28));
    EXPECT_EQ(back.First, -2);
    EXPECT_EQ(back.Last, 1);
    EXPECT_EQ(back.Days, 4);
}

// The thirteen series: one side for 0° and 180°, both sides between; a
// point on each side that is within the orb, gaps elsewhere, the orb
// strict and measured across 0°.
TEST(TransitSeries, AspectSeriesDays)
{
    EXPECT_EQ(TransitAspectAngle(0), 0);
    EXPECT_FALSE(TransitAspectBothSides(0));
    EXPECT_EQ(TransitAspectAngle(1), 15);
    EXPECT_TRUE(TransitAspectBothSides(1));
    EXPECT_TRUE(TransitAspectBothSides(11));
    EXPECT_EQ(TransitAspectAngle(12), 180);
    EXPECT_FALSE(TransitAspectBothSides(12));

    auto seriesOf = [](std::initializer_list<double> lons) {
        EphemerisSeries series;
        for (const double lon : lons)
            series.push_back({TPlanetaSoloPos{lon, true}});
        return series;
    };
    using P = TransitAspectPoint;
    struct Case {
        const char* Name;
        EphemerisSeries Series;
        double Natal;
        double Angle;
        bool Both;
        std::vector<P> Expected;
    };
    EphemerisSeries notComputed = seriesOf({90, 90});
    notComputed[1][0].Computed = false;
    const Case cases[] = {
        {"square both sides",
         seriesOf({88, 92.9, 93.1, 268}),
         0,
         90,
         true,
         {P{0, 90.0}, P{1, 90.0}, P{2, std::nullopt}, P{3, 270.0}}},
        {"square one side", seriesOf({268, 90}), 0, 90, false, {P{0, std::nullopt}, P{1, 90.0}}},
        {"conjunction across 0°",
         seriesOf({1.0, 0.9, 355.5}),
         358,
         0,
         false,
         {P{0, std::nullopt}, P{1, 358.0}, P{2, 358.0}}},
        {"opposition", seriesOf({190, 10}), 10, 180, false, {P{0, 190.0}, P{1, std::nullopt}}},
        {"not computed", notComputed, 0, 90, true, {P{0, 90.0}, P{1, std::nullopt}}},
        {"no such point", seriesOf({90}), 0, 90, true, {P{0, std::nullopt}}},
    };
    for (const Case& c : cases) {
        const int transit = std::string_view(c.Name) == "no such point" ? 1 : 0;
        EXPECT_EQ(AspectLineSeries(c.Series, transit, c.Natal, c.Angle, c.Both), c.Expected) << c.Name;
    }
}

// A natal choice is a point of R1's ecliptic model or one of its cusps,
// told apart by its kind, never by its place in the list; ids the chart
// has not are refused.
TEST(TransitSeries, NatalChoices)
{
    TDataRadix r1;
    r1.OwnCusps[0].Value = 123.5;
    r1.OwnCusps[11].Value = 93.25;
    const TransitNatalEntry sun{false, 0};
    EXPECT_EQ(TransitNatalLongitude(r1, sun), std::nullopt); // the model is not computed yet
    r1.EclipticModel = r1.Display;
    r1.EclipticModel[0].Position = 280.25;
    r1.EclipticModel[20].Position = 77.75;

    struct Case {
        TransitNatalEntry Entry;
        std::optional<double> Lon;
    };
    const Case cases[] = {
        {{true, 0}, 123.5},          {{true, 11}, 93.25},         {{false, 0}, 280.25},
        {{false, 20}, 77.75},        {{true, 12}, std::nullopt},  {{true, -1}, std::nullopt},
        {{false, 33}, std::nullopt}, {{false, -1}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransitNatalLongitude(r1, c.Entry), c.Lon) << c.Entry.IsCusp << " " << c.Entry.Id;
}

// The table and its export, worked out by hand: a header row of names, a
// row of natal positions, one row per day (not the series' extra day), the
// positions within their sign, an empty cell where a point was not computed
// and ";" after every cell.
TEST(TransitSeries, TableExportText)
{
    const EphemerisSeries series = {
        {{340.25, true}, {45.5, true}},
        {{341.0, true}, {46.0, false}},
        {{342.0, true}, {46.5, true}},
    };
    const auto rows = TransitPositionsTable({QStringLiteral("Sol"), QStringLiteral("Lun")},
                                            {QStringLiteral("10° 0' 0\""), QStringLiteral("5° 30' 0\"")},
                                            dayOf(2024, 3, 1), 2, series);
    const QString expected = QStringLiteral("Item;Sol;Lun;\r\n"
                                            "Pos.;10° 0' 0\";5° 30' 0\";\r\n"
                                            "2024-03-01;10° 15' 0\";15° 30' 0\";\r\n"
                                            "2024-03-02;11° 0' 0\";;\r\n");
    EXPECT_EQ(TransitTableText(rows), expected);

    TempFolder folder;
    const QString path = folder.write(QStringLiteral("transitos.txt"), "kept");
    SetBeforeReplaceHookForTests([](const QString&) { throw KestruneError(QStringLiteral("disk full")); });
    EXPECT_THROW(WriteTransitTable(path, rows), KestruneError);
    SetBeforeReplaceHookForTests({});
    EXPECT_EQ(ReadFileBytes(path), QByteArray("kept"));
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("transitos.txt")});
    WriteTransitTable(path, rows);
    EXPECT_EQ(ReadFileBytes(path), expected.toUtf8());
}

// The separation folds only above 183°.
TEST(TransitSeries, InfoLineSeparation)
{
    struct Case {
        double Y;
        double Natal;
        double Sep;
    };
    for (const Case& c : {Case{10, 350, 20}, Case{200, 10, 170}, Case{190, 10, 180}, Case{193, 10, 183},
                          Case{194, 10, 176}, Case{45, 45, 0}})
        EXPECT_DOUBLE_EQ(InfoLineSeparation(c.Y, c.Natal), c.Sep) << c.Y << " " << c.Natal;
}

class TransitTextsTest : public ToolsDataUnitsTest {};

// The texts with the sign names; no info line outside the circle.
TEST_F(TransitTextsTest, ContactAndInfoLine)
{
    const QString contact = TransitContactText(QStringLiteral("Sol"), QStringLiteral("c1"), 123.5);
    EXPECT_EQ(contact, QStringLiteral("Sol tran - c1 natal, 3° 30' 0\" Leo"));
    const QString line = TransitInfoLine(EncodeDayCount({2024, 3, 5, 12}), 45.5, 250, contact);
    EXPECT_TRUE(line.startsWith(QStringLiteral("2024-"))) << line.toStdString();
    EXPECT_TRUE(
        line.endsWith(QStringLiteral("-05, 15° 30' Tau => ") + contact + QStringLiteral(" [155° 30' 0\"]")))
        << line.toStdString();
    EXPECT_EQ(TransitInfoLine(0, -0.5, 0, contact), QString());
    EXPECT_EQ(TransitInfoLine(0, 360, 0, contact), QString());
    EXPECT_EQ(TransitRangeText(31, QStringLiteral("Madrid, España, mar-1-2024, 12:00")),
              QStringLiteral("31 días. Fecha Referencia Efemerides: Madrid, España, mar-1-2024, 12:00"));
}

} // namespace
