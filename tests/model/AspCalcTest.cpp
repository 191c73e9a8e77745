/*
 * Tests the search for aspects, which compares pairs of longitudes with a list of definitions and
 * their orbs, inside one wheel or between two. Most cases build a ChartRules with a few shown
 * elements, set positions on a TDataRadix, run CalcAspects or one of the functions above it, and
 * inspect the resulting TAspecto entries. A randomised test checks the search against a plain
 * count: Count works out the expected pairs and Listed brings the real list into the same form.
 * The later tests cover orb choice, whole sets of wheels, the ecliptic and mundane models with
 * their cross aspects, and midpoint charts.
 */
#include "model/KSTR_AspCalc.h"

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_Helpers.h"
#include "platform/Paths.h"
#include "tests/model/ChartFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>

namespace {

// Rules with the given definitions and only the points (and cusps) listed shown.
ChartRules RulesShowing(std::vector<TInfoAspecto> defs, std::set<int> points, std::set<int> cusps = {})
{
    // A new ChartRules shows everything, so both flag arrays are cleared before the wanted indices
    // are set. The indices are not range-checked here.
    ChartRules rules;
    rules.Definitions = std::move(defs);
    rules.ItemsShown.fill(false);
    rules.CuspsShown.fill(false);
    for (int i : points)
        rules.ItemsShown[i] = true;
    for (int c : cusps)
        rules.CuspsShown[c] = true;
    return rules;
}

std::vector<TAspecto> WithinWheel(const ChartRules& rules, const TDataRadix& chart,
                                  int orbType = kOrbTypeFirst, int fixedOrb = 0)
{
    std::vector<TAspecto> list;
    // The chart's own arrays stand on both sides. CalcAspects then lists each pair once by pair
    // order, whereas equal copies take the route through the keys, which the completeness test
    // compares with this one.
    CalcAspects(rules, true, u'n', 0, chart.Cusps, chart.Cusps, chart.Display, chart.Display, list, fixedOrb,
                orbType, 0);
    return list;
}

// ---------------------------------------------------------------------------
// The rules taken from the chart data unit and a chart setup

TEST(ChartRules, TakenFromTheDataUnitTheOptionsAndTheShownFlags)
{
    TempFolder docs;
    SetDocumentsFolderOverride(docs.path());
    // Held in an optional so that the unit can be destroyed by hand while the folder override
    // still applies; its whole life is spent in the temporary folder.
    std::optional<TDMRdx> unit(std::in_place);
    unit->InfoAspectos = UsualDefinitions();
    unit->OrbesFix[7] = 2.5f;
    ShowDignityMatrix(kDignityTraditional, unit->Dignity.MatDig);
    TAppOpciones options;
    options.Casa110isItems = false;
    options.PlanetaOcupanteConj = false;
    options.IsAspEclipAsc = 1;
    // Item 6 is listed but not shown, and 40 is marked as shown yet must set no flag: only 0 and 5
    // come out true below.
    const std::vector<TDataRoot> items = {{0, true}, {5, true}, {6, false}, {40, true}};
    const std::vector<TDataRoot> cusps = {{11, true}};
    const ChartRules rules = ChartRulesFromDataUnit(*unit, options, items, cusps);
    // The unit is gone before the checks run, so the rules must hold their own copies of the
    // definitions, orbs and dignity matrix.
    unit.reset();
    SetDocumentsFolderOverride(QString());

    EXPECT_EQ(rules.Definitions.size(), 30u);
    EXPECT_FLOAT_EQ(rules.fixedOrb(7), 2.5f);
    // An index past the end falls back to the last orb, so 12 reads the same value as 7.
    EXPECT_FLOAT_EQ(rules.fixedOrb(12), 2.5f);
    EXPECT_FALSE(rules.Casa110isItems);
    EXPECT_TRUE(rules.CorregenciaDesde3);
    EXPECT_FALSE(rules.PlanetaOcupanteConj);
    EXPECT_EQ(rules.IsAspEclipAsc, 1);
    EXPECT_EQ(rules.MatDig[5][11], kDignityDomicile); // Jupiter in Pisces
    for (int i = 0; i < kPointCount; ++i)
        EXPECT_EQ(rules.ItemsShown[i], i == 0 || i == 5) << i;
    for (int c = 0; c < kCuspCount; ++c)
        EXPECT_EQ(rules.CuspsShown[c], c == 11) << c;
}

// ---------------------------------------------------------------------------
// One pair against one definition: the match and the measures

struct PairCase {
    const char* name;
    double sun;
    double moon;
    float angle;
    float orb;
    // When this is false the list must be empty, and the three measures that follow are not looked
    // at.
    bool found;
    float separation;
    float deviation;
    // A percentage: 100 at deviation 0, falling to 0 at the edge of the orb.
    float exactness;
};

class AspectPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(AspectPairTest, MatchesAndMeasures)
{
    const PairCase& c = GetParam();
    TDataRadix chart;
    SetPositions(chart, {c.sun, c.moon});
    // The same orb fills all three slots, so the outcome does not hang on which orb type the
    // search uses.
    const auto rules = RulesShowing({MakeDefinition(c.angle, c.orb, c.orb, c.orb)}, {0, 1});
    const auto list = WithinWheel(rules, chart);
    if (!c.found) {
        EXPECT_TRUE(list.empty());
        return;
    }
    ASSERT_EQ(list.size(), 1u);
    const TAspecto& a = list[0];
    // A key is built from two elements, each a wheel digit, p for a point or c for a cusp, and a
    // two-digit index. The Sun comes first in the key although First holds the Moon.
    EXPECT_EQ(a.Key, QStringLiteral("0p000p01"));
    EXPECT_EQ(a.Group, kGroupPointPoint);
    EXPECT_EQ(a.First, 1); // the inner loop's element
    EXPECT_EQ(a.Second, 0);
    EXPECT_NEAR(a.Separation, c.separation, 1e-4);
    EXPECT_NEAR(a.Deviation, c.deviation, 1e-4);
    EXPECT_NEAR(a.Orb, c.orb, 1e-6);
    EXPECT_NEAR(a.Exactness, c.exactness, 1e-3);
}

// Exactness is 100 - deviation / orb * 100: 5 degrees off with orb 8 gives 100 - 62.5 = 37.5. Orb
// 0 is a case of its own, where an exact aspect is found but its exactness is 0. The limit belongs
// to the orb, so 52 against 60 with orb 8 is found and 51.99 is not.
INSTANTIATE_TEST_SUITE_P(Cases, AspectPairTest,
                         ::testing::Values(
                             // Matched through 360 - 120: Separation 120, Deviation 0.
                             PairCase{"TrineThroughTheOtherBranch", 10, 250, 120, 8, true, 120, 0, 100},
                             // 185 apart stays 185 (folded only above 190).
                             PairCase{"OppositionNotFolded", 0, 185, 180, 8, true, 185, 5, 37.5f},
                             // Matched through 360 - 165 = 195: 5.5 from it, never a negative exactness.
                             PairCase{"WideAngleMeasuredOnItsBranch", 0, 189.5, 165, 6, true, 189.5f, 5.5f,
                                      100 - 5.5f / 6 * 100},
                             PairCase{"OrbZeroExact", 30, 90, 60, 0, true, 60, 0, 0},
                             PairCase{"OrbZeroInexact", 30, 90.01, 60, 0, false, 0, 0, 0},
                             PairCase{"OrbLimitIncluded", 0, 52, 60, 8, true, 52, 8, 0},
                             PairCase{"BeyondTheOrb", 0, 51.99, 60, 8, false, 0, 0, 0},
                             // 352 apart: matched through 360 - 0, folded to 8.
                             PairCase{"ConjunctionAcrossAries", 355, 3, 0, 8, true, 8, 8, 0},
                             PairCase{"ConjunctionAcrossAriesBeyondTheOrb", 355, 5, 0, 8, false, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AspectPair, OverlappingDefinitionsKeepTheFirstInListOrder)
{
    // A distance of 47 lies within 5 of both 45 and 50, so both definitions match and only their
    // order in the list can decide.
    TDataRadix chart;
    SetPositions(chart, {0, 47});
    const auto fortyFive = MakeDefinition(45, 5, 5, 5);
    const auto fifty = MakeDefinition(50, 5, 5, 5);

    auto list = WithinWheel(RulesShowing({fortyFive, fifty}, {0, 1}), chart);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Definition, 0);
    EXPECT_NEAR(list[0].Deviation, 2, 1e-4);

    // With the order turned round 50 wins at deviation 3, although 45 would be closer at 2: the
    // first match counts, not the best one.
    list = WithinWheel(RulesShowing({fifty, fortyFive}, {0, 1}), chart);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Definition, 0);
    EXPECT_NEAR(list[0].Deviation, 3, 1e-4);

    // Between wheels too: one entry per ordered pair.
    TDataRadix other;
    // The longitudes are exchanged, so Sun with Sun and Moon with Moon are 47 apart while the
    // mixed pairs are 0 apart and match nothing. That leaves two entries.
    SetPositions(other, {47, 0});
    std::vector<TAspecto> between;
    CalcAspects(RulesShowing({fortyFive, fifty}, {0, 1}), false, u'n', 0, chart.Cusps, other.Cusps,
                chart.Display, other.Display, between, 0, kOrbTypeFirst, 1);
    ASSERT_EQ(between.size(), 2u);
    for (const TAspecto& a : between)
        EXPECT_EQ(a.Definition, 0);
}

TEST(AspectPair, InactiveDefinitionsAreSkipped)
{
    TDataRadix chart;
    SetPositions(chart, {0, 90});
    // The last argument switches the definition off. The pair is exactly 90 apart, so an active
    // square would have been found.
    auto square = MakeDefinition(90, 5, 5, 5, false);
    EXPECT_TRUE(WithinWheel(RulesShowing({MakeDefinition(0, 8, 8, 8), square}, {0, 1}), chart).empty());
}

// ---------------------------------------------------------------------------
// Keys, groups and the pair order

TEST(AspectKeys, WithinOneWheelEachPairOnceInTheFirstOrderFound)
{
    // Sun 5, Moon 5.5, Mercury 95; cusp I at 0 and cusp IV at 90 shown. The
    // conjunction takes orb 8 between points and against cusp I (I and X
    // take the points' orb), 6 against cusp IV and between cusps.
    TDataRadix chart;
    // The distances are chosen near the limits: the Moon is 84.5 from cusp IV, 5.5 off a square,
    // which fits the cusp orb of 6 but would miss the 4 of Orbe2.
    SetPositions(chart, {5, 5.5, 95}, {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330});
    const auto rules =
        RulesShowing({MakeDefinition(0, 8, 6, 4), MakeDefinition(90, 8, 6, 4)}, {0, 1, 2}, {0, 3});
    std::vector<TAspecto> list;
    CalcAspects(rules, true, u'n', 2, chart.Cusps, chart.Cusps, chart.Display, chart.Display, list, 0,
                kOrbTypeFirst, 2);
    // Counting by key shows a pair that is listed twice, which a plain set of keys would hide.
    std::map<QString, int> keys;
    for (const TAspecto& a : list) {
        ++keys[a.Key];
        EXPECT_EQ(a.WheelA, 2);
        EXPECT_EQ(a.WheelB, 2);
    }
    const std::map<QString, int> expected = {
        {QStringLiteral("2p002p01"), 1},
        {QStringLiteral("2p002p02"), 1},
        {QStringLiteral("2p012p02"), 1},
        {QStringLiteral("2p002c00"), 1},
        {QStringLiteral("2p002c03"), 1},
        {QStringLiteral("2p012c00"), 1},
        {QStringLiteral("2p012c03"), 1},
        {QStringLiteral("2p022c00"), 1},
        {QStringLiteral("2p022c03"), 1},
        // Each shown cusp meets itself; I-IV once, in the order c00-c03.
        {QStringLiteral("2c002c00"), 1},
        {QStringLiteral("2c002c03"), 1},
        {QStringLiteral("2c032c03"), 1},
    };
    EXPECT_EQ(keys, expected);
}

TEST(AspectKeys, BetweenWheelsNameWheelCodesAndSwapInBlocksThreeAndFour)
{
    // Wheel 1 (searched): Moon 0, Mars 120, cusps I 240 and II 50.
    // Wheel 0: Moon 240.5, Mars 0.5, cusps I 120 and II 50.4.
    TDataRadix wheel1;
    TDataRadix wheel0;
    // The positions give one match for each of the four groups: 0 with 0.5, 120 with 120, 240.5
    // with 240 and 50.4 with 50, all within the orb of 1.
    SetPositions(wheel1, {0, 0, 0, 0, 120}, {240, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    SetPositions(wheel0, {0, 240.5, 0, 0, 0.5}, {120, 50.4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const auto rules = RulesShowing({MakeDefinition(0, 1, 1, 1)}, {1, 4}, {0, 1});
    std::vector<TAspecto> list;
    // The final 1 numbers the wheel whose arrays come first in each pair of arguments, and the 0
    // after u'n' numbers the other wheel.
    CalcAspects(rules, false, u'n', 0, wheel1.Cusps, wheel0.Cusps, wheel1.Display, wheel0.Display, list, 0,
                kOrbTypeFirst, 1);
    std::map<QString, std::tuple<int, int, int, int, int>> got; // group, wheels, First, Second
    for (const TAspecto& a : list)
        got[a.Key] = {a.Group, a.WheelA, a.WheelB, a.First, a.Second};
    // In the point-to-point group the key starts with the searched wheel, but First is the other
    // wheel's point: 1p010p04 has First 4 and Second 1. In the last two groups the other wheel
    // leads in the key as well, so WheelA is 0 there.
    const std::map<QString, std::tuple<int, int, int, int, int>> expected = {
        {QStringLiteral("1p010p04"), {kGroupPointPoint, 1, 0, 4, 1}},
        {QStringLiteral("1p040c00"), {kGroupPointCusp, 1, 0, 4, 0}}, // wheel 1's Mars on wheel 0's ascendant
        {QStringLiteral("0p011c00"), {kGroupOtherPointCusp, 0, 1, 1, 0}},
        {QStringLiteral("0c011c01"), {kGroupCuspCusp, 0, 1, 1, 1}},
    };
    EXPECT_EQ(got, expected);
}

TEST(AspectKeys, FindAspectByKeyMatchesReversedPairsOnlyWithinOneWheel)
{
    std::vector<TAspecto> list(2);
    list[0].Key = QStringLiteral("0p010p02");
    list[0].Group = 0;
    list[1].Key = QStringLiteral("0c030c03");
    list[1].Group = 3;
    const auto p01 = QStringLiteral("p01");
    const auto p02 = QStringLiteral("p02");
    const auto c03 = QStringLiteral("c03");
    // The result is the index in the list, or -1. The entry is stored as 0p010p02 and asked for
    // the other way round; the two element codes passed along allow the reversed comparison.
    EXPECT_EQ(FindAspectByKey(true, QStringLiteral("0p020p01"), p02, list, 0, p01), 0);
    // A reversed key still has to agree in group and wheel digit: here the group differs, and in
    // the next line the first wheel digit does.
    EXPECT_EQ(FindAspectByKey(true, QStringLiteral("0p020p01"), p02, list, 1, p01), -1);
    EXPECT_EQ(FindAspectByKey(true, QStringLiteral("1p020p01"), p02, list, 0, p01), -1);
    EXPECT_EQ(FindAspectByKey(false, QStringLiteral("0p020p01"), p02, list, 0, p01), -1);
    EXPECT_EQ(FindAspectByKey(false, QStringLiteral("0p010p02"), p01, list, 0, p02), 0);
    // An element with itself is never found within one wheel.
    EXPECT_EQ(FindAspectByKey(true, QStringLiteral("0c030c03"), c03, list, 3, c03), -1);
    // Between wheels the same key is found at index 1, so the refusal above belongs to the
    // one-wheel search alone.
    EXPECT_EQ(FindAspectByKey(false, QStringLiteral("0c030c03"), c03, list, 3, c03), 1);
}

TEST(AspectKeys, DrawnAspectsAreSortedBySeparation)
{
    TDataRadix chart;
    // The distances are 59.5 for Moon-Mercury, 61 for Sun-Moon, 61.5 for Mercury-Venus, then
    // 120.5, 121 and 182. Sorting by key would put Sun-Moon first, so the two orders can be told
    // apart.
    SetPositions(chart, {0, 61, 120.5, 182});
    const auto list = WithinWheel(RulesShowing(UsualDefinitions(), {0, 1, 2, 3}), chart, kOrbTypeSecond);
    QStringList keys;
    for (const TAspecto& a : list)
        keys << a.Key;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("0p010p02"), QStringLiteral("0p000p01"),
                                 QStringLiteral("0p020p03"), QStringLiteral("0p000p02"),
                                 QStringLiteral("0p010p03"), QStringLiteral("0p000p03")}));
}

// ---------------------------------------------------------------------------
// Completeness against a count written out pair by pair

// The orb of a pair as the orb types define it.
float OrbFor(const TInfoAspecto& d, const ChartRules& rules, int orbType, int fixedOrb, bool cuspA,
             bool cuspB, int cuspIndex)
{
    if (orbType == kOrbTypeSecond)
        return d.Orbe2;
    // The index is clamped here as the search must do it: -2 reads orb 0 and 10 reads orb 7.
    if (orbType == kOrbTypeFixed)
        return rules.OrbesFix[std::clamp(fixedOrb, 0, 7)];
    if (!cuspA && !cuspB)
        return d.Orbe1A;
    if (cuspA && cuspB)
        return d.Orbe1B;
    return rules.Casa110isItems && (cuspIndex == 0 || cuspIndex == 9) ? d.Orbe1A : d.Orbe1B;
}

// The angle between two longitudes measured either way round lies within
// orb of the definition's angle.
bool InAspect(double a, double b, const TInfoAspecto& d, float orb)
{
    // The plain difference can exceed 180, so its complement is tried too: 10 and 250 are 240
    // apart, which misses a trine, but 360 - 240 = 120 meets it.
    const double apart = std::fabs(a - b);
    return std::fabs(apart - d.AspectoValue) <= orb || std::fabs((360 - apart) - d.AspectoValue) <= orb;
}

// An element: a point (index) or a cusp (index + 100).
using Element = int;
using PairId = std::tuple<int, Element, Element>; // group, then the two elements

// A pair normally carries one definition index, the first that matches. A cusp meeting itself
// within one wheel carries each matching definition, which is why the value is a vector.
struct Expected {
    std::map<PairId, std::vector<int>> defs; // the definitions listed for each pair
};

// Works out the expected pairs without CalcAspects, in four blocks that follow the groups 0 to 3.
// Chart a is the searched wheel and b the other; within one wheel the caller passes the same chart
// twice. Pairs without a match get no entry, so the maps can be compared directly.
Expected Count(const ChartRules& rules, const TDataRadix& a, const TDataRadix& b, bool sameWheel, int orbType,
               int fixedOrb)
{
    Expected e;
    // With all false the search stops at the first matching definition, the rule that CalcAspects
    // follows for overlapping orbs.
    const auto firstMatch = [&](double x, double y, bool cx, bool cy, int cusp, bool all) {
        std::vector<int> found;
        for (int d = 0; d < static_cast<int>(rules.Definitions.size()); ++d) {
            const TInfoAspecto& def = rules.Definitions[d];
            if (def.IsActive && InAspect(x, y, def, OrbFor(def, rules, orbType, fixedOrb, cx, cy, cusp))) {
                found.push_back(d);
                if (!all)
                    break;
            }
        }
        return found;
    };
    const auto add = [&](int group, Element x, Element y, std::vector<int> defs) {
        if (defs.empty())
            return;
        if (sameWheel && x > y) // one order of a pair within one wheel
            std::swap(x, y);
        // Assigned, not appended: within one wheel the loops reach a pair from both sides, and the
        // second visit must not double its definitions.
        e.defs[{group, x, y}] = defs;
    };
    for (int i = 0; i < kPointCount; ++i) {
        if (!rules.ItemsShown[i])
            continue;
        for (int j = 0; j < kPointCount; ++j) {
            // A point is skipped against itself only within one wheel; between wheels the Sun of
            // one may meet the Sun of the other.
            if (!rules.ItemsShown[j] || (sameWheel && i == j))
                continue;
            add(0, i, j, firstMatch(a.Display[i].Position, b.Display[j].Position, false, false, -1, false));
        }
        for (int c = 0; c < kCuspCount; ++c) {
            if (rules.CuspsShown[c])
                add(1, i, 100 + c,
                    firstMatch(a.Display[i].Position, b.Cusps[c].Value, false, true, c, false));
        }
    }
    // Within one wheel both charts are the same, so the block above has already covered each point
    // with each cusp.
    if (!sameWheel) {
        for (int j = 0; j < kPointCount; ++j) {
            for (int c = 0; c < kCuspCount; ++c) {
                if (rules.ItemsShown[j] && rules.CuspsShown[c])
                    add(2, j, 100 + c,
                        firstMatch(b.Display[j].Position, a.Cusps[c].Value, false, true, c, false));
            }
        }
    }
    // c1 runs over b's cusps and c2 over a's, because group 3 names the other wheel's cusp first.
    // Exchanging them would give different pairs between wheels.
    for (int c1 = 0; c1 < kCuspCount; ++c1) {
        for (int c2 = 0; c2 < kCuspCount; ++c2) {
            if (!rules.CuspsShown[c1] || !rules.CuspsShown[c2])
                continue;
            // Within one wheel a cusp meets itself under every matching definition.
            const bool self = sameWheel && c1 == c2;
            add(3, 100 + c1, 100 + c2,
                firstMatch(b.Cusps[c1].Value, a.Cusps[c2].Value, true, true, -1, self));
        }
    }
    return e;
}

// Brings a real list into the form that Count returns: cusps are raised by 100 and the elements
// are put in the same order.
Expected Listed(const std::vector<TAspecto>& list, bool sameWheel)
{
    Expected e;
    for (const TAspecto& a : list) {
        Element x = a.First;
        Element y = a.Second;
        switch (a.Group) {
        case 0: // First is B's point, Second A's point
            std::swap(x, y);
            break;
        case 1:
        case 2: y += 100; break;
        default:
            x += 100;
            y += 100;
            break;
        }
        if (sameWheel && x > y)
            std::swap(x, y);
        // Appended here, so a pair listed twice ends with two definitions and no longer equals the
        // expected single one.
        e.defs[{a.Group, x, y}].push_back(a.Definition);
    }
    return e;
}

TEST(AspectCompleteness, EveryPairWithinOrbIsFoundOnceAndNothingElse)
{
    // The fixed seed repeats the same charts on each run, so a failing chart number can be
    // examined again. The distributions may yield other values with another standard library.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> orbTypes(0, 2);
    // The range goes past 0 to 7 at both ends, so the clamping of the index is tested along with
    // the search.
    std::uniform_int_distribution<int> fixedOrbs(-2, 10);
    std::bernoulli_distribution mostly(0.85);
    std::uniform_real_distribution<float> fixedOrbValue(0, 12);
    int checkedPairs = 0;
    for (int n = 0; n < 300; ++n) {
        ChartRules rules;
        rules.Definitions = UsualDefinitions();
        rules.Casa110isItems = n % 2 == 0;
        for (float& orb : rules.OrbesFix)
            orb = fixedOrbValue(random);
        for (bool& shown : rules.ItemsShown)
            shown = mostly(random);
        for (bool& shown : rules.CuspsShown)
            shown = mostly(random);
        TDataRadix a;
        TDataRadix b;
        FillRandomChart(a, random);
        FillRandomChart(b, random);
        const int orbType = orbTypes(random);
        const int fixedOrb = fixedOrbs(random);

        std::vector<TAspecto> within;
        CalcAspects(rules, true, u'n', 1, a.Cusps, a.Cusps, a.Display, a.Display, within, fixedOrb, orbType,
                    1);
        const Expected wantWithin = Count(rules, a, a, true, orbType, fixedOrb);
        EXPECT_EQ(Listed(within, true).defs, wantWithin.defs) << "chart " << n;

        // Two copies of one wheel take the duplicate test through the list
        // (FindAspectByKey) instead of the pair order: the same list.
        const auto display = a.Display;
        const auto cusps = a.Cusps;
        std::vector<TAspecto> throughKeys;
        CalcAspects(rules, true, u'n', 1, a.Cusps, cusps, a.Display, display, throughKeys, fixedOrb, orbType,
                    1);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the length
        // of the first.
        ASSERT_EQ(throughKeys.size(), within.size()) << "chart " << n;
        for (std::size_t i = 0; i < within.size(); ++i) {
            EXPECT_EQ(throughKeys[i].Key, within[i].Key);
            EXPECT_EQ(throughKeys[i].Definition, within[i].Definition);
        }

        std::vector<TAspecto> between;
        CalcAspects(rules, false, u'n', 0, a.Cusps, b.Cusps, a.Display, b.Display, between, fixedOrb, orbType,
                    1);
        const Expected wantBetween = Count(rules, a, b, false, orbType, fixedOrb);
        EXPECT_EQ(Listed(between, false).defs, wantBetween.defs) << "chart " << n;
        checkedPairs += static_cast<int>(wantWithin.defs.size() + wantBetween.defs.size());

        for (const auto* list : {&within, &between}) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const TAspecto& x = (*list)[i];
                EXPECT_GE(x.Deviation, 0);
                // Deviation and Orb are rounded values, so a match at the very edge needs a small
                // tolerance.
                EXPECT_LE(x.Deviation, x.Orb + 1e-3);
                // Distances are folded only above 190, so values between 180 and 190 are
                // legitimate here.
                EXPECT_LE(x.Separation, 190);
                if (i > 0) {
                    EXPECT_LE((*list)[i - 1].Separation, x.Separation);
                }
            }
        }
    }
    EXPECT_GT(checkedPairs, 3000); // the charts did produce aspects to compare
}

