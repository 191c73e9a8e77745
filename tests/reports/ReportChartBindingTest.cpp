// The condition variables read from a chart of the model: signs and houses
// of the shown points, the cusp signs, and the houses whose cusp signs a
// point rules (traditional rulers).
#include "reports/Report_ChartBinding.h"

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Recompute.h"
#include "platform/DayCount.h"
#include "platform/Paths.h"

#include "tests/support/TestSupport.h"

#include <optional>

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
        BindChartToConditions(RadixConditionChart(*chart, *setup, matrix));
    }
    static void TearDownTestSuite()
    {
        chart.reset();
        setup.reset();
    }
    static inline std::unique_ptr<TDataRadix> chart;
    static inline std::unique_ptr<TParametrosCfgRdx> setup;
    static inline DignityMatrix matrix{};
};

TEST_P(ConditionChartTest, AnswersAsWorkedOutByHand)
{
    const auto outcome = ConditionParser().evaluate(QString::fromUtf8(GetParam().condition));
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
                      ConditionCase{"Lun = Esc", false}, // not computed: hidden
                      ConditionCase{"oLun = -1", true}, ConditionCase{"Ura = -1", true}, // not shown
                      ConditionCase{"r1Sat = 10 y r2Sat = 11", true},
                      ConditionCase{"r1Mar = 1 y r2Mar = 8", true},
                      ConditionCase{"r1Jup = 9 y r2Jup = 12", true},
                      ConditionCase{"r1Sol = 5 y r2Sol = -1", true}, ConditionCase{"r1Ura = -1", true},
                      ConditionCase{"C10 = Cap y C11 = Cap ", true}, ConditionCase{"!(C12 = Pis )", false}));

} // namespace

namespace {

// A chart computed by the program: 2000-01-01 12:00 UT in Madrid
// (40.4167° N, 3.7° W), Placidus houses, modern rulers. Reference
// (Debian's swetest, -b1.1.2000 -ut12:00 -p01 -house-3.7,40.4167,P):
//   Sun 280.37° (10° Capricorn), Moon 223.32° (13° Scorpio);
//   cusps I 11.6 Ari, II 19.7 Tau, III 15.0 Gem, IV 6.2 Can, V 28.5 Can,
//   VI 27.4 Leo, VII 11.6 Lib, VIII 19.7 Sco, IX 15.0 Sag, X 6.2 Cap,
//   XI 28.5 Cap, XII 27.4 Aqu.
// Worked out from those: the Sun lies between cusps X and XI (house 10),
// the Moon between VII and VIII (house 7); Cancer and Capricorn hold two
// cusps each, Virgo and Pisces none. So Saturn (Capricorn) rules houses 10
// and 11, the Moon (Cancer) 4 and 5, Mercury (Gemini, Virgo) 3 only,
// Jupiter (Sagittarius) 9, Neptune (Pisces) none.
class ComputedChartConditionTest : public ::testing::TestWithParam<ConditionCase> {
protected:
    static void SetUpTestSuite()
    {
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
        unit->recreateSlotsAndCharts();
        TDataEvent& slot = *unit->EventSlots[0];
        slot.Event.DateEvento = EncodeDayCount({2000, 1, 1, 12, 0, 0, 0});
        slot.Event.TZ = 1;
        slot.Event.Is_GMT = true;
        slot.Event.Is_UT = true;
        slot.Place.Lat = 40.4167;
        slot.Place.Lon = 3.7; // west-positive
        slot.Place.TZ = 1;
        unit->RadixViews[0].C = 2; // Placidus
        ShowDignityMatrix(kDignityModern, unit->Dignity.MatDig);
        UpdateInfoAstro(0, 0, true);
        BindChartToConditions(*unit->RadixSlots[0]);
    }
    static void TearDownTestSuite()
    {
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }
    static inline TempFolder docs;
    static inline std::optional<TDMRdx> unit;
};

TEST_P(ComputedChartConditionTest, AnswersAsWorkedOutFromTheReference)
{
    const auto outcome = ConditionParser().evaluate(QString::fromUtf8(GetParam().condition));
    EXPECT_FALSE(outcome.Failed) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.Holds, GetParam().holds) << GetParam().condition;
}

INSTANTIATE_TEST_SUITE_P(Table, ComputedChartConditionTest,
                         ::testing::Values(ConditionCase{"Sol = Cap y oSol = 10", true},
                                           ConditionCase{"Lun = Esc y oLun = 7", true},
                                           ConditionCase{"Sol = Sag o oSol = 9", false},
                                           ConditionCase{"C1 = Ari y C4 = Can y C5 = Can y C12 = Acu ", true},
                                           ConditionCase{"C6 = Vir ", false},
                                           ConditionCase{"r1Sat = 10 y r2Sat = 11", true},
                                           ConditionCase{"r1Lun = 4 y r2Lun = 5", true},
                                           ConditionCase{"r1Mer = 3 y r2Mer = -1", true},
                                           ConditionCase{"r1Jup = 9", true},
                                           ConditionCase{"r1Nep = -1", true}));

} // namespace
