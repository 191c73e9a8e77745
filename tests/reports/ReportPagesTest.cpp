// Page numbers of printed reports: which pages are numbered, with which
// numbers, and where the number stands.
#include "reports/ReportPages.h"

#include "platform/KestruneError.h"

#include <QPdfWriter>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    int page, count;
    bool first, fromSecond;
    bool shown;
    const char* text;
};

class PageNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PageNumberTest, NumbersAsTheSettingsSay)
{
    const NumberCase& c = GetParam();
    const PageNumberText t = PageNumberFor(c.page, c.count, c.first, c.fromSecond);
    EXPECT_EQ(t.Shown, c.shown);
    if (c.shown) {
        EXPECT_EQ(t.text(), QString::fromLatin1(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PageNumberTest,
                         ::testing::Values(NumberCase{1, 3, true, false, true, "1 de 3"},
                                           NumberCase{3, 3, true, false, true, "3 de 3"},
                                           NumberCase{1, 3, false, false, false, ""},
                                           NumberCase{2, 3, false, false, true, "2 de 3"},
                                           // Counted from the second page.
                                           NumberCase{1, 3, false, true, false, ""},
                                           NumberCase{2, 3, false, true, true, "1 de 2"},
                                           NumberCase{3, 3, false, true, true, "2 de 2"},
                                           // Without the first page's box unchecked, no shift.
                                           NumberCase{2, 3, true, true, true, "2 de 3"}));

struct PositionCase {
    int position;
    int x, y;
};

class PageNumberPositionTest : public ::testing::TestWithParam<PositionCase> {};

// A page whose left edge is at 70, right edge 1240, bottom 1754; the text
// 60 wide. Worked out from the rules: 1.5 x 70 = 105; (1240 - 70) / 2 - 30 =
// 555 at the top and at the bottom; 0.85 x 1240 = 1054; 1.2 x 70 = 84;
// 0.05 x 1754 = 87.7; 0.95 x 1754 = 1666.3. (A printed sheet starts at 0.)
TEST_P(PageNumberPositionTest, StandsWhereThePositionSays)
{
    const QRect page(QPoint(70, 0), QPoint(1239, 1753));
    EXPECT_EQ(PageNumberPosition(GetParam().position, page, 60), QPoint(GetParam().x, GetParam().y));
}

INSTANTIATE_TEST_SUITE_P(Table, PageNumberPositionTest,
                         ::testing::Values(PositionCase{1, 105, 87}, PositionCase{2, 555, 87},
                                           PositionCase{3, 1054, 87}, PositionCase{4, 84, 1666},
                                           PositionCase{5, 555, 1666}, PositionCase{6, 1054, 1666}));

} // namespace

// A device that cannot be painted on stops the job with a message instead of
// drawing every page on a painter that is not active.
TEST(ReportPagerTest, ADeviceThatCannotBePaintedOnStopsTheJob)
{
    QTextDocument body;
    body.setPlainText(QStringLiteral("uno\ndos"));
    QPdfWriter writer(QStringLiteral("/nonexistent-folder/report.pdf"));
    ReportPager pager(body, nullptr, nullptr, ReportPageSetup{}, writer);
    try {
        pager.print();
        FAIL() << "printed on a device that cannot be written";
    } catch (const KestruneError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("No se pudo imprimir."));
    }
}
