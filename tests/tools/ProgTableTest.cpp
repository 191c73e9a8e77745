#include "tools/KSTR_ProgTable.h"

#include "drawing/Canvas.h"
#include "model/KSTR_Helpers.h"
#include "tests/drawing/DrawingFixtures.h"
#include "tools/forms/KSTR_ProgTableGrid.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Twelve columns of the 33 points and 12 cusps, each position worked out
// from its column and item.
TDataProg MakeProg()
{
    TDataProg prog;
    for (int t = 0; t < kProgTypeCount; ++t) {
        for (int p = 0; p < kPointCount; ++p)
            prog.Columns[size_t(t)].push_back(
                {QStringLiteral("p%1").arg(p), p == 6 ? 0 : 3, 0, NormalizeDeg(10.0 * p + 1.25 * t + 0.5)});
        for (int c = 0; c < kCuspCount; ++c)
            prog.Columns[size_t(t)].push_back(
                {QStringLiteral("c%1").arg(c), 3, 0, NormalizeDeg(30.0 * c + t)});
        for (TItemProg& item : prog.Columns[size_t(t)])
            item.Sign = SignOfLongitude(item.Position);
    }
    return prog;
}

std::vector<TInfoAspecto> Usual()
{
    std::vector<TInfoAspecto> defs;
    for (float a : {0.f, 180.f, 120.f, 90.f, 60.f, 0.f})
        defs.push_back(Definition(a, 0, 0, 1, u'x'));
    return defs;
}

} // namespace

TEST(ProgTableTest, ColumnsHoldTheProgressionValues)
{
    TParametrosCfgRdx setup = FactorySetup();
    const TDataProg prog = MakeProg();
    TAppOpciones options;
    for (int c = 0; c < kProgTypeCount; ++c) {
        options.ColProg[size_t(c)] = (c + 5) % 12; // a moved order
        options.ViewCol[size_t(c)] = c != 3;
    }
    ProgTableGrid grid;
    grid.fill({&setup, &options, &prog, 7, 0});
    const ProgTableModel& model = grid.model();
    const ProgRows& rows = model.rows();
    EXPECT_EQ(rows.PointRows, 7); // the factory shows points 0-6
    EXPECT_EQ(rows.CuspRows, 12);
    ASSERT_EQ(model.rowCount(), 2 + 19);
    for (int c = 1; c <= kProgTypeCount; ++c) {
        const int type = options.ColProg[size_t(c - 1)];
        EXPECT_EQ(model.data(model.index(0, c)).toString(), QString::number(type + 1));
        EXPECT_EQ(grid.grid()->isColumnHidden(c), type == 3);
        for (int r = 2; r < model.rowCount(); ++r) {
            const QString code = rows.Codes[r - 2];
            const auto& items = prog.Columns[size_t(type)];
            const TItemProg& item = items[size_t(IndexOfProgCode(items, code))];
            EXPECT_EQ(model.data(model.index(r, c)).toString(),
                      FormatDegrees(true, true, false, item.Position));
        }
    }
    EXPECT_EQ(ProgColumnOfType(options, 5), 1);
    EXPECT_EQ(ProgColumnOfType(options, 20), 13);
    EXPECT_EQ(ProgColumnName(10, 7), QStringLiteral("P.Simb.84.00"));
    EXPECT_EQ(ProgColumnName(13, 7), QStringLiteral("Esq.2"));

    TParametrosCfgRdx none = SetupWith({});
    for (auto& item : none.Items)
        item.Shown = false;
    for (auto& cusp : none.Cusps)
        cusp.Shown = false;
    grid.fill({&none, &options, &prog, 7, 0});
    EXPECT_EQ(grid.model().rowCount(), 3);
}

TEST(ProgTableTest, InOrbSearch)
{
    const auto defs = Usual();
    struct Case {
        double reference, lon;
        int orb;
        bool only0180;
        bool hit;
        const char* what;
    };
    const Case cases[] = {
        {10, 195, 0, false, false, "185° is no opposition within 2°"},
        {10, 191.5, 0, false, true, "181.5° is"},
        {10, 70.5, 0, false, true, "a sextile"},
        {10, 70.5, 0, true, false, "no sextile with 0/180 only"},
        {10, 10.1, 3, true, true, "a conjunction within 10'"},
        {10, 10.1, 5, true, false, "not within 1'"},
        {359.5, 0.5, 1, false, true, "across 0"},
        {10, 129.5, 1, false, true, "a trine 0.5° wide within 1°"},
        {10, 131.5, 1, false, false, "1.5° wide is not"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInProgOrb(c.reference, c.lon, c.orb, c.only0180, defs), c.hit) << c.what;
}

TEST(ProgTableTest, SearchCountsHitsBesidesTheReference)
{
    TParametrosCfgRdx setup = SetupWith({});
    for (auto& item : setup.Items)
        item.Shown = item.Id == 0;
    for (auto& cusp : setup.Cusps)
        cusp.Shown = false;
    TDataProg prog;
    prog.Columns[0] = {{QStringLiteral("p0"), 3, 0, 100.0}};
    prog.Columns[1] = {{QStringLiteral("p0"), 3, 0, 280.5}}; // opposition within 1°
    prog.Columns[2] = {{QStringLiteral("p0"), 3, 0, 161.0}}; // a sextile 1° off
    prog.Columns[3] = {{QStringLiteral("p0"), 3, 0, 45.0}};
    const ProgRows rows = ProgTableRows(setup);
    const auto defs = Usual();
    ProgMarks marks;
    EXPECT_EQ(SearchProgAspects(prog, rows, 0, 0, 1, false, defs, marks), 2);
    EXPECT_TRUE(marks.reference(0, 0));
    EXPECT_TRUE(marks.inOrb(1, 0));
    EXPECT_TRUE(marks.inOrb(2, 0));
    EXPECT_FALSE(marks.inOrb(3, 0));
    EXPECT_EQ(SearchProgAspects(prog, rows, 0, 0, 1, true, defs, marks), 1);
    EXPECT_EQ(SearchProgAspects(prog, rows, 3, 0, 5, false, defs, marks), 0); // alone
    EXPECT_EQ(SearchProgAspects(prog, rows, 7, 0, 1, false, defs, marks), 0); // an empty column
    EXPECT_EQ(ProgArcText(100, 280.5).left(11), QStringLiteral("179° 30' 0\""));
}

TEST(ProgTableTest, GridLooksRight)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    TParametrosCfgRdx setup = FactorySetup();
    const TDataProg prog = MakeProg();
    TAppOpciones options;
    for (int c = 0; c < kProgTypeCount; ++c) {
        options.ColProg[size_t(c)] = c;
        options.ViewCol[size_t(c)] = c < 6;
    }
    ProgTableGrid grid;
    grid.fill({&setup, &options, &prog, 7, 0});
    // The Moon of the first column as the reference: its sextiles, squares
    // and the like in the other columns are marked.
    EXPECT_GT(grid.search(0, 1, 0, false, Usual()), 0);
    grid.resize(30 + 6 * 80 + 4, 22 * 21 + 4);
    ExpectMatchesReference(grid.grid()->grab().toImage(), QStringLiteral("progressions_table"), 0.01);
}

