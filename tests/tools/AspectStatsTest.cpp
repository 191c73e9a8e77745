/*
 * Checks the aspect statistics of a chart and what is built on them: the table of aspects, the bar
 * graphs and the places of the printed graphs. The hand-made StatsScene supplies a chart small
 * enough to count on paper; its inputs() goes to CountAspectStats, whose record then feeds
 * SignGraphs and AspectGraphs, and to AspectTableCells together with the rows from
 * AspectTableRows. Two later tests use the larger SampleScene and the real widgets, comparing the
 * table with the aspect list and both widgets with stored pictures. The last test needs no chart
 * and checks only rectangles.
 */
#include "tools/KSTR_AspectStats.h"

#include "drawing/KSTR_AspectDraw.h"
#include "model/KSTR_AspCalc.h"
#include "tests/drawing/DrawingFixtures.h"
#include "tools/forms/KSTR_AspectTable.h"
#include "tools/forms/KSTR_StatGraphs.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QTableView>

#include <set>

namespace {

// Five points in four houses, Mars ruling house 1 and the Moon house 4 (the
// house it occupies); three aspects that count, one cusp-cusp pair that
// the filter refuses and one too weak.
struct StatsScene {
    TParametrosCfgRdx setup = SetupWith({});
    TDataRadix chart;
    std::vector<TInfoAspecto> definitions;
    std::vector<TDataRoot> items, cusps;
    // Holds pointers to definitions, items and cusps of this same object, set in the constructor.
    // A copied scene would still point into the one it was copied from, so each test builds its
    // own and uses it in place.
    DrawContext context;
    TAppOpciones options;
    DignityTables weights;

    StatsScene()
    {
        for (auto& item : setup.Items)
            item.Shown = item.Id <= 4;
        // Divided by 30 these give the sign indices 0, 3, 0, 6 and 9, counted from Aries. The
        // houses on the next line are those indices plus one, so the expected sign and house
        // groups are easy to derive by hand.
        const double positions[] = {10, 100, 15, 200, 280};
        const int houses[] = {1, 4, 1, 7, 10};
        for (int p = 0; p < 5; ++p) {
            chart.Display[size_t(p)].Position = positions[p];
            chart.Display[size_t(p)].House = houses[p];
        }
        // Cusps stand at 5, 35, 65 and so on to 335 degrees.
        for (int c = 0; c < 12; ++c)
            chart.Cusps[size_t(c)].Value = 30.0 * c + 5;
        // Indexed by the ruling point, with the houses it rules as text: point 4 (Mars) rules
        // house 1, point 1 (the Moon) house 4.
        chart.RulesMain[4] = QStringList{QStringLiteral("1")};
        chart.RulesMain[1] = QStringList{QStringLiteral("4")};
        TInfoAspecto conj = Definition(0, 0, 0, 1, u'x'), square = Definition(90, 0, 0, 1, u'x'),
                     opposition = Definition(180, 0, 0, 1, u'x');
        conj.Tipo = 0;
        // PtoAsp is what an aspect adds to its type when values are used as weights: 3 for the
        // conjunction, 2 for the square, 4 for the opposition.
        conj.PtoAsp = 3;
        square.Tipo = 2;
        square.PtoAsp = 2;
        opposition.Tipo = 2;
        opposition.PtoAsp = 4;
        definitions = {conj, square, opposition};
        // Ids equal the positions in the vector, so the definition number given to an aspect below
        // serves as both.
        for (size_t i = 0; i < definitions.size(); ++i)
            definitions[i].Id = int(i);
        // Arguments: kind of pair (0 point-point, 1 point-cusp, 3 cusp-cusp), first, second,
        // definition, strength. The second entry is thus Mars opposite the Moon at 80. The fourth
        // is refused for its kind although its strength is 100, and the last for its strength, 10
        // against the minimum of 20 set below.
        chart.Aspects = {AspectBetween(0, 2, 0, 0, 90), AspectBetween(0, 4, 1, 2, 80),
                         AspectBetween(1, 3, 9, 1, 70), AspectBetween(3, 0, 6, 2, 100),
                         AspectBetween(0, 3, 4, 1, 10)};
        for (int i = 0; i < kPointCount; ++i)
            items.push_back({i, true});
        for (int i = 0; i < kCuspCount; ++i)
            cusps.push_back({i, true});
        context.Aspects = &definitions;
        context.ItemsView = &items;
        context.CuspsView = &cusps;
        options.AspectStrengthMin = 20;
        for (int p = 0; p < 5; ++p) {
            weights.PtosItemsView[size_t(p)] = true;
            // Only the Sun weighs 2, so a total that uses the weights differs from a plain count.
            weights.PtosItems[size_t(p)] = p == 0 ? 2.0f : 1.0f;
        }
    }

