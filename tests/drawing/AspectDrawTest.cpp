/*
 * Checks aspect drawing in two layers. The first calls the deciding functions directly with tables
 * of cases: which kinds of pair are allowed, which aspects pass every filter, which one is
 * selected and which dashes a style gives. The second paints whole pictures into a QImage, then
 * counts pixels of an expected colour inside small rectangles or compares the picture with a
 * stored reference. DrawContext holds addresses of the definitions and view lists, so these must
 * outlive it, and the Drawn flags of a chart's aspects mean something to a check after the drawing
 * has run.
 */
#include "drawing/KSTR_AspectDraw.h"

#include "drawing/KSTR_CfgParams.h"
#include "model/KSTR_AspCalc.h"
#include "tests/drawing/DrawingFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// Options with every kind of pair drawn and no threshold.
TAppOpciones AllKinds()
{
    TAppOpciones o;
    // Filters 3, 4 and 5 count while this flag is set; without it the kinds are chosen by the
    // three house options instead, so both parts are needed to let every kind through.
    o.AspectFilterShown = true;
    o.AspectFilter3 = o.AspectFilter4 = o.AspectFilter5 = true;
    // The threshold itself still passes, so 0 refuses no aspect whose strength is zero or more.
    o.AspectStrengthMin = 0;
    return o;
}

// Owns the two lists that a DrawContext points to. Each entry starts out marked, so a test
// switches off just the entries it is about.
struct Views {
    std::vector<TDataRoot> items;
    std::vector<TDataRoot> cusps;
    Views()
    {
        for (int i = 0; i < kPointCount; ++i)
            items.push_back({i, true});
        for (int i = 0; i < kCuspCount; ++i)
            cusps.push_back({i, true});
    }
};

} // namespace

TEST(AspectDrawTest, KindFilterByShownItemsOrByHouses)
{
    // The first flag selects the mode, the next three belong to the mode by shown items and the
    // last three to the mode by houses. Rows that expect a refusal set the flags of the other mode
    // or of the other kinds, which shows that those have no say.
    struct Case {
        bool byShown, f3, f4, f5, occupants, rulers, cusps;
        int group;
        bool allowed;
    };
    // By shown items, filter 3 admits point-point, filter 4 both point-cusp groups and filter 5
    // cusp-cusp. By houses, either occupants or rulers is enough for point-point, and cusps admits
    // point-cusp. The ninth row has filters 3 to 5 on, yet point-point is refused because neither
    // occupants nor rulers is set.
    const Case cases[] = {
        {true, true, false, false, false, false, false, kGroupPointPoint, true},
        {true, false, true, true, true, true, true, kGroupPointPoint, false},
        {true, false, true, false, false, false, false, kGroupPointCusp, true},
        {true, false, true, false, false, false, false, kGroupOtherPointCusp, true},
        {true, true, false, true, true, true, true, kGroupOtherPointCusp, false},
        {true, false, false, true, false, false, false, kGroupCuspCusp, true},
        {false, false, false, false, true, false, false, kGroupPointPoint, true},
        {false, false, false, false, false, true, false, kGroupPointPoint, true},
        {false, true, true, true, false, false, true, kGroupPointPoint, false},
        {false, false, false, false, false, false, true, kGroupPointCusp, true},
        {false, true, true, true, true, true, true, kGroupCuspCusp, false}, // never by houses
    };
    for (const Case& c : cases) {
        TAppOpciones o;
        o.AspectFilterShown = c.byShown;
        o.AspectFilter3 = c.f3;
        o.AspectFilter4 = c.f4;
        o.AspectFilter5 = c.f5;
        o.AspectsToOccupants = c.occupants;
        o.AspectsToRulers = c.rulers;
        o.AspectsToCusps = c.cusps;
        // The loop variable is a reference into the array, so subtracting the array's start gives
        // the row's index for the message.
        EXPECT_EQ(AspectKindAllowed(o, c.group), c.allowed) << "case " << (&c - cases);
    }
}