TEST(AspectCompleteness, NoDefinitionsGiveNoAspects)
{
    std::mt19937 random(7);
    std::vector<std::unique_ptr<TDataRadix>> charts;
    for (int k = 0; k < 4; ++k) {
        charts.push_back(std::make_unique<TDataRadix>());
        FillRandomChart(*charts.back(), random);
        // Leftover entries must disappear even though the new search finds nothing to put in their
        // place.
        charts.back()->Aspects.resize(3); // left from an earlier pass
    }
    // One chart takes the route between wheels, so clearing is checked on both routes.
    charts[2]->AspBetween = true;
    ChartRules rules; // no definitions, everything shown
    // With 0 the cross aspects would be empty anyway; switched on, they are empty because there
    // are no definitions.
    rules.IsAspEclipAsc = 1;
    CalcAspectsAllWheels(rules, charts, kOrbModeTemplate, 0);
    for (const auto& chart : charts)
        EXPECT_TRUE(chart->Aspects.empty());
    CalcModelAspects(rules, *charts[0]);
    CalcCrossAspects(rules, *charts[0]);
    EXPECT_TRUE(charts[0]->ModelAspects.empty());
    EXPECT_TRUE(charts[0]->CrossAspects.empty());
}

// ---------------------------------------------------------------------------
// Orb choice of a wheel