    // Hands out pointers to the scene's members, not copies: the scene must outlive the result. A
    // test that changes the scene, its options for instance, sees the effect in the next count.
    StatsInputs inputs(bool values = false, bool rulerOnce = false)
    {
        StatsInputs in;
        in.Aspects = &chart.Aspects;
        in.Positions = &chart.Display;
        in.Cusps = &chart.Cusps;
        in.Rules = &chart.RulesMain;
        in.Setup = &setup;
        in.Context = &context;
        in.Options = &options;
        in.Weights = &weights;
        in.ValueWeights = values;
        in.RulerOnce = rulerOnce;
        return in;
    }
};

} // namespace

TEST(AspectStatsTest, CountsByHandWithUnitWeights)
{
    StatsScene scene;
    const TAspectStats s = CountAspectStats(scene.inputs());
    EXPECT_EQ(s.Count, 3);
    // Signs: Aries twice (Sun, Mercury), Cancer, Libra, Capricorn.
    EXPECT_EQ(s.Signs, (std::array<double, 12>{2, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}));
    // Sign index modulo 4: 0, 3, 0, 2, 1 gives two, one, one, one. Modulo 3 all five indices give
    // 0, hence 5, 0, 0 in the next check.
    EXPECT_EQ(s.Elements, (std::array<double, 4>{2, 1, 1, 1}));
    EXPECT_EQ(s.Modalities, (std::array<double, 3>{5, 0, 0}));
    // Blocks of three give 2, 1, 1, 1. In blocks of four, indices 0, 3 and 0 share the first
    // block, 6 falls in the second and 9 in the third: 3, 1, 1.
    EXPECT_EQ(s.Groups3, (std::array<double, 4>{2, 1, 1, 1}));
    EXPECT_EQ(s.Groups4, (std::array<double, 3>{3, 1, 1}));
    // Indexed by Tipo: the conjunction is type 0, the square and the opposition are both type 2.
    // ByPair then separates the two point-point aspects from the one point-cusp aspect.
    EXPECT_EQ(s.ByTipo, (std::array<int, 3>{1, 0, 2}));
    EXPECT_EQ(s.ByPair, (std::array<int, 3>{2, 1, 0}));
    EXPECT_EQ(s.ByDefinition[0], 1);
    EXPECT_EQ(s.ByDefinition[1], 1);
    EXPECT_EQ(s.ByDefinition[2], 1);
    EXPECT_EQ(s.ByPoint[0], 1);
    EXPECT_EQ(s.ByPoint[3], 1);
    EXPECT_EQ(s.ByPoint[4], 1);
    // House groups: occupants, then rulers; the Moon stands twice in house 4.
    EXPECT_EQ(s.HouseGroups[0], (QStringList{"00", "02", "04"}));
    EXPECT_EQ(s.HouseGroups[3], (QStringList{"01", "01"}));
    // By house: the conjunction counts for both entries of house 1; the
    // opposition twice in house 4 and once each where Mars stands; the
    // square in Venus' house and in the house of its cusp (10).
    EXPECT_EQ(s.ByHouse[0], (std::array<int, 3>{2, 0, 1}));
    EXPECT_EQ(s.ByHouse[3], (std::array<int, 3>{0, 0, 2}));
    EXPECT_EQ(s.ByHouse[6], (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(s.ByHouse[9], (std::array<int, 3>{0, 0, 2}));
}

TEST(AspectStatsTest, ValueWeightsAndRulersCountedOnce)
{
    StatsScene scene;
    const TAspectStats values = CountAspectStats(scene.inputs(true));
    EXPECT_EQ(values.Signs[0], 3); // the Sun weighs 2
    // Sums of PtoAsp: 3 for the conjunction, 2 + 4 = 6 for the square and the opposition. Count
    // below remains the number of aspects and ignores the weights.
    EXPECT_EQ(values.ByTipo, (std::array<int, 3>{3, 0, 6}));
    EXPECT_EQ(values.Count, 3);
    const TAspectStats once = CountAspectStats(scene.inputs(false, true));
    // With RulerOnce a ruler standing in its own house is entered once, so the Moon's opposition
    // also counts once in house 4 instead of twice.
    EXPECT_EQ(once.HouseGroups[3], (QStringList{"01"}));
    EXPECT_EQ(once.ByHouse[3], (std::array<int, 3>{0, 0, 1}));
    // The filter by houses drops the cusp-cusp pair whatever the check boxes say.
    scene.options.AspectFilter5 = true;
    // AspectFilter5 admits the cusp-cusp pair, the fourth aspect to pass; the weak one stays out.
    EXPECT_EQ(CountAspectStats(scene.inputs()).Count, 4);
    scene.options.AspectFilterShown = false;
    EXPECT_EQ(CountAspectStats(scene.inputs()).Count, 3);
}

TEST(AspectStatsTest, EmptyChartsGiveEmptyTablesAndGraphs)
{
    StatsScene scene;
    scene.chart.Aspects.clear();
    scene.weights = DignityTables();
    const TAspectStats s = CountAspectStats(scene.inputs());
    EXPECT_EQ(s.Count, 0);
    // A total of zero must give 0% and not a division by zero. The next caption shows rounding: 2
    // of 3 is 66.7, written as 67.
    EXPECT_EQ(AspectCountCaption(QStringLiteral("R1"), 0, 0), QStringLiteral("R1: 0 de 0 (0%)"));
    EXPECT_EQ(AspectCountCaption(QStringLiteral("R2"), 2, 3), QStringLiteral("R2: 2 de 3 (67%)"));
    const PanelGraphs g = AspectGraphs(s, GraphPanel::ModelA, scene.setup, 0, scene.definitions, {});
    // The definitions are passed in, but aspects with no count get no bar. The memo line is still
    // written, with zeros.
    EXPECT_TRUE(g.Angle.Series[0].empty());
    EXPECT_TRUE(g.Class.Series[0].empty());
    EXPECT_EQ(g.MemoLine, QStringLiteral("+/-:0, +:0, -:0"));
    StatGraphs graphs;
    graphs.showGraphs(g);
    // The same widget takes a second set of graphs, so showing must also work over graphs already
    // there.
    graphs.showGraphs(SignGraphs(s, GraphPanel::ModelB, scene.setup, 0, false));
}

TEST(AspectStatsTest, TableRowsAndMirroredCells)
{
    StatsScene scene;
    scene.setup.Cusps[1].Shown = false;
    scene.setup.Cusps[2].Shown = false;
    const AspectTableLayout rows = AspectTableRows(scene.setup);
    ASSERT_EQ(rows.size(), 5 + 10);
    EXPECT_EQ(rows.Headers[4], QStringLiteral("p4"));
    EXPECT_EQ(rows.Headers[5], QStringLiteral("c0"));
    EXPECT_EQ(rows.Headers[6], QStringLiteral("c3")); // hidden cusps leave no gap
    // Row 0 of the table is the header, so the points take rows 1 to 5, cusp 0 row 6 and cusps 3
    // to 9 rows 7 to 13. Headers has no entry for the header row: Headers[5] belongs to row 6.
    EXPECT_EQ(rows.CuspRow[9], 13);
    scene.options.AspectFilter5 = true;
    // Cells hold the aspect's position in chart.Aspects, or -1 when empty. The row comes from the
    // aspect's Second and the column from its First; the last argument false adds the mirrored
    // cell, except for a cusp-cusp pair.
    const AspectCells within = AspectTableCells(scene.inputs(), rows, false);
    // Sun-Mercury conjunction (First 2, Second 0): row of the Sun, column of
    // Mercury, and mirrored; the cusp-cusp pair in one cell only.
    EXPECT_EQ(within.at(1, 3), 0);
    EXPECT_EQ(within.at(3, 1), 0);
    EXPECT_EQ(within.at(4, 13), 2); // Venus' row, the tenth cusp's column
    EXPECT_EQ(within.at(13, 4), 2);
    EXPECT_EQ(within.at(10, 6), 3); // cusp 6's row, cusp 0's column
    EXPECT_EQ(within.at(6, 10), -1);
    const AspectCells between = AspectTableCells(scene.inputs(), rows, true);
    // With the last argument true the two sides are not interchangeable, so the mirrored cell
    // stays empty.
    EXPECT_EQ(between.at(3, 1), -1);

    TParametrosCfgRdx none = SetupWith({});
    for (auto& item : none.Items)
        item.Shown = false;
    for (auto& cusp : none.Cusps)
        cusp.Shown = false;
    EXPECT_EQ(AspectTableRows(none).size(), 0);
}

TEST(AspectStatsTest, GraphSeriesHoldTheRecord)
{
    StatsScene scene;
    const TAspectStats s = CountAspectStats(scene.inputs());
    const PanelGraphs signs = SignGraphs(s, GraphPanel::ModelA, scene.setup, 0, false);
    EXPECT_EQ(signs.Type.Title, QStringLiteral("Elementos Modelo A"));
    ASSERT_EQ(signs.Type.Series[0].size(), 4u);
    EXPECT_EQ(signs.Type.Series[0][0].Label, QStringLiteral("Fue"));
    EXPECT_EQ(signs.Type.Series[0][0].Value, 2);
    // Houses lists the signs backwards: entry 0 is index 11, Pisces.
    EXPECT_EQ(signs.Houses.Series[0].front().Value, s.Signs[11]); // from Pisces down
    EXPECT_TRUE(signs.Houses.Series[0].front().Label.isEmpty());  // without names
    EXPECT_EQ(SignGraphs(s, GraphPanel::ModelB, scene.setup, 0, true).Angle.Series[0][0].Label,
              QStringLiteral("Lid"));
    const QStringList names = {"Sol", "Luna", "Mercurio", "Venus", "Marte"};
    const PanelGraphs aspects = AspectGraphs(s, GraphPanel::Prog, scene.setup, 0, scene.definitions, names);
    EXPECT_TRUE(aspects.Houses.Title.isEmpty());
    EXPECT_EQ(aspects.Type.Title, QStringLiteral("Tipo Prog"));
    ASSERT_EQ(aspects.Angle.Series[0].size(), 3u);
    // The aspects named by their angles in whole degrees.
    EXPECT_EQ(aspects.Angle.Series[0][2].Label, QStringLiteral("180"));
    std::vector<TInfoAspecto> odd = scene.definitions;
    // The label drops the fraction and does not round: 72.9 becomes 72, not 73.
    odd[1].AspectoValue = 72.9;
    EXPECT_EQ(AspectGraphs(s, GraphPanel::Prog, scene.setup, 0, odd, names).Angle.Series[0][1].Label,
              QStringLiteral("72"));
    ASSERT_EQ(aspects.Class.Series[0].size(), 2u); // no cusp-cusp bar
    EXPECT_EQ(aspects.Class.Series[0][1].Label, QStringLiteral("IC"));
    ASSERT_EQ(aspects.Items.Series[0].size(), 5u);
    EXPECT_EQ(aspects.Items.Series[0][1].Label, QStringLiteral("Luna"));
    // Series are by type and entries by house, here in ascending order: type 2 in house 10 is
    // ByHouse[9][2], the Mars opposition plus the square to that cusp.
    EXPECT_EQ(aspects.Houses.Series[2][9].Value, 2);
    EXPECT_EQ(aspects.MemoLine, QStringLiteral("+/-:1, +:0, -:2"));
}

// For each of four wheels the table holds exactly the chart's drawn aspects
// that pass the filters, each in its cell, in the list's order.
TEST(AspectStatsTest, AspectTableOfFourWheelsHoldsTheAspectList)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    SampleScene scene;
    auto& [setup, lists, charts, options, views] = scene;
    options.AspectFilter5 = true;
    DignityTables weights;
    for (int k = 0; k < kRadixCount; ++k) {
        TDataRadix& chart = *charts[size_t(k)];
        // Checks that the list is in order of separation; equal neighbours are allowed.
        for (size_t i = 1; i < chart.Aspects.size(); ++i)
            EXPECT_LE(CompareAspectsBySeparation(chart.Aspects[i - 1], chart.Aspects[i]), 0);
        AspectTable table;
        AspectTableInputs in{&setup,  &options, &lists.context, &chart, QStringLiteral("R%1").arg(k + 1),
                             &weights};
        const TAspectStats stats = table.rebuild(in);
        int passing = 0;
        std::set<int> expected;
        // Recomputes the filter independently of the table. An aspect whose strength equals the
        // minimum passes.
        for (size_t i = 0; i < chart.Aspects.size(); ++i)
            if (AspectKindAllowed(options, chart.Aspects[i].Group) &&
                !(options.AspectStrengthMin > chart.Aspects[i].Exactness)) {
                ++passing;
                expected.insert(int(i));
            }
        EXPECT_EQ(stats.Count, passing) << "chart " << k;
        EXPECT_EQ(table.caption(),
                  AspectCountCaption(QStringLiteral("R%1").arg(k + 1), passing, int(chart.Aspects.size())));
        // A set, because an aspect shown in two mirrored cells must count once. Row and column 0
        // are headers and are skipped; the cell text is the aspect's position in the list.
        std::set<int> shown;
        const AspectTableModel& model = table.model();
        for (int r = 1; r < model.rowCount(); ++r)
            for (int c = 1; c < model.columnCount(); ++c) {
                const QString text = model.data(model.index(r, c)).toString();
                if (!text.isEmpty())
                    shown.insert(text.toInt());
            }
        EXPECT_EQ(shown, expected) << "chart " << k;
    }
}

// Compares the widgets with stored pictures. Both are given a fixed size before they are grabbed,
// since the picture depends on it, and the graphs are drawn from the record that the table's
// rebuild returned.
TEST(AspectStatsTest, TableAndGraphLookRight)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    SampleScene scene;
    auto& [setup, lists, charts, options, views] = scene;
    options.AspectFilter4 = false;
    DignityTables weights;
    weights.PtosItemsView.fill(true);
    AspectTable table;
    AspectTableInputs in{&setup, &options, &lists.context, charts[0].get(), QStringLiteral("R1"), &weights};
    const TAspectStats stats = table.rebuild(in);
    table.resize(20 * 27 + 6, 18 * 27 + 30);
    ExpectMatchesReference(table.grid()->grab().toImage(), QStringLiteral("aspect_table"), 0.01);

    StatGraphs graphs;
    QStringList names;
    for (int i = 0; i < kPointCount; ++i)
        names << QStringLiteral("P%1").arg(i);
    graphs.showGraphs(AspectGraphs(stats, GraphPanel::ModelA, setup, 0, lists.definitions, names));
    graphs.resize(900, 500);
    ExpectMatchesReference(graphs.grab().toImage(), QStringLiteral("aspect_graphs"), 0.02);
}