TEST(AspectDrawTest, ShownItemsDefinitionAndThreshold)
{
    TParametrosCfgRdx setup = SetupWith({});
    // Everything is shown first so that the two entries hidden next, point 4 and cusp 3, are the
    // sole cause of a refusal by the setup.
    for (auto& item : setup.Items)
        item.Shown = true;
    setup.Items[4].Shown = false;
    setup.Cusps[3].Shown = false;
    Views views;
    // Point 2 is hidden in the views but stays shown in the setup, which keeps the two conditions
    // apart.
    views.items[2].Shown = false;
    std::vector<TInfoAspecto> definitions = {Definition(0, 0, 0, 1, u'x'), Definition(90, 0, 0, 1, u'x')};
    // Definition 0 is usable and definition 1 is hidden. An index past these two, such as 7 below,
    // must be refused as well.
    definitions[1].IsShown = false;
    DrawContext context;
    context.Aspects = &definitions;
    context.ItemsView = &views.items;
    context.CuspsView = &views.cusps;

    struct Case {
        TAspecto aspect;
        bool bothInViews;
        int threshold;
        bool passes;
        const char* what;
    };
    // The arguments are group, first end, second end, definition and strength. For the pair 1 and
    // 2, point 1 is marked in the views and point 2 is not: it passes when one marked end is
    // enough and fails when both are needed. Point 1 with cusp 3 passes although that cusp is
    // hidden, while cusp 3 with cusp 5 fails for it.
    const Case cases[] = {
        {AspectBetween(0, 1, 3, 0, 50), false, 0, true, "two shown points"},
        {AspectBetween(0, 1, 4, 0, 50), false, 0, false, "a point hidden in the chart setup"},
        {AspectBetween(1, 4, 3, 0, 50), false, 0, false, "point-cusp: the point is tested"},
        {AspectBetween(1, 1, 3, 0, 50), false, 0, true, "point-cusp: not the cusp"},
        {AspectBetween(3, 3, 5, 0, 50), false, 0, false, "cusp-cusp with a hidden cusp"},
        {AspectBetween(0, 1, 2, 0, 50), false, 0, true, "one end marked in the views"},
        {AspectBetween(0, 1, 2, 0, 50), true, 0, false, "both ends needed"},
        {AspectBetween(0, 1, 3, 1, 50), false, 0, false, "definition not shown"},
        {AspectBetween(0, 1, 3, 7, 50), false, 0, false, "no such definition"},
        {AspectBetween(0, 1, 3, 0, 50), false, 50, true, "exactness at the threshold"},
        {AspectBetween(0, 1, 3, 0, 49.9f), false, 50, false, "below the threshold"},
    };
    for (const Case& c : cases) {
        // With every kind allowed, the kind filter can't be the reason for a refusal here.
        TAppOpciones o = AllKinds();
        o.AspectFilter2 = c.bothInViews;
        o.AspectStrengthMin = c.threshold;
        EXPECT_EQ(AspectPassesFilters(c.aspect, o, setup, context), c.passes) << c.what;
    }
}

