#include "drawing/KSTR_ChartTables.h"

#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_HitRegions.h"
#include "drawing/KSTR_InfoPanels.h"
#include "tests/drawing/DrawingFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

TEST(ChartTablesTest, MarksGlyphsAndNames)
{
    struct Case {
        int code;
        const char* mark;
    };
    for (const Case& c :
         {Case{0, ""}, Case{1, "(+)"}, Case{2, "(-)"}, Case{3, "(++)"}, Case{4, "(--)"}, Case{9, ""}})
        EXPECT_EQ(DignityMark(c.code), QString::fromLatin1(c.mark)) << c.code;
    EXPECT_EQ(DispositorGlyphs(QStringLiteral("00,05")), QStringLiteral("LQ"));
    EXPECT_EQ(DispositorGlyphs(QStringLiteral("04")), QStringLiteral("P"));
    EXPECT_EQ(DispositorGlyphs(QString()), QString());
    EXPECT_EQ(DispositorGlyphs(QStringLiteral("07,99")), QStringLiteral("`"));
    const QStringList names = {"Sol", "Luna"};
    EXPECT_EQ(ItemName(QStringLiteral("p"), 1, names), QStringLiteral("Luna"));
    EXPECT_EQ(ItemName(QStringLiteral("c"), 9, names), QStringLiteral("X"));
    EXPECT_EQ(DignityCellCaption(2, 1, names, {"Aries", "Tauro"}), QStringLiteral("Sol  Tauro"));
}

// Ratios with "." whatever the language, and 0.00 when there is nothing to
// divide by.
TEST(ChartTablesTest, BalanceBoxTotals)
{
    EXPECT_EQ(BalanceBoxLines({4, 3}),
              (QStringList{"+/-  7", "+    4", "-    3", "(+) / (-)  1.33", "(-) / (+)  0.75"}));
    EXPECT_EQ(BalanceBoxLines({0, 0}),
              (QStringList{"+/-  0", "+    0", "-    0", "(+) / (-)  0.00", "(-) / (+)  0.00"}));
    EXPECT_EQ(BalanceBoxLines({5, 0})[3], QStringLiteral("(+) / (-)  0.00"));
}

namespace {

struct TableScene : SampleScene {
    TableInputs inputs() { return {&setup, &options, &lists.context, 0}; }
};

} // namespace

TEST(ChartTablesTest, CellsOfTheDignityAndAspectGrids)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    TableScene scene;
    QImage image = NewImage(200, 40);
    {
        QPainter painter(&image);
        Canvas canvas(painter);
        DrawDignityCell(canvas, scene.inputs(), QRect(0, 0, 20, 20), 3, 5, 0, {});
        DrawDignityCell(canvas, scene.inputs(), QRect(20, 0, 20, 20), 3, 5, 1, {});
        DrawDignityCell(canvas, scene.inputs(), QRect(40, 0, 20, 20), 3, 5, 4, {true, false});
        // An aspect of 165° sits at the cell's left; a square in the middle.
        TDataRadix& chart = *scene.charts[0];
        TInfoAspecto wide = Definition(165, 0, 0, 1, QChar(0xC4));
        scene.lists.definitions.push_back(wide);
        chart.Aspects[0].Definition = int(scene.lists.definitions.size()) - 1;
        chart.Aspects[1].Definition = 3;
        DrawAspectTableCell(canvas, scene.inputs(), QRect(100, 0, 40, 30), QStringLiteral("0"), false, &chart,
                            {});
        DrawAspectTableCell(canvas, scene.inputs(), QRect(150, 0, 40, 30), QStringLiteral("1"), false, &chart,
                            {});
    }
    EXPECT_EQ(CountPixels(image, QRect(0, 0, 20, 20), Qt::white, 0), 400); // code 0: background only
    EXPECT_GT(CountPixels(image, QRect(20, 0, 20, 20), Qt::blue, 90), 5);
    EXPECT_GT(CountPixels(image, QRect(40, 0, 20, 20), Qt::red, 90), 5);
    EXPECT_GT(CountPixels(image, QRect(40, 0, 20, 20), Qt::yellow, 10), 100); // selected
    EXPECT_GT(CountPixels(image, QRect(100, 0, 8, 30), Qt::black, 120), 3);
    EXPECT_EQ(CountPixels(image, QRect(150, 0, 10, 30), QColor(200, 0, 0), 80), 0);
    EXPECT_GT(CountPixels(image, QRect(160, 0, 20, 30), QColor(200, 0, 0), 80), 3);
}

TEST(ChartTablesTest, VerticalPointRowGivesItsPlaceBack)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    TableScene scene;
    QImage image = NewImage(300, 100);
    QPainter painter(&image);
    Canvas canvas(painter);
    int x = 40, y = 30;
    PointRowParts parts;
    parts.Horizontal = false;
    DrawPointRow(canvas, scene.inputs(), kModelMain, *scene.charts[0], 0, 9, x, y, parts);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    parts.Horizontal = true;
    DrawPointRow(canvas, scene.inputs(), kModelMain, *scene.charts[0], 0, 9, x, y, parts);
    EXPECT_GT(x, 80);
    EXPECT_EQ(y, 50);
}

// The panel of a point lists its aspects; its window grows with the rows;
// the selected row's key is kept; the narrow form has no separation texts.
TEST(ChartTablesTest, InfoPanels)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    TableScene scene;
    auto& views = scene.views;
    auto panel = [&](int element, bool wide, int selectedRow) {
        QImage image = NewImage(420, 600);
        QPainter painter(&image);
        Canvas canvas(painter);
        scene.charts[0]->SelectedRow = selectedRow;
        InfoPanelInputs in;
        in.Charts = &scene.charts;
        in.Setup = &scene.setup;
        in.Options = &scene.options;
        in.Views = &views;
        in.Context = &scene.lists.context;
        in.Setup2 = &scene.setup;
        in.Wide = wide;
        in.Region.Element = element;
        in.Region.Kind = kHitPoint;
        in.Area = RectFromEdges(0, 0, 420, 600);
        return DrawInfoPanel(canvas, in);
    };
    int listed = 0;
    for (const TAspecto& a : scene.charts[0]->Aspects)
        if ((a.Group == 0 && (a.First == 0 || a.Second == 0)) || (a.Group == 1 && a.First == 0))
            ++listed;
    ASSERT_GT(listed, 0);
    const QSize narrow = panel(0, false, 0);
    EXPECT_EQ(narrow, QSize(280, 20 + 20 * (listed + 1) + 30));
    EXPECT_TRUE(scene.charts[0]->SelectedRowKey.isEmpty());
    EXPECT_EQ(scene.charts[0]->SelectedElement, QStringLiteral("p0"));
    EXPECT_EQ(panel(0, true, 2).width(), 420);
    EXPECT_FALSE(scene.charts[0]->SelectedRowKey.isEmpty());
    // A point of no aspects: one row.
    scene.charts[0]->Aspects.clear();
    EXPECT_EQ(panel(0, false, 0), QSize(280, 20 + 20 + 30));
}
