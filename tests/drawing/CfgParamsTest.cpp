/*
 * Checks the catalogue of chart-setup parameters from both sides: a walk over the whole list
 * proves that numbers are unique, in range and consistent with the lookup and the colour test, and
 * a table of chosen numbers checks name, control and type. The lookup must return null for numbers
 * the drawing doesn't read.
 */
#include "drawing/KSTR_CfgParams.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

// The catalogue holds the 202 numbers the drawing reads, once each, with
// their types, and agrees with the colour list of the chart-setup files.
TEST(CfgParamsTest, CatalogueMatchesTheDrawingsNumbersAndTypes)
{
    const auto params = ChartSetupParams();
    EXPECT_EQ(params.size(), 202u);
    std::map<CfgRdxValueType, int> byType;
    std::set<int> numbers;
    for (const ChartSetupParam& p : params) {
        // The second part of the result is false when the number was already in the set, which
        // exposes a duplicate.
        EXPECT_TRUE(numbers.insert(p.Number).second) << p.Number;
        EXPECT_GE(p.Number, 1);
        EXPECT_LT(p.Number, kCfgRdxParamCount);
        ++byType[p.Type];
        // Compares addresses, so the lookup has to return the catalogue's own entry and not an
        // equal copy.
        EXPECT_EQ(FindChartSetupParam(p.Number), &p);
        // A colour of the "Colores" page is a colour parameter of the files,
        // except the human figure's; nothing else is.
        EXPECT_EQ(IsColorParam(p.Number), p.Box == ParamBox::Colour && p.Number != Prm::RBColorMan)
            << p.Number;
    }
    // The counts add up to 70 + 127 + 5 = 202, the whole catalogue.
    EXPECT_EQ(byType[kCfgRdxBool], 70);
    EXPECT_EQ(byType[kCfgRdxInt], 127);
    EXPECT_EQ(byType[kCfgRdxText], 5);
    EXPECT_EQ(byType[kCfgRdxFloat], 0);
}

TEST(CfgParamsTest, NamedNumbersAndRangesLookUp)
{
    struct Case {
        int number;
        std::string_view name;
        std::string_view control;
        CfgRdxValueType type;
    };
    // An offset into a range is named in one of two ways: CBViewEje1 + 3 has its own name,
    // CBViewEje4, while HouseFill1 + 11 keeps the name of the range's first number.
    const Case cases[] = {
        {Prm::CBViewRadix, "CBViewRadix", "CBViewRadix", kCfgRdxBool},
        {Prm::CBHeaderPos, "CBHeaderPos", "CBHeaderPos", kCfgRdxInt},
        {Prm::RBTxtFontTable, "RBTxtFontTable", "RBTxtFontTable", kCfgRdxText},
        {Prm::CBViewEje1 + 3, "CBViewEje4", "CBViewEje4", kCfgRdxBool},
        {Prm::RBColorEje1 + 5, "RBColorEje6", "RBColorEje6", kCfgRdxInt},
        {Prm::HouseFill1 + 11, "HouseFill1", "ListBoxCasas", kCfgRdxInt},
        {Prm::PointColor0 + 33, "PointColor0", "ListBoxItems", kCfgRdxInt},
        {Prm::SignFillByElement, "SignFillByElement", "RBColorSignoByElem", kCfgRdxBool},
        {Prm::CBViewAspFromReal, "CBViewAspFromReal", "CBViewAspFromReal", kCfgRdxBool},
    };
    for (const Case& c : cases) {
        const ChartSetupParam* p = FindChartSetupParam(c.number);
        // Stops the test here, since the next lines dereference the pointer.
        ASSERT_NE(p, nullptr) << c.number;
        EXPECT_EQ(p->Name, c.name);
        EXPECT_EQ(p->Control, c.control);
        EXPECT_EQ(p->Type, c.type);
    }
    for (int unread : {0, 2, 30, 56, 187, 253, 256, 406, 429, 451, 452, -1})
        EXPECT_EQ(FindChartSetupParam(unread), nullptr) << unread;
}