TEST(AspectDrawTest, SelectedObjectOfARing)
{
    // The selection is written as ring, index and a flag that is 1 for a cusp and 0 for a point.
    struct Case {
        TAspecto aspect;
        ResaltAspecto selection;
        bool selected;
        const char* what;
    };
    // The last two arguments of AspectBetween, where given, are the rings of the two ends. Point 2
    // in ring 1 with cusp 9 in ring 0 matches the selection {1, 2, 0} but not {0, 2, 0}. Without
    // them, cusp 9 matches even when ring 3 is selected, whereas a point-point pair still compares
    // the ring.
    const Case cases[] = {
        {AspectBetween(0, 1, 4, 0), {0, 4, 0}, true, "point-point, second end"},
        {AspectBetween(0, 1, 4, 0), {1, 4, 0}, false, "point-point, another ring"},
        {AspectBetween(0, 1, 4, 0), {0, 4, 1}, false, "a cusp selected"},
        {AspectBetween(1, 2, 9, 0, 100, 1, 0), {1, 2, 0}, true, "point-cusp across wheels, the point"},
        {AspectBetween(1, 2, 9, 0, 100, 1, 0), {0, 2, 0}, false, "across wheels the ring counts"},
        {AspectBetween(1, 2, 9, 0), {3, 9, 1}, true, "within one wheel the ring is not compared"},
        {AspectBetween(3, 0, 9, 0), {0, 0, 1}, true, "cusp-cusp, either cusp"},
        {AspectBetween(3, 0, 9, 0), {0, 0, 0}, false, "cusp-cusp, a point"},
        {AspectBetween(0, 1, 4, 0), {-1, -1, -1}, false, "nothing selected"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AspectIsSelected(c.aspect, c.selection), c.selected) << c.what;
}

TEST(AspectDrawTest, DashPatternsInPixels)
{
    // An empty pattern means a solid line; the unknown style 9 at the end falls back to the same.
    EXPECT_EQ(AspectDashPattern(0, 3), DashPattern{});
    // Dashes grow with the pen: four widths of line and two of gap, so width 3 gives 12 and 6.
    EXPECT_EQ(AspectDashPattern(1, 3), (DashPattern{12, 6, 12, 6}));
    EXPECT_EQ(AspectDashPattern(3, 1), (DashPattern{4, 2, 4, 2}));
    // The dot's length is half the width in whole numbers, so width 1 gives 0 and width 5 gives 2,
    // with gaps of 2 and 10.
    EXPECT_EQ(AspectDashPattern(2, 1), (DashPattern{0, 2, 0, 2}));
    EXPECT_EQ(AspectDashPattern(2, 5), (DashPattern{2, 10, 2, 10}));
    EXPECT_EQ(AspectDashPattern(4, 2), (DashPattern{1, 4, 8, 4}));
    // Width 0 is reckoned as 1, otherwise every entry would be zero. The gaps become 2 and the
    // long dash 4.
    EXPECT_EQ(AspectDashPattern(4, 0), (DashPattern{0, 2, 4, 2}));
    EXPECT_EQ(AspectDashPattern(9, 2), DashPattern{});
}

namespace {

// A ring of 300 x 300 pixels (centre 151, 151; radius 148) with the
// aspect ends at 80 %: Aries at the left.
struct RingScene {
    TParametrosCfgRdx setup =
        SetupWith({{Prm::RBPosAsp, QStringLiteral("80")}, {Prm::RBSizeFontItems, QStringLiteral("18")}});
    // The aspects are entered by hand in the constructor, not computed from these positions, so a
    // pair need not stand at the angle of its definition: points 1 and 3 are 30.5° apart and still
    // carry the trine.
    std::vector<std::unique_ptr<TDataRadix>> charts = ChartsWith({0.5, 90, 180, 120.5});
    std::array<TRadixView, kRadixCount> views{};
    // Arguments are angle, colour, line style, width and glyph. Colours are written blue, green,
    // red, so 0x0000FF is red and 0x00A5FF is the orange (255, 165, 0).
    std::vector<TInfoAspecto> definitions = {
        Definition(90, 0x0000FF, 0, 2, QChar(0xB9)),  // red solid square
        Definition(180, 0xFF0000, 1, 1, QChar(0xB7)), // blue dashed opposition
        Definition(120, 0x00FF00, 0, 2, QChar(0xB8)), // green trine, not shown
        Definition(60, 0x00A5FF, 0, 2, QChar(0xBA)),  // orange sextile, too weak
    };
    Views lists;
    DrawContext context;
    TAppOpciones options = AllKinds();

    RingScene()
    {
        for (auto& item : setup.Items)
            item.Shown = true;
        definitions[2].IsShown = false;
        // These are addresses of members of this same object. A copied scene would go on pointing
        // to the lists of the first one.
        context.Aspects = &definitions;
        context.ItemsView = &lists.items;
        context.CuspsView = &lists.cusps;
        // Lies between the weak sextile's strength of 10 and the 80 or more of the others.
        options.AspectStrengthMin = 30;
        auto& aspects = charts[0]->Aspects;
        // One aspect for each outcome: the first two pass, the third has a hidden definition, the
        // fourth is too weak, and the fifth joins two cusps and depends on filter 5 alone.
        aspects = {AspectBetween(0, 0, 1, 0, 90), AspectBetween(0, 0, 2, 1, 95),
                   AspectBetween(0, 1, 3, 2, 80), AspectBetween(0, 3, 2, 3, 10),
                   AspectBetween(3, 0, 6, 1, 100)};
    }

    // Paints the ring on a fresh image each time, so one scene can be drawn again after its
    // options change. It also updates the Drawn flags in charts[0].
    QImage draw()
    {
        QImage image = NewImage(300, 300);
        QPainter painter(&image);
        Canvas canvas(painter);
        RingAspectInputs in;
        in.Charts = &charts;
        in.Options = &options;
        in.Views = &views;
        in.Setup = &setup;
        in.Context = &context;
        in.Frame = RingFrameOf(RectFromEdges(0, 0, 300, 300), 100);
        // Angles run counter-clockwise from the right, so adding 180 puts 0° at the left and 90°
        // at 270, the bottom.
        in.Rotation = 180;
        in.Chart = charts[0].get();
        DrawRingAspects(canvas, in);
        return image;
    }
};

} // namespace

// Lines in their definitions' colours and styles; aspects that a filter
// refuses are absent and not marked drawn, in every pass.
TEST(AspectDrawTest, RingAspectsPaintOnlyWhatPassesTheFilters)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    RingScene scene;
    scene.options.AspectFilter5 = false; // the cusp-cusp pass must not clear the others' flags
    const QImage image = scene.draw();
    const auto& aspects = scene.charts[0]->Aspects;
    EXPECT_TRUE(aspects[0].Drawn);
    EXPECT_TRUE(aspects[1].Drawn);
    EXPECT_FALSE(aspects[2].Drawn); // definition hidden
    EXPECT_FALSE(aspects[3].Drawn); // below the threshold
    EXPECT_FALSE(aspects[4].Drawn); // cusp-cusp filtered out

    // Ends at 80 % of 148 = 118 pixels: 0.5° near (33, 150), 90° at (151, 269).
    EXPECT_GT(CountPixels(image, QRect(85, 200, 20, 20), Qt::red, 60), 10);
    // The opposition runs level through the centre, dashed.
    const int blue = CountPixels(image, QRect(40, 148, 100, 5), Qt::blue, 90);
    // Just one row is counted, because the rows above and below the line are white anyway. With
    // dashes of 4 and gaps of 2 about a third of the 100 pixels is gap, some 33, well over the
    // limit.
    const int gaps = CountPixels(image, QRect(40, 150, 100, 1), Qt::white, 20);
    EXPECT_GT(blue, 30);
    EXPECT_GT(gaps, 15);
    EXPECT_EQ(CountPixels(image, image.rect(), Qt::green, 80), 0);
    EXPECT_EQ(CountPixels(image, image.rect(), QColor(255, 165, 0), 50), 0);
}