// Where the printed graphs go: model B only when the ascensional model is
// configured; both models share the height; halves by integer division.
TEST(AspectStatsTest, PrintedGraphPlaces)
{
    // Takes left, top, right and bottom edges, not width and height, so neighbouring places share
    // a number.
    const auto E = RectFromEdges;
    struct Case {
        const char* what;
        // As the cases use them, models is 0 for both, 1 for A, 2 for B; layout is 0 for groups, 1
        // for houses, 2 for both. Graphs 0 and 5 are the houses of A and B, 1 to 4 and 6 to 9
        // their groups.
        int models, layout;
        bool modelB;
        int width, height;
        std::vector<GraphPlace> places;
    };
    // The odd sizes of the first case show where the remainder goes: 1001 / 2 = 500 leaves 501 for
    // the right column. Of the height 801, model A gets 400 in rows of 200, and B the other 401,
    // in rows of 200 and 201.
    const Case cases[] = {
        {"both models, groups",
         0,
         0,
         true,
         1001,
         801,
         {{1, E(0, 0, 500, 200)},
          {2, E(500, 0, 1001, 200)},
          {3, E(0, 200, 500, 400)},
          {4, E(500, 200, 1001, 400)},
          {6, E(0, 400, 500, 600)},
          {7, E(500, 400, 1001, 600)},
          {8, E(0, 600, 500, 801)},
          {9, E(500, 600, 1001, 801)}}},
        {"model B not configured: A alone takes the area", 0, 1, false, 1000, 800, {{0, E(0, 0, 1000, 800)}}},
        {"model B asked for but not configured", 2, 0, false, 1000, 800, {}},
        {"model B alone, houses", 2, 1, true, 1000, 800, {{5, E(0, 0, 1000, 800)}}},
        {"model A, houses beside the groups",
         1,
         2,
         true,
         1000,
         600,
         {{0, E(0, 0, 400, 600)},
          {1, E(400, 0, 700, 300)},
          {2, E(700, 0, 1000, 300)},
          {3, E(400, 300, 700, 600)},
          {4, E(700, 300, 1000, 600)}}},
    };
    for (const Case& c : cases) {
        const std::vector<GraphPlace> places =
            ChartPanelRects(c.models, c.layout, c.modelB, c.width, c.height);
        // Stops here on a different count, because the loop below indexes both lists; it also
        // fixes the order of the places.
        ASSERT_EQ(places.size(), c.places.size()) << c.what;
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].Graph, c.places[i].Graph) << c.what << " " << i;
            EXPECT_EQ(places[i].Rect, c.places[i].Rect) << c.what << " " << i;
        }
    }
}