struct OrbChoiceCase {
    const char* name;
    int orbMode;
    bool aspBetween;
    int orbType;
    // An index into OrbesFix, not a value in degrees.
    int fixedOrb;
    float orb; // the orb of the Sun-Moon conjunction found
};

class WheelOrbChoiceTest : public ::testing::TestWithParam<OrbChoiceCase> {};

TEST_P(WheelOrbChoiceTest, TakesTheOrbOfTheModeOrTheWheel)
{
    const OrbChoiceCase& c = GetParam();
    auto rules = RulesShowing({MakeDefinition(0, 9, 8, 7)}, {0, 1});
    // Index i holds i + 1 degrees, so the orb found tells which index was used: the fixed mode's 5
    // gives 6, 40 is clamped to 7 and gives 8, and -3 is clamped to 0 and gives 1.
    for (int i = 0; i < kFixedOrbCount; ++i)
        rules.OrbesFix[i] = 1.0f + i;
    TDataRadix chart0;
    TDataRadix chart1;
    SetPositions(chart0, {100, 100.5});
    SetPositions(chart1, {100.5, 100});
    chart1.AspBetween = c.aspBetween;
    // Both orb types start at -1 and only the one belonging to the case is filled below, so the
    // within and between fields are not filled alike.
    chart1.OrbTypeWithin = chart1.OrbTypeBetween = -1;
    (c.aspBetween ? chart1.OrbTypeBetween : chart1.OrbTypeWithin) = c.orbType;
    (c.aspBetween ? chart1.FixedOrbBetween : chart1.FixedOrbWithin) = c.fixedOrb;
    // The 5 is the index for the fixed mode; in template mode the wheel's own settings decide and
    // it has no effect.
    CalcWheelAspects(rules, chart0, chart1, 1, c.orbMode, 5);
    ASSERT_FALSE(chart1.Aspects.empty());
    EXPECT_FLOAT_EQ(chart1.Aspects[0].Orb, c.orb);
    EXPECT_EQ(chart1.Aspects[0].Key.left(1), QStringLiteral("1"));
    // Between the wheels all four combinations of Sun and Moon are at most 0.5 apart, while a
    // single wheel has just the one pair.
    EXPECT_EQ(chart1.Aspects.size(), c.aspBetween ? 4u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelOrbChoiceTest,
    ::testing::Values(OrbChoiceCase{"FixedModeWins", kOrbModeFixed, false, kOrbTypeFirst, 0, 6},
                      OrbChoiceCase{"WithinFirstOrbs", kOrbModeTemplate, false, kOrbTypeFirst, 0, 9},
                      OrbChoiceCase{"WithinSecondOrb", kOrbModeTemplate, false, kOrbTypeSecond, 0, 7},
                      OrbChoiceCase{"WithinFixed", kOrbModeTemplate, false, kOrbTypeFixed, 2, 3},
                      OrbChoiceCase{"FixedIndexClamped", kOrbModeTemplate, false, kOrbTypeFixed, 40, 8},
                      OrbChoiceCase{"NegativeIndexClamped", kOrbModeTemplate, false, kOrbTypeFixed, -3, 1},
                      OrbChoiceCase{"BetweenSecondOrb", kOrbModeTemplate, true, kOrbTypeSecond, 0, 7},
                      OrbChoiceCase{"BetweenFixed", kOrbModeTemplate, true, kOrbTypeFixed, 4, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AllWheels, FirstWheelWithinItselfThenTheOthersAgainstTheirChoice)
{
    auto rules = RulesShowing({MakeDefinition(0, 2, 2, 2), MakeDefinition(90, 2, 2, 2)}, {0, 1});
    std::vector<std::unique_ptr<TDataRadix>> charts;
    const std::vector<std::vector<double>> positions = {{0, 90}, {0, 180}, {90, 270}, {180, 181}};
    for (const auto& p : positions) {
        charts.push_back(std::make_unique<TDataRadix>());
        SetPositions(*charts.back(), p);
    }
    charts[1]->AspBetween = true; // against wheel 0
    CalcAspectsAllWheels(rules, charts, kOrbModeTemplate, 0);
    const auto keys = [](const TDataRadix& c) {
        QStringList k;
        for (const TAspecto& a : c.Aspects)
            k << a.Key;
        // Sorted here so that the comparison does not depend on how entries of equal separation
        // are ordered.
        k.sort();
        return k;
    };
    EXPECT_EQ(keys(*charts[0]), QStringList{QStringLiteral("0p000p01")});
    EXPECT_EQ(keys(*charts[1]), (QStringList{QStringLiteral("1p000p00"), QStringLiteral("1p000p01"),
                                             QStringLiteral("1p010p01")}));
    // Wheel 2 has its points 180 apart, which neither definition matches. Against wheel 0 it would
    // have found squares, so the empty list shows that it was searched within itself.
    EXPECT_TRUE(keys(*charts[2]).isEmpty());
    EXPECT_EQ(keys(*charts[3]), QStringList{QStringLiteral("3p003p01")});
}

// ---------------------------------------------------------------------------
// The two models and the cross aspects

// Ecliptic and mundane positions of the Sun, Moon and Mars; the other points
// are not shown, no cusp is.
class ModelAspectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rules = RulesShowing(UsualDefinitions(), {0, 1, 4});
        ShowDignityMatrix(kDignityModern, rules.MatDig);
        rules.IsAspEclipAsc = 1;
        SetEqualCusps(chart.OwnCusps, 0);
        SetEqualCusps(chart.Divisions, 0);
        fill.FillEcliptic = [](TDataRadix& c) { SetPositions(c, {10, 130, 0, 0, 205}); };
        // The lambda captures the fixture, so mundaneMoon is read when CalcModelAspects runs the
        // filler. A test can still change it after SetUp, but must do so before that call.
        fill.FillMundane = [this](TDataRadix& c) { SetPositions(c, {12, mundaneMoon, 0, 0, 80}); };
    }

    QStringList keys(const std::vector<TAspecto>& list) const
    {
        // Left unsorted, unlike the helper for all wheels, because the order of the list is part
        // of what these tests check.
        QStringList k;
        for (const TAspecto& a : list)
            k << a.Key;
        return k;
    }

    ChartRules rules;
    TDataRadix chart;
    DisplayFillers fill;
    // At 140 the mundane Sun and Moon are 140 - 12 = 128 apart, 8 off a trine and beyond its Orbe2
    // of 4, so the ecliptic trine has no mundane twin by default.
    double mundaneMoon = 140;
};

TEST_F(ModelAspectsTest, ModelsAreCopiesOfTheDisplayWithTheirAspectsSortedByKey)
{
    CalcModelAspects(rules, chart, fill);
    // Keys begin with e for the ecliptic model and a for the mundane one, so sorting by key puts
    // the mundane entries first.
    ASSERT_EQ(chart.EclipticModel.size(), 33u);
    EXPECT_EQ(chart.EclipticModel[1].Position, 130);
    EXPECT_EQ(chart.EclipticModel[1].Sign, 4);
    EXPECT_EQ(chart.MundaneModel[1].Position, 140);
    EXPECT_EQ(chart.Display[1].Position, 140); // left in mundane positions
    // The ecliptic trine Sun-Moon (orb type 0) and the mundane sextile
    // Moon-Mars (orb type 1).
    EXPECT_EQ(keys(chart.ModelAspects),
              (QStringList{QStringLiteral("ap01ap04"), QStringLiteral("ep00ep01")}));
    // Rulership of both models: the Sun in Aries has Mars as dispositor.
    EXPECT_EQ(chart.EclipticModel[0].Dispositors, QStringLiteral("04"));
    // Houses count from 1 while signs count from 0: with cusps every 30 degrees from 0, longitude
    // 130 is sign 4 but house 5.
    EXPECT_EQ(chart.EclipticModel[1].House, 5);
    EXPECT_EQ(chart.MundaneModel[4].House, 3);
    // The fifth cusp stands at 120, the start of Leo, and the Sun rules Leo, so house 5 is the one
    // it rules.
    EXPECT_EQ(chart.RulesEcliptic[0], QStringList{QStringLiteral("5")});
}

TEST_F(ModelAspectsTest, CrossAspectsJoinTheModelsThroughTheRulers)
{
    // Must come first: the cross aspects are built from the models, rulers and aspects that this
    // call leaves in the chart.
    CalcModelAspects(rules, chart, fill);
    CalcCrossAspects(rules, chart);
    // "ep00ep01" (First Moon, Second Sun) has no mundane twin. The Moon's
    // ruler in Leo, the Sun (mundane 12), lies on the arc 12-140 and meets
    // the Sun itself; the Sun's ruler in Aries, Mars (mundane 80), meets the
    // Moon (140) in a sextile. The orb is the trine's Orbe2, 4.
    ASSERT_EQ(keys(chart.CrossAspects),
              (QStringList{QStringLiteral("p00p01[2]*p00p00[0]"), QStringLiteral("p00p01[2]*p04p01[4]")}));
    // The number in the last brackets of the key is the definition index, here 4, and matches the
    // Definition field. The distance is 140 - 80 = 60, an exact sextile.
    const TAspecto& sextile = chart.CrossAspects[1];
    EXPECT_EQ(sextile.First, 4);
    EXPECT_EQ(sextile.Second, 1);
    EXPECT_EQ(sextile.Definition, 4);
    EXPECT_FLOAT_EQ(sextile.Orb, 4);
    EXPECT_FLOAT_EQ(sextile.Separation, 60);
    EXPECT_FLOAT_EQ(sextile.Exactness, 100);

    // The list still holds the two entries from before, so with the switch off the call has to
    // empty it and not merely return.
    rules.IsAspEclipAsc = 0;
    CalcCrossAspects(rules, chart);
    EXPECT_TRUE(chart.CrossAspects.empty());
}

TEST_F(ModelAspectsTest, AnAspectWithAMundaneTwinHasNoCrossAspects)
{
    mundaneMoon = 132; // Sun-Moon 120 in the mundane model too
    CalcModelAspects(rules, chart, fill);
    // Makes sure that the mundane twin exists; otherwise the empty list below could have another
    // cause.
    ASSERT_TRUE(keys(chart.ModelAspects).contains(QStringLiteral("ap00ap01")));
    CalcCrossAspects(rules, chart);
    EXPECT_TRUE(chart.CrossAspects.empty());
}

// ---------------------------------------------------------------------------
// Midpoints

struct MidpointCase {
    double a;
    double b;
    double mid;
};

class MidpointTest : public ::testing::TestWithParam<MidpointCase> {};

TEST_P(MidpointTest, AlongTheShorterArc)
{
    EXPECT_NEAR(MidpointOf(GetParam().a, GetParam().b), GetParam().mid, 1e-12);
    // The order of the two positions must not matter, not even for an exact opposition.
    EXPECT_NEAR(MidpointOf(GetParam().b, GetParam().a), GetParam().mid, 1e-12);
}

// For 300 and 100 the shorter arc is 160 and passes through 0, so the midpoint is 300 + 80 = 380,
// that is 20. For the opposition 100 and 280 both arcs are equal and 190 is expected, not 10. The
// position 0.0005 with itself is expected as 0.00001.
INSTANTIATE_TEST_SUITE_P(Cases, MidpointTest,
                         ::testing::Values(MidpointCase{350, 10, 0}, MidpointCase{0.0005, 0.0005, 0.00001},
                                           MidpointCase{10, 50, 30}, MidpointCase{300, 100, 20},
                                           MidpointCase{100, 280, 190}, MidpointCase{340, 350, 345}));

TEST(MidpointChart, ReplacesTheFirstChartWithMidpointsAndRebuildsItsRulership)
{
    ChartRules rules;
    ShowDignityMatrix(kDignityModern, rules.MatDig);
    TDataRadix chart0;
    TDataRadix chart1;
    chart0.Name = QStringLiteral("Ana");
    chart1.Name = QStringLiteral("Luis");
    SetPositions(chart0, {350, 100}, {10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 340});
    SetPositions(chart1, {10, 120}, {350, 50, 80, 100, 150, 150, 0, 0, 0, 0, 0, 0});
    // The first chart is overwritten in place, so its old name survives only in the event name,
    // joined to the second by a slash.
    CalcMidpointChart(rules, chart0, chart1);
    EXPECT_EQ(chart0.Name, QStringLiteral("Punto Medio"));
    EXPECT_EQ(chart0.Event.Nombre, QStringLiteral("Ana/Luis"));
    EXPECT_NEAR(chart0.Display[0].Position, 0, 1e-12);
    EXPECT_NEAR(chart0.Display[1].DrawPos, 110, 1e-12);
    EXPECT_EQ(chart0.Display[1].Sign, 3);
    const std::vector<double> cusps = {0, 45, 75, 100, 140, 155, 180, 225, 255, 280, 320, 335};
    for (int c = 0; c < kCuspCount; ++c) {
        EXPECT_NEAR(chart0.Cusps[c].Value, cusps[c], 1e-9) << c;
        EXPECT_EQ(chart0.Cusps[c].Sign, SignOfLongitude(cusps[c])) << c;
    }
    // The Moon at 110 lies between the new cusps IV at 100 and V at 140, so its house follows the
    // midpoint cusps and not those of either source chart.
    EXPECT_EQ(chart0.Display[1].House, 4);
    EXPECT_EQ(chart0.Display[1].Dispositors, QStringLiteral("01")); // Cancer: the Moon
}

} // namespace