TEST(AspectDrawTest, HighlightingDrawsTheOthersSilver)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    RingScene scene;
    scene.options.HighlightAspect = true;
    scene.context.Highlight[0] = {0, 1, 0}; // the Moon (index 1) of ring 0
    const QImage image = scene.draw();
    // The square runs from about (33, 150) to (151, 269); its middle, near (92, 210), falls inside
    // this patch.
    EXPECT_GT(CountPixels(image, QRect(85, 200, 20, 20), Qt::red, 60), 10);
    // Both lines with the blue definition, the opposition of points 0 and 2 and the one between
    // cusps 0 and 6, leave out point 1, so no blue may remain anywhere.
    EXPECT_EQ(CountPixels(image, image.rect(), Qt::blue, 90), 0);
    EXPECT_GT(CountPixels(image, QRect(40, 148, 100, 5), QColor(0xC0, 0xC0, 0xC0), 30), 20);

    // Nothing selected: every line silver.
    scene.context.Highlight[0] = {};
    const QImage none = scene.draw();
    EXPECT_EQ(CountPixels(none, none.rect(), Qt::red, 60), 0);
}

TEST(AspectDrawTest, AspectLinesWithGlyphsLookRight)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    RingScene scene;
    scene.options.DrawIconAspect = true;
    scene.definitions[2].IsShown = true;
    // Together with the trine shown again, this lets all five aspects into the picture.
    scene.options.AspectStrengthMin = 0;
    QImage image = scene.draw();
    {
        // The other styles and widths beside the ring.
        QPainter painter(&image);
        Canvas canvas(painter);
        TAppOpciones o = scene.options;
        o.DrawIconAspect = false;
        for (int style = 0; style <= 4; ++style) {
            for (int w : {0, 1, 3}) {
                // Styles are 12 pixels apart. Width 3 shares its column with width 1 and goes 6
                // lower so the two don't overlap: style 4 at width 3 lies at 10 + 48 + 6 = 64.
                const int y = 10 + style * 12 + (w == 3 ? 6 : 0);
                const int x = w == 0 ? 200 : 250;
                DrawAspectLine(o, canvas, {x, y}, {x + (w == 1 ? 20 : 45), y}, 0x800000, style, w, 18,
                               QString());
            }
        }
    }
    // The inner block has ended the painter by now, so the image is complete when it is compared.
    ExpectMatchesReference(image, QStringLiteral("aspect_lines"));
}

