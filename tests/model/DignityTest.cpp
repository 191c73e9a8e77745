/*
 * Checks how dignity tables are built, stored in point-matrix files, summed into totals and
 * applied to a chart. A table gives each point a code per sign; BuildRulership reads the codes to
 * find dispositors, cusp rulers and the houses a point rules, and works out the occupied house
 * from positions, cusps and orbs. Charts are made by setting positions directly, so each expected
 * result can be followed by hand. Indices in memory start at 0, while house numbers and file keys
 * start at 1.
 */
#include "model/KSTR_Dignity.h"

#include "model/KSTR_Helpers.h"
#include "platform/KestruneError.h"
#include "tests/model/ChartFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using SignRow = std::array<int, kSignCount>; // Aries .. Pisces

// ---------------------------------------------------------------------------
// Built-in tables

struct TableCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* name;
    int mode;
    int point;
    // Code 1 marks a sign the point rules: Mars has it in Aries, and RulersOfSign gives "04" for
    // Aries.
    SignRow codes;
};

class DignityTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(DignityTableTest, RowOfThePoint)
{
    DignityMatrix matrix;
    // No expected row contains 9, so any cell the function fails to overwrite shows up. This is
    // what gives the all-zero rows, such as the one for the unknown mode 5, their meaning.
    for (auto& row : matrix)
        row.fill(9); // cleared first
    ShowDignityMatrix(GetParam().mode, matrix);
    EXPECT_EQ(matrix[GetParam().point], GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DignityTableTest,
    ::testing::Values(
        //                                          Ar Ta Ge Cn Le Vi Li Sc Sg Cp Aq Pi
        TableCase{"ModernMars", kDignityModern, 4, {1, 4, 0, 4, 0, 0, 2, 3, 0, 3, 0, 0}},
        TableCase{"TraditionalMars", kDignityTraditional, 4, {1, 2, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0}},
        // Table B over table A: Scorpio becomes 1, Taurus 2; Capricorn and Cancer stay.
        TableCase{"BothMars", kDignityBoth, 4, {1, 2, 0, 4, 0, 0, 2, 1, 0, 3, 0, 0}},
        TableCase{"BothSaturn", kDignityBoth, 6, {4, 0, 0, 2, 2, 0, 3, 0, 0, 1, 1, 0}},
        TableCase{"TraditionalSun", kDignityTraditional, 0, {3, 0, 0, 0, 1, 0, 4, 0, 0, 0, 2, 0}},
        TableCase{"ModernPartOfFortune", kDignityModern, 20, {0, 3, 0, 0, 0, 1, 0, 4, 0, 0, 0, 2}},
        TableCase{"TraditionalUranusEmpty", kDignityTraditional, 7, {}},
        TableCase{"ModernChironEmpty", kDignityModern, 12, {}}, TableCase{"UnknownModeClears", 5, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DignityTables, ModernTableGivesEverySignOneOrTwoRulers)
{
    DignityMatrix matrix;
    ShowDignityMatrix(kDignityModern, matrix);
    // Rulers are two-digit point indices in ascending order, joined by commas. Virgo has two,
    // points 2 and 20, hence "02,20".
    const QStringList rulers = {"04", "03", "02", "01", "00", "02,20", "03", "09", "05,10", "06", "07", "08"};
    for (int sign = 0; sign < kSignCount; ++sign)
        EXPECT_EQ(RulersOfSign(matrix, sign), rulers[sign]) << sign;
}

// ---------------------------------------------------------------------------
// Point-matrix files

DignityTables SampleTables()
{
    DignityTables t;
    ShowDignityMatrix(kDignityBoth, t.MatDig);
    // Sets the last cell of the matrix, so that a loop stopping one row or column short would lose
    // a value that is not zero.
    t.MatDig[32][11] = 3;
    for (int i = 0; i < kPointCount; ++i) {
        // Tenths have no exact binary form, so they test whether the written text is precise
        // enough to restore the same float.
        t.PtosItems[i] = 0.1f * static_cast<float>(i);
        t.PtosItemsView[i] = i % 3 != 0;
    }
    for (int i = 0; i < kCuspCount; ++i) {
        t.PtosCusp[i] = 2.5f + static_cast<float>(i);
        t.PtosCuspView[i] = i % 2 == 0;
    }
    return t;
}

// Floats are compared exactly, not within a tolerance, so a loaded file must restore each weight
// bit for bit. The two computed totals are not compared.
void ExpectSameTables(const DignityTables& a, const DignityTables& b)
{
    EXPECT_EQ(a.MatDig, b.MatDig);
    EXPECT_EQ(a.PtosItems, b.PtosItems);
    EXPECT_EQ(a.PtosItemsView, b.PtosItemsView);
    EXPECT_EQ(a.PtosCusp, b.PtosCusp);
    EXPECT_EQ(a.PtosCuspView, b.PtosCuspView);
}

TEST(PointMatrixFile, SaveThenLoadGivesBackEveryValue)
{
    TempFolder folder;
    const QString path = folder.path(QStringLiteral("Moderna.pmt"));
    const DignityTables saved = SampleTables();
    SavePointsMatrixFile(path, saved);

    const QString text = QString::fromUtf8(ReadFileBytes(path));
    // File keys count from 1: MatDig[0][0] is written as i1_s1 and MatDig[32][11] as i33_s12.
    EXPECT_TRUE(text.contains(QStringLiteral("[Mat]\ni1_s1=3\ni1_s2=0\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("i33_s12=3\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[PtosItems]\n1=0\n2=0.1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[PtosCuspView]\n1=1\n2=0\n")));

    DignityTables loaded;
    LoadPointsMatrixFile(path, loaded);
    ExpectSameTables(loaded, saved);
}

TEST(PointMatrixFile, MissingWeightsReadAsZeroAndMissingKeysKeepTheirValues)
{
    TempFolder folder;
    // Written by hand: two cells, no "PtosItems", house weights with a comma.
    const QString path = folder.write(QStringLiteral("partial.pmt"), "[MAT]\r\n"
                                                                     "I5_S1=4\r\n"
                                                                     "i33_s12=2\r\n"
                                                                     "[PtosItemsView]\r\n"
                                                                     "3=1\r\n"
                                                                     "[PtosCusp]\r\n"
                                                                     "1=12,5\r\n"
                                                                     "2= 0.25 \r\n");
    // Starting from filled tables shows which values a load keeps and which it resets; empty
    // tables would hide the difference.
    DignityTables t = SampleTables();
    const DignityTables before = t;
    LoadPointsMatrixFile(path, t);

    // Only the two cells named in the file change. Their section and key names differ in case from
    // those the program writes, and are still found.
    DignityMatrix matrix = before.MatDig;
    matrix[4][0] = 4;
    matrix[32][11] = 2;
    EXPECT_EQ(t.MatDig, matrix);
    for (int i = 0; i < kPointCount; ++i) {
        // Item weights and item flags fall back to 0 and false when their keys are absent, unlike
        // the cells and the house values, which keep what they had. Key 3 is index 2.
        EXPECT_EQ(t.PtosItems[i], 0) << i;
        EXPECT_EQ(t.PtosItemsView[i], i == 2) << i;
    }
    // A decimal comma is read like a point, and blanks around a number are ignored. The third
    // house weight has no key and stays at the sample's 4.5.
    EXPECT_EQ(t.PtosCusp[0], 12.5f);
    EXPECT_EQ(t.PtosCusp[1], 0.25f);
    EXPECT_EQ(t.PtosCusp[2], before.PtosCusp[2]);
    EXPECT_EQ(t.PtosCuspView, before.PtosCuspView);
}

TEST(PointMatrixFile, AWeightThatIsNotANumberChangesNothing)
{
    TempFolder folder;
    // The matrix cell and the first weight are valid, differ from the sample (2 against 3, 1.5
    // against 0) and come before the bad one. Storing values while still reading would therefore
    // leave a visible change.
    const QString path =
        folder.write(QStringLiteral("bad.pmt"), "[Mat]\ni1_s1=2\n[PtosItems]\n1=1.5\n2=abc\n");
    DignityTables t = SampleTables();
    const DignityTables before = t;
    EXPECT_THROW(LoadPointsMatrixFile(path, t), FormatError);
    ExpectSameTables(t, before);
}

TEST(PointTotals, SumTheCountedWeights)
{
    DignityTables t;
    t.PtosItems[0] = 1.5f;
    t.PtosItemsView[0] = true;
    t.PtosItems[1] = 2.25f; // not counted
    t.PtosItems[32] = 0.25f;
    t.PtosItemsView[32] = true;
    t.PtosCusp[11] = 3;
    t.PtosCuspView[11] = true;
    // The call stores both sums in the tables and returns their texts. Items give 1.5 + 0.25 =
    // 1.75, as the 2.25 has no flag set; with the house weight 3 the whole is 4.75. The texts have
    // two decimals and three trailing spaces.
    const PointTotalsTexts texts = UpdatePointTotals(t);
    EXPECT_FLOAT_EQ(t.PtosTotalItems, 1.75f);
    EXPECT_FLOAT_EQ(t.PtosTotalCusp, 3);
    EXPECT_EQ(texts.Items, QStringLiteral("Items: 1.75   "));
    EXPECT_EQ(texts.Cusps, QStringLiteral("Cuspides: 3.00   "));
    EXPECT_EQ(texts.All, QStringLiteral("Todos: 4.75   "));
}

// ---------------------------------------------------------------------------
// Rulership

struct HouseCase {
    const char* name;
    int mode;
    std::vector<double> cusps; // one value: equal cusps from it
    double position;
    bool conjunctionRule;
    bool casa110;
    bool definitions;
    // Chooses the orb in the main mode: 0 the conjunction's first orb, 1 its Orbe2, 2 a fixed orb
    // from OrbesFix.
    int orbTypeWithin;
    // Index into OrbesFix, used with orb type 2. An index past the end is clamped to the last
    // entry: 50 gives 0.5, too little for a point 1° before the cusp.
    int fixedOrbWithin;
    int house;
};

class OccupiedHouseTest : public ::testing::TestWithParam<HouseCase> {};

TEST_P(OccupiedHouseTest, HouseOfThePoint)
{
    const HouseCase& c = GetParam();
    ChartRules rules;
    rules.PlanetaOcupanteConj = c.conjunctionRule;
    rules.Casa110isItems = c.casa110;
    // The second definition has orbs of 9, so taking the wrong aspect would show: 116.5° lies 3.5°
    // before cusp V and would move into house 5.
    if (c.definitions) // conjunction: Orbe1A 5, Orbe1B 3, Orbe2 2
        rules.Definitions = {MakeDefinition(0, 5, 3, 2), MakeDefinition(90, 9, 9, 9)};
    // Entry 1 is 2.5, exactly the distance from 117.5° to the cusp at 120°, so that case also
    // shows that the limit itself counts as within the orb.
    rules.OrbesFix = {0, 2.5f, 0, 0, 0, 0, 0, 0.5f};
    TDataRadix chart;
    chart.OrbTypeWithin = c.orbTypeWithin;
    chart.FixedOrbWithin = c.fixedOrbWithin;
    if (c.cusps.size() == 1)
        SetEqualCusps(chart.Cusps, c.cusps[0]);
    else
        SetPositions(chart, {}, c.cusps);
    SetPositions(chart, {c.position});
    // A stale house shows that BuildRulership writes the result anew in every case, including
    // those where no interval holds the point.
    chart.Display[0].House = 7; // left from the chart before
    BuildRulership(c.mode, chart, chart.Display, chart.RulesMain, chart.Cusps, rules);
    EXPECT_EQ(chart.Display[0].House, c.house);
}

// At 45° the nearest cusp behind is the one at 30°, the eleventh in this list, hence house 11.
// With all cusps equal the distances tie and the first house wins.
const std::vector<double> kReversed = {330, 300, 270, 240, 210, 180, 150, 120, 90, 60, 30, 0};
const std::vector<double> kAllZero(12, 0.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, OccupiedHouseTest,
    ::testing::Values(
        HouseCase{"InsideHouseFour", kRulershipMain, {0}, 100, true, true, true, 0, 0, 4},
        HouseCase{"OnTheCuspOfHouseFive", kRulershipMain, {0}, 120, true, true, true, 0, 0, 5},
        // 2° before cusp V with the conjunction's orb 3 (Orbe1B).
        HouseCase{"WithinTheOrbOfTheNextCusp", kRulershipMain, {0}, 118, true, true, true, 0, 0, 5},
        HouseCase{"NextCuspRuleOff", kRulershipMain, {0}, 118, false, true, true, 0, 0, 4},
        HouseCase{"BeyondTheOrbOfTheNextCusp", kRulershipMain, {0}, 116.5, true, true, true, 0, 0, 4},
        // House XII before the ascendant: Orbe1A 5 for the cusp of house I.
        HouseCase{"TwelveToOne", kRulershipEcliptic, {0}, 356, true, true, true, 0, 0, 1},
        HouseCase{"TwelveStaysWithOrbe1B", kRulershipEcliptic, {0}, 356, true, false, true, 0, 0, 12},
        HouseCase{"MundaneModeTakesOrbe2", kRulershipMundane, {0}, 118.5, true, true, true, 0, 0, 5},
        HouseCase{"MundaneModeOrbe2Only", kRulershipMundane, {0}, 117.5, true, true, true, 0, 0, 4},
        HouseCase{"MainModeSecondOrb", kRulershipMain, {0}, 118.5, true, true, true, 1, 0, 5},
        HouseCase{"MainModeFixedOrb", kRulershipMain, {0}, 117.5, true, true, true, 2, 1, 5},
        HouseCase{"FixedOrbIndexClamped", kRulershipMain, {0}, 119, true, true, true, 2, 50, 4},
        HouseCase{"NoDefinitions", kRulershipMain, {0}, 119.9, true, true, false, 0, 0, 4},
        HouseCase{"AscendantAcrossAries", kRulershipMain, {350}, 5, true, true, true, 0, 0, 1},
        HouseCase{"LastHouseAcrossAries", kRulershipMain, {20}, 10, false, true, true, 0, 0, 12},
        // No interval holds the point: the cusp it follows most closely.
        HouseCase{"AllCuspsEqual", kRulershipMain, kAllZero, 45, true, true, true, 0, 0, 1},
        HouseCase{"CuspsInReverseOrder", kRulershipMain, kReversed, 45, true, true, true, 0, 0, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rulership, CuspsFrom27DegreesAreCoRuledByTheNextSign)
{
    ChartRules rules;
    ShowDignityMatrix(kDignityModern, rules.MatDig);
    TDataRadix chart;
    // Each cusp at 28° of its sign but the first, at 27° Aries, and the fourth, at 26.9° Cancer.
    SetEqualCusps(chart.Cusps, 28);
    // Replaces the first four cusps only; the other eight keep the equal spacing, so cusp XII
    // stays at 358°, 28° Pisces.
    SetPositions(chart, {}, {27, 58, 88, 116.9});

    BuildRulership(kRulershipMain, chart, chart.Display, chart.RulesMain, chart.Cusps, rules);
    // CoSign is the index of the following sign, or -1 without co-rulership. Exactly 27° already
    // counts, 26.9° does not, and Pisces wraps round to 0.
    EXPECT_EQ(chart.Cusps[0].CoSign, 1);
    EXPECT_EQ(chart.Cusps[3].CoSign, -1);
    EXPECT_EQ(chart.Cusps[11].CoSign, 0); // after Pisces, Aries
    // Venus rules Taurus and Libra: house 1 by co-rulership, 2 and 7 by the
    // sign, 6 (28° Virgo) by co-rulership.
    EXPECT_EQ(chart.RulesMain[3], (QStringList{"1", "2", "6", "7"}));
    EXPECT_EQ(chart.RulesMain[4], (QStringList{"1", "12"})); // Mars: Aries, and Pisces' co-rulership
    // Rulers names the rulers of the cusp's own sign: Venus, co-ruler through Taurus, is not in it
    // although her list above includes house 1.
    EXPECT_EQ(chart.Cusps[0].Rulers, QStringLiteral("04"));

    rules.CorregenciaDesde3 = false;
    // The same chart is used again, so houses 1 and 6 must disappear from Venus' list. That
    // requires the lists and CoSign to be rebuilt, not added to.
    BuildRulership(kRulershipMain, chart, chart.Display, chart.RulesMain, chart.Cusps, rules);
    EXPECT_EQ(chart.Cusps[0].CoSign, -1);
    EXPECT_EQ(chart.RulesMain[3], (QStringList{"2", "7"}));
}

TEST(Rulership, DispositorsAndCuspRulersListEachRulerOnce)
{
    ChartRules rules;
    ShowDignityMatrix(kDignityBoth, rules.MatDig);
    TDataRadix chart;
    SetEqualCusps(chart.Cusps, 298); // 28° Capricorn: Saturn by sign and by co-rulership
    SetPositions(chart, {220, 10});
    BuildRulership(kRulershipMain, chart, chart.Display, chart.RulesMain, chart.Cusps, rules);
    EXPECT_EQ(chart.Display[0].Dispositors, QStringLiteral("04,09")); // Scorpio: Mars, Pluto
    EXPECT_EQ(chart.Display[1].Dispositors, QStringLiteral("04"));
    EXPECT_EQ(chart.Cusps[0].Rulers, QStringLiteral("06"));
    EXPECT_EQ(chart.Cusps[2].Rulers, QStringLiteral("05,08")); // 28° Pisces
    // Saturn: Capricorn and Aquarius, by sign or from 28° of the sign before.
    EXPECT_EQ(chart.RulesMain[6], (QStringList{"1", "2", "12"}));
    // Points without a domicile rule nothing.
    EXPECT_TRUE(chart.RulesMain[12].isEmpty());
}

} // namespace
