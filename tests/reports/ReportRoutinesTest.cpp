#include "reports/Report_Routines.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// --- Translation ------------------------------------------------------------

struct TranslationRow {
    const char* in;
    const char* out;
};

std::ostream& operator<<(std::ostream& os, const TranslationRow& r) { return os << '"' << r.in << '"'; }

class Translation : public ::testing::TestWithParam<TranslationRow> {};

TEST_P(Translation, FollowsTheReplacementOrder)
{
    EXPECT_EQ(TranslateCondition(QString::fromUtf8(GetParam().in)).toStdString(), GetParam().out);
}

// Blanks matter: "y" becomes " and ", "o" becomes " or " (through " XX "), "!"
// becomes " not ", and a cusp number is translated only before a blank.
INSTANTIATE_TEST_SUITE_P(
    AuthorSyntax, Translation,
    ::testing::Values(TranslationRow{"Sol = Ari", "ps0 = 0"},
                      TranslationRow{"oLun = 5 y Mar = Esc", "pn1 = 5  and  ps4 = 7"},
                      TranslationRow{"C1 = Leo ", "C0 = 4 "},
                      TranslationRow{"C1=Leo", "C1=4"}, // no blank: C1 stays, the cusp of house 2
                      TranslationRow{"Leo = C1", "4 = C1"},
                      TranslationRow{"C12 = Pis y C10 = Cap ", "C11 = 11  and  C9 = 9 "},
                      TranslationRow{"Sol = Ari o Sol = Tau", "ps0 = 0   or   ps0 = 1"},
                      TranslationRow{"!(Sol = Ari)", " not (ps0 = 0)"},
                      TranslationRow{"r1Sol = 5", "p1r0 = 5"},
                      TranslationRow{"r1NodS = 3", "p1r18 = 3"}, // not p1r10S
                      TranslationRow{"r2Ven = 7", "p2r3 = 7"}, TranslationRow{"oNodS = 12", "pn18 = 12"},
                      TranslationRow{"NodS = Ari", "ps18 = 0"},
                      TranslationRow{"Tie = Sag Y Rue = Vir", "ps19 = 8  and  ps20 = 5"},
                      TranslationRow{"rSol3 = 4", "p1r3 = 4"}, // first ruled house of point 3
                      TranslationRow{"rLun3 = 12", "p2r3 = 12"},
                      TranslationRow{"Sol >= Ari Y Sol <= Can", "ps0 >= 0  and  ps0 <= 3"},
                      TranslationRow{"vAri = 1", "vs1 = 1"}, TranslationRow{"pSol = iVes", "pp1 = ipp19"},
                      TranslationRow{"sSol = 1", "ips1 = 1"},
                      TranslationRow{"Lun = Fem O Sol = Mas", "ps1 = 0   or   ps0 = 1"},
                      TranslationRow{"Abs(Sol - Lun) > 2", "Abs(ps0 - ps1) > 2"},
                      TranslationRow{"Nod S = Ari", "ps10 S = 0"}, TranslationRow{"Sol = Aries", "ps0 = 0es"},
                      TranslationRow{"o", "  or  "} // the longest growth: six times
                      ));

// --- Evaluation on a chart set by hand ----------------------------------------

// Cusps (houses 1-12): Cancer, Leo, Leo, Virgo, Libra, Scorpio, Capricorn,
// Aquarius, Aquarius, Pisces, Aries, Taurus (Sagittarius and Gemini
// intercepted). Domiciles: Sun Leo; Moon Cancer; Mercury Gemini, Virgo;
// Venus Taurus, Libra; Mars Aries, Scorpio; Jupiter Sagittarius, Pisces;
// Saturn Capricorn, Aquarius.
class HandChart : public IConditionChart {
public:
    HandChart()
    {
        for (int i = 0; i < kPointCount; ++i) {
            sign[i] = i % 12;
            house[i] = 1 + i % 12;
            shown[i] = true;
        }
        sign[0] = 0;
        house[0] = 10; // Sun in Aries, house 10
        sign[1] = 3;
        house[1] = 1; // Moon in Cancer, house 1
        sign[4] = 7;
        house[4] = 5;     // Mars in Scorpio, house 5
        shown[5] = false; // Jupiter hidden
    }
    int displayIndex(int i) const override { return i; }
    int displaySign(int i) const override { return sign[i]; }
    int displayHouse(int i) const override { return house[i]; }
    bool pointShown(int i) const override { return shown[i]; }
    int cuspIndex(int c) const override { return c; }
    int cuspSign(int c) const override { return cusps[c]; }
    int dignityCode(int j, int s) const override
    {
        static const std::array<std::vector<int>, 7> domiciles = {
            {{4}, {3}, {2, 5}, {1, 6}, {0, 7}, {8, 11}, {9, 10}}};
        if (j >= 7)
            return 0;
        for (int d : domiciles[j])
            if (d == s)
                return 1;
        return 0;
    }

    std::array<int, kPointCount> sign{};
    std::array<int, kPointCount> house{};
    std::array<bool, kPointCount> shown{};
    std::array<int, kCuspCount> cusps = {3, 4, 4, 5, 6, 7, 9, 10, 10, 11, 0, 1};
};