TEST(AspectDrawTest, AspectGridListsShownPointsOfEachChart)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    TParametrosCfgRdx setup = SetupWith({{Prm::CBViewTablePos, QStringLiteral("1")},
                                         {Prm::CBViewTableLines, QStringLiteral("1")},
                                         {Prm::RBTxtFontTable, QStringLiteral("Arial")},
                                         {Prm::RBSizeFontTxtTabla, QStringLiteral("9")},
                                         {Prm::RBColorLineTable, QString::number(0xC0C0C0)},
                                         {Prm::RBColorTxtHeader, QString::number(0xFF0000)},
                                         {Prm::RBColorTxtCasa, QString::number(0x0000C0)},
                                         {Prm::CBViewColorItemPosTxt, QStringLiteral("1")},
                                         {Prm::CBViewColorItemGlifo, QStringLiteral("1")},
                                         {Prm::PointColor0, QString::number(0x0080FF)},
                                         {Prm::SignGlyphFire, QString::number(0x0000FF)}});
    for (int i = 0; i < 10; ++i)
        setup.Items[size_t(i)].Shown = true;
    auto charts = ChartsWith({10.5, 45.25, 100, 130, 170.75, 200, 250, 280, 300, 330}, 12);
    charts[0]->Display[4].Motion = kMotionRetrograde;
    // Copied after the retrograde mark is set, so both columns of the grid show the same ten
    // positions and the same motion.
    for (size_t i = 0; i < 10; ++i)
        charts[1]->Display[i] = charts[0]->Display[i];
    TAppOpciones options;
    options.ViewTable = true;
    DrawContext context;

    auto draw = [&](const TAppOpciones& o) {
        QImage image = NewImage(320, 420);
        QPainter painter(&image);
        Canvas canvas(painter);
        AspectGridInputs in;
        in.Charts = &charts;
        in.Options = &o;
        in.Setup = &setup;
        in.Context = &context;
        // Columns count from 0, so this gives two charts. With the header they need 40 + 2 × 130 =
        // 300 of the 320 pixels.
        in.LastColumn = 1;
        in.GridRect = RectFromEdges(0, 0, 320, 420);
        in.HeaderWidth = 40;
        in.ColumnWidth = 130;
        DrawAspectGrid(canvas, in);
        return image;
    };
    const QImage image = draw(options);
    // The setup's 0x0080FF is blue, green, red, hence (0xFF, 0x80, 0) here.
    EXPECT_GT(CountPixels(image, QRect(0, 0, 40, 420), QColor(0xFF, 0x80, 0), 60), 10); // the Sun's glyph
    EXPECT_GT(CountPixels(image, QRect(40, 0, 280, 30), Qt::blue, 60), 5);              // column headers
    EXPECT_GT(CountPixels(image, QRect(0, 0, 40, 420), QColor(0xC0, 0, 0), 60), 20);    // house numbers
    ExpectMatchesReference(image, QStringLiteral("aspect_grid"));

    options.ViewTable = false;
    const QImage off = draw(options);
    // A tolerance of 0 over the full area means that not one pixel was touched.
    EXPECT_EQ(CountPixels(off, off.rect(), Qt::white, 0), 320 * 420);
}
