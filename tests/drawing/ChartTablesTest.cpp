#include "drawing/KSTR_ChartTables.h"

#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_HitRegions.h"
#include "drawing/KSTR_InfoPanels.h"
#include "model/KSTR_AspCalc.h"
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
        InfoPanelInputs in = scene.panelInputs();
        in.Views = &views;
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

// A wheel sought against the first one: the panel of its cusp lists the
// aspects of that cusp (with the first wheel's points and cusps), not those
// of the first wheel's cusp of the same number; the panel over all rings
// lists only the aspects between the first wheel and each other one.
TEST(ChartTablesTest, InfoPanelsOfWheelsSoughtAgainstTheFirst)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    TableScene scene;
    scene.options.AspectFilter5 = true;
    scene.options.Wheels = 2;
    // Points 10° apart, the first wheel's cusps on the 30° marks, the
    // others' 2.5° past them: no two elements meet in a 2° conjunction but
    // those placed below.
    for (int k = 0; k < 3; ++k) {
        TDataRadix& c = *scene.charts[size_t(k)];
        c.Aspects.clear();
        for (int i = 0; i < kPointCount; ++i)
            c.Display[size_t(i)].Position = 5 + 10 * i;
        for (int h = 0; h < kCuspCount; ++h)
            c.Cusps[size_t(h)].Value = (k == 0 ? 0 : 2.5) + 30 * h;
    }
    TDataRadix& first = *scene.charts[0];
    TDataRadix& second = *scene.charts[1];
    first.Display[0].Position = 152.5;        // the Sun on the second wheel's cusp VI
    first.Cusps[3].Value = 152.5;             // cusp IV of the first wheel there too
    second.Display[1].Position = 150;         // the second wheel's Moon on the first wheel's cusp VI
    scene.charts[2]->Display[3].Position = 5; // the third wheel's point 3 on its own point 0
    ChartRules rules;
    rules.Definitions = scene.lists.definitions;
    for (size_t d = 0; d < rules.Definitions.size(); ++d) {
        rules.Definitions[d].IsActive = d == 0; // the conjunction alone, orb 2
        rules.Definitions[d].Orbe1A = rules.Definitions[d].Orbe1B = 2;
    }
    second.AspBetween = true;
    CalcWheelAspects(rules, first, second, 1, 0, 0);
    CalcWheelAspects(rules, first, *scene.charts[2], 2, 0, 0);

    auto rows = [&](bool all, int ring, int kind, int element) {
        QImage image = NewImage(420, 1000);
        QPainter painter(&image);
        Canvas canvas(painter);
        InfoPanelInputs in = scene.panelInputs();
        in.Ring = ring;
        in.Between = scene.charts[size_t(ring)]->AspBetween;
        in.Region.Element = element;
        in.Region.Kind = kind;
        in.Area = RectFromEdges(0, 0, 420, 1000);
        const int height =
            all ? DrawInfoPanelAll(canvas, in).height() - 40 : DrawInfoPanel(canvas, in).height() - 30;
        return (height - 20) / 20 - 1; // less the start and the element's own row
    };
    EXPECT_EQ(rows(false, 1, kHitCusp, 5), 2) << "the first wheel's Sun and cusp IV on the second's cusp VI";
    EXPECT_EQ(rows(false, 1, kHitPoint, 1), 1) << "the second wheel's Moon on the first wheel's cusp VI";
    EXPECT_EQ(rows(true, 0, kHitPoint, 3), 1) << "the first wheel's point 3 on the second's";
    EXPECT_EQ(rows(true, 0, kHitCusp, 5), 1) << "the first wheel's cusp VI and the second's Moon";
}