TEST(ConditionBinding, FillsTheVariablesFromTheChart)
{
    ConditionEvaluator parser;
    parser.bindChart(HandChart());
    EXPECT_EQ(parser.sign(0), 0);
    EXPECT_EQ(parser.house(0), 10);
    EXPECT_EQ(parser.sign(5), -1); // hidden
    EXPECT_EQ(parser.house(5), -1);
    // Ruled houses, in cusp order: the first match, then the last further one.
    const int expected[][2] = {{2, 3}, {1, -1}, {4, -1}, {5, 12}, {6, 11}, {10, -1}, {7, 9}, {-1, -1}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(parser.firstRuledHouse(k), expected[k][0]) << k;
        EXPECT_EQ(parser.secondRuledHouse(k), expected[k][1]) << k;
    }
    EXPECT_EQ(parser.cuspSign(0), 3);
    EXPECT_EQ(parser.cuspSign(11), 1);
}

struct EvalRow {
    const char* condition;
    bool holds;
    bool failed;
};

std::ostream& operator<<(std::ostream& os, const EvalRow& r) { return os << '"' << r.condition << '"'; }

class Evaluation : public ::testing::TestWithParam<EvalRow> {};

TEST_P(Evaluation, OnTheHandChart)
{
    ConditionEvaluator parser;
    parser.bindChart(HandChart());
    const ConditionOutcome out = parser.evaluate(QString::fromUtf8(GetParam().condition));
    EXPECT_EQ(out.Failed, GetParam().failed) << out.Error.toStdString();
    EXPECT_EQ(out.Holds, GetParam().holds);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, Evaluation,
    ::testing::Values(
        EvalRow{"Sol = Ari", true, false}, EvalRow{"Sol = Tau", false, false},
        EvalRow{"Sol = Ari o Sol = Tau", true, false}, EvalRow{"Sol = Tau o Lun = Ari", false, false},
        EvalRow{"!(Sol = Ari)", false, false}, EvalRow{"oLun = 1 y Lun = Can", true, false},
        EvalRow{"oMar = 5 y Mar = Esc y oSol = 10", true, false},
        EvalRow{"Jup = Sag", false, false}, // hidden: ps5 is -1
        EvalRow{"Jup < Ari", true, false}, EvalRow{"r1Sol = 2 y r2Sol = 3", true, false},
        EvalRow{"r1Sat = 7 y r2Sat = 9", true, false}, // three cusps in its signs: first and last
        EvalRow{"r1Ura = 0 - 1 y r2Ura = 0 - 1", true, false},
        EvalRow{"rSol2 = 4", true, false}, // first ruled house of Mercury
        EvalRow{"C1 = Can y C2 = Leo ", true, false}, EvalRow{"C11 = Ari y C12 = Tau ", true, false},
        EvalRow{"C1=Leo", true, false}, // the cusp of house 2
        EvalRow{"Sol >= Ari Y Sol <= Can", true, false},
        EvalRow{"vAri = 1", false, true}, // unknown name: NaN compared
        EvalRow{"pSol = 1", false, true}, EvalRow{"Sol = Aries", false, true},
        EvalRow{"Sol", false, true}, // not boolean
        EvalRow{"", false, true}, EvalRow{"(Sol = Ari", false, true},
        EvalRow{"Sol := Tau", false, true}, // no assignment in conditions
        EvalRow{"Sol++ > 0", false, true}));

TEST(ConditionParser, AConditionCannotChangeTheVariables)
{
    ConditionEvaluator parser;
    parser.bindChart(HandChart());
    for (const char* text : {"Sol := Tau", "ps0 := 1", "Sol++ = 1", "--Sol = 0", "pi := 4"})
        parser.evaluate(QString::fromUtf8(text));
    EXPECT_EQ(parser.sign(0), 0);
    EXPECT_TRUE(parser.evaluate(QStringLiteral("Sol = Ari")).Holds);
    EXPECT_TRUE(parser.evaluate(QStringLiteral("--Sol = 0")).Holds); // two signs, not a decrement
}

TEST(ConditionParser, HiddenSunAndRebinding)
{
    ConditionEvaluator parser;
    HandChart chart;
    parser.bindChart(chart);
    const QString condition = QStringLiteral("Sol = Ari");
    EXPECT_TRUE(parser.evaluate(condition).Holds);
    chart.shown[0] = false;
    parser.bindChart(chart);
    const ConditionOutcome out = parser.evaluate(condition); // cached, reads the new values
    EXPECT_FALSE(out.Holds);
    EXPECT_FALSE(out.Failed);
    EXPECT_EQ(parser.parser().CompileCount(), 1);
}

TEST(ConditionParser, ProgramWideParserAndErrorMark)
{
    BindChartToConditions(HandChart());
    EXPECT_TRUE(ConditionParser().evaluate(QStringLiteral("oSol = 10")).Holds);
    EXPECT_EQ(&ConditionParser(), &ConditionParser());
    EXPECT_EQ(ConditionErrorMark(QStringLiteral("Amor 1")),
              QStringLiteral("[[q:Amor 1]]->[[ERROR EN SINTAXIS]]"));
}

} // namespace
