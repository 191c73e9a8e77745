// The condition variables read from a chart of the model: signs and houses
// of the shown points, the cusp signs, and the houses whose cusp signs a
// point rules (traditional rulers).
#include "reports/Report_ChartBinding.h"

#include <gtest/gtest.h>

namespace {

struct ConditionCase {
    const char* condition;
    bool holds;
};

class ConditionChartTest : public ::testing::TestWithParam<ConditionCase> {
protected:
    static void SetUpTestSuite()
    {
        // The Sun in Capricorn in house 10, the Moon in Scorpio in house 8
        // (but not computed), Mars in Aries in house 1, Uranus hidden.
        chart = std::make_unique<TDataRadix>();
        for (auto& d : chart->Display) {
            d.Sign = 5;
            d.House = 6;
        }
        chart->Display[0].Sign = 9;
        chart->Display[0].House = 10;
        chart->Display[1].Sign = 7;
        chart->Display[1].House = 8;
        chart->Display[4].Sign = 0;
        chart->Display[4].House = 1;
        chart->Points[1].Computed = false;
        // Cusps I-XII in Aries .. Sagittarius, Capricorn twice, Pisces:
        // Aquarius is intercepted.
        const int signs[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 11};
        for (int c = 0; c < 12; ++c)
            chart->Cusps[c].Sign = signs[c];

        setup = std::make_unique<TParametrosCfgRdx>(); // points 0-6 shown
        ShowDignityMatrix(kDignityTraditional, matrix);
        BindChartToConditions(TRadixConditionChart(*chart, *setup, matrix));
    }
    static void TearDownTestSuite()
    {
        chart.reset();
        setup.reset();
    }
    static inline std::unique_ptr<TDataRadix> chart;
    static inline std::unique_ptr<TParametrosCfgRdx> setup;
    static inline TMatDig matrix{};
};

TEST_P(ConditionChartTest, AnswersAsWorkedOutByHand)
{
    const auto outcome = ConditionParser().Evaluate(QString::fromUtf8(GetParam().condition));
    EXPECT_FALSE(outcome.Failed) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.Holds, GetParam().holds) << GetParam().condition;
}

// Traditional rulers: Saturn rules Capricorn (cusps X and XI) and Aquarius
// (on no cusp); Mars Aries (I) and Scorpio (VIII); Jupiter Sagittarius (IX)
// and Pisces (XII); the Sun Leo (V) only; Uranus nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ConditionChartTest,
    ::testing::Values(ConditionCase{"Sol = Cap", true}, ConditionCase{"Sol = Acu", false},
                      ConditionCase{"oSol = 10 y Mar = Ari", true},
                      ConditionCase{"oMar = 1 o oMar = 2", true},
                      ConditionCase{"Lun = Esc", false},      // not computed: hidden
                      ConditionCase{"oLun = -1", true},
                      ConditionCase{"Ura = -1", true},        // not shown
                      ConditionCase{"r1Sat = 10 y r2Sat = 11", true},
                      ConditionCase{"r1Mar = 1 y r2Mar = 8", true},
                      ConditionCase{"r1Jup = 9 y r2Jup = 12", true},
                      ConditionCase{"r1Sol = 5 y r2Sol = -1", true},
                      ConditionCase{"r1Ura = -1", true},
                      ConditionCase{"C10 = Cap y C11 = Cap ", true},
                      ConditionCase{"!(C12 = Pis )", false}));

} // namespace