// The printed grid: white page, the top line and the summary lines, the
// table one line below them with its data columns centred, hidden columns
// left out, each cell framed and painted inside its frame, rows from the
// first printed one. Positions worked out from the units: data columns
// 480, column 0 250, rows 90, lines 75.
TEST(ProgTableTest, PrintStringGridPlacesTheCells)
{
    QStandardItemModel cells(4, 4); // columns 0-3, rows 0-3; column 2 hidden
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            cells.setItem(r, c, new QStandardItem(QStringLiteral("%1.%2").arg(r).arg(c)));
    struct Painted {
        QRect cell;
        int column, row;
        QString text;
        bool operator==(const Painted&) const = default;
    };
    std::vector<Painted> painted;
    PrintedGrid grid;
    grid.Cells = &cells;
    grid.Shown = {true, true, false, true};
    grid.FirstRow = 1;
    grid.PaintCell = [&](Canvas&, const QRect& cell, int column, int row, const QString& text) {
        painted.push_back({cell, column, row, text});
    };
    QImage page = NewImage(3000, 2000, Qt::red);
    {
        QPainter painter(&page);
        Canvas canvas(painter);
        canvas.setFont(QStringLiteral("Arial"), 8);
        // Two summary lines: the table starts at 10 + 75 + 2 x 75 = 235.
        const QRect table = PrintStringGrid(grid, canvas, 100, 1990, 2900, 10, QStringLiteral("uno*dos"));
        // Two data columns of 480: x = 100 + 1400 - 480 = 1020; column 0
        // at 1020, column 1 at 1270, column 3 at 1750, ending at 2230.
        EXPECT_EQ(table, RectFromEdges(1018, 233, 2230, 235 + 3 * 90));
    }
    const auto E = RectFromEdges;
    const std::vector<Painted> expected = {
        {E(1022, 237, 1268, 323), 0, 1, "1.0"}, {E(1022, 327, 1268, 413), 0, 2, "2.0"},
        {E(1022, 417, 1268, 503), 0, 3, "3.0"}, {E(1272, 237, 1748, 323), 1, 1, "1.1"},
        {E(1272, 327, 1748, 413), 1, 2, "2.1"}, {E(1272, 417, 1748, 503), 1, 3, "3.1"},
        {E(1752, 237, 2228, 323), 3, 1, "1.3"}, {E(1752, 327, 2228, 413), 3, 2, "2.3"},
        {E(1752, 417, 2228, 503), 3, 3, "3.3"},
    };
    EXPECT_EQ(painted.size(), expected.size());
    for (size_t i = 0; i < std::min(painted.size(), expected.size()); ++i)
        EXPECT_TRUE(painted[i] == expected[i]) << i;
    // White from the top edge; the frames in black; the top line ends at
    // the right margin, the summary starts at the left one.
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(5, 15), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(1500, 1980), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(2950, 15), qRgb(255, 0, 0)) << "right of the right edge";
    EXPECT_EQ(page.pixel(1018, 300), qRgb(0, 0, 0));
    EXPECT_GT(CountPixels(page, QRect(2600, 85, 300, 20), Qt::black, 120), 5);
    EXPECT_GT(CountPixels(page, QRect(101, 160, 60, 20), Qt::black, 120), 5) << "second summary line";

    // A table wider and taller than the page gets narrower columns and
    // lower rows, and lies between the margins: 3 data columns in
    // 1000 - 250 = 750 are 250 wide, column 0 at the left margin.
    painted.clear();
    grid.Shown = {};
    QImage small = NewImage(1200, 1000);
    {
        QPainter painter(&small);
        Canvas canvas(painter);
        canvas.setFont(QStringLiteral("Arial"), 8);
        const QRect table = PrintStringGrid(grid, canvas, 100, 400, 1100, 10, QStringLiteral("uno*dos"));
        // Rows in 400 - 235 = 165: 55 apart.
        EXPECT_EQ(table, RectFromEdges(98, 233, 100 + 250 + 3 * 250, 235 + 3 * 55));
    }
    ASSERT_EQ(painted.size(), 12u);
    EXPECT_EQ(painted[3].cell, RectFromEdges(352, 237, 598, 288));
}
