/*
 * Checks the chart page on two levels: PlaceChartPage alone, compared as plain rectangles, and
 * whole pages painted by DrawChartWheel into pictures and a PDF. The Page fixture joins the sample
 * charts with fixed options and hands the drawing code pointers to its own region list and wheel
 * area, so these can be read once a draw has returned. The painted pages are then judged by
 * reference pictures, by counts of pixels in chosen areas, or by comparing two drawings of the
 * same scene. The painting tests ask for the glyph fonts first, because their results depend on
 * them.
 */
#include "drawing/KSTR_AstroDraw.h"

#include "drawing/Canvas.h"
#include "drawing/KSTR_CfgParams.h"
#include "platform/Numbers.h"
#include "tests/drawing/DrawingFixtures.h"
#include "tests/support/GlyphProbe.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <map>

namespace {

// A page of the sample charts with the factory setup.
struct Page : SampleScene {
    // Filled through the HitRegionSink pointers that draw passes on, as is wheelArea, so both
    // describe the page drawn last and mean nothing before the first draw.
    std::vector<TInfoRectDraw> regions;
    QRect wheelArea;

    Page()
    {
        options.DrawIconAspect = true;
        options.ViewHeader = true;
        options.AspectFilter5 = false;
        // The number of wheels less one: 0 is a single wheel and 3 is four. Tests that need more
        // wheels raise it before drawing.
        options.Wheels = 0;
        options.Horizon = 12;
        options.AspectFilter4 = false;
    }

    // The width and height are the right and bottom edges counted from the canvas origin, not the
    // size of the page: left and top are taken off them before the call.
    void draw(QPainter& painter, int width, int height, bool footer = false, int zoom = 100, int left = 0,
              int top = 0)
    {
        DrawChartWheel(charts, options, views, setup, lists.context, painter, left, top, width - left,
                       height - top, zoom, footer, false, HitRegionSink{&regions, &wheelArea});
    }

    QImage image(int width, int height, bool footer = false)
    {
        QImage image = NewImage(width, height);
        QPainter painter(&image);
        draw(painter, width, height, footer);
        return image;
    }
};

} // namespace

// Where the grid and the wheels go for every page mode.
TEST(ChartPageTest, PlacementOfEveryMode)
{
    struct Case {
        const char* what;
        int mode;
        bool grid, gridLeft, footer;
        int left, top, right, bottom;
        // Stays a default QRect when the case has no grid, and the layout must then return exactly
        // that.
        QRect grid_;
        // In drawing order, which runs down the columns: top left, bottom left, top right, bottom
        // right.
        std::vector<QRect> wheels;
    };
    // The right and bottom edges are exclusive, so neighbours share a number: a wheel ending at
    // 800 touches a grid starting at 800 without overlapping it.
    const auto E = RectFromEdges;
    // Tiled wheels split at half the right and bottom edges, not at the middle of the area, unless
    // the grid is set on the left. On paper from (30, 20) to (970, 580) with a footer of 30, the
    // wheels end at 580 - 30 = 550 and split at x = 970 / 2 = 485 and y = 550 / 2 = 275. With the
    // grid on the left of a 1000 wide page, x splits at the middle of 200 to 1000, which is 600.
    const Case cases[] = {
        {"one wheel", 0, false, false, false, 0, 0, 1000, 600, QRect(), {E(0, 0, 1000, 600)}},
        {"grid on the right",
         0,
         true,
         false,
         false,
         0,
         0,
         1000,
         600,
         E(800, 0, 1000, 600),
         {E(0, 0, 800, 600)}},
        {"grid on the left",
         0,
         true,
         true,
         false,
         0,
         0,
         1000,
         600,
         E(0, 0, 200, 600),
         {E(200, 0, 1000, 600)}},
        {"grid on the left on paper: the grid ends where the wheel starts",
         0,
         true,
         true,
         false,
         30,
         20,
         970,
         580,
         E(30, 20, 230, 580),
         {E(230, 20, 970, 580)}},
        {"footer", 0, false, false, true, 0, 0, 1000, 600, QRect(), {E(0, 0, 1000, 570)}},
        {"two stacked with footer",
         1,
         false,
         false,
         true,
         0,
         0,
         1000,
         600,
         QRect(),
         {E(0, 0, 1000, 285), E(0, 285, 1000, 570)}},
        {"two stacked, grid right",
         1,
         true,
         false,
         false,
         0,
         0,
         1000,
         600,
         E(800, 0, 1000, 600),
         {E(0, 0, 800, 300), E(0, 300, 800, 600)}},
        {"four tiled, grid right",
         3,
         true,
         false,
         false,
         0,
         0,
         1000,
         600,
         E(800, 0, 1000, 600),
         {E(0, 0, 400, 300), E(0, 300, 400, 600), E(400, 0, 800, 300), E(400, 300, 800, 600)}},
        {"four tiled, grid left",
         3,
         true,
         true,
         false,
         0,
         0,
         1000,
         600,
         E(0, 0, 200, 600),
         {E(200, 0, 600, 300), E(200, 300, 600, 600), E(600, 0, 1000, 300), E(600, 300, 1000, 600)}},
        {"three tiled on paper, footer",
         2,
         false,
         false,
         true,
         30,
         20,
         970,
         580,
         QRect(),
         {E(30, 20, 485, 275), E(30, 275, 485, 550), E(485, 20, 970, 275)}},
        {"four tiled, grid right, footer",
         3,
         true,
         false,
         true,
         0,
         0,
         1000,
         600,
         E(800, 0, 1000, 600),
         {E(0, 0, 400, 285), E(0, 285, 400, 570), E(400, 0, 800, 285), E(400, 285, 800, 570)}},
        {"three concentric, grid left",
         6,
         true,
         true,
         false,
         0,
         0,
         1000,
         600,
         E(0, 0, 200, 600),
         {E(200, 0, 1000, 600), E(200, 0, 1000, 600), E(200, 0, 1000, 600)}},
        {"four concentric, footer",
         7,
         false,
         false,
         true,
         0,
         0,
         1000,
         600,
         QRect(),
         {E(0, 0, 1000, 570), E(0, 0, 1000, 570), E(0, 0, 1000, 570), E(0, 0, 1000, 570)}},
    };
    for (const Case& c : cases) {
        // The grid is 200 wide and the footer 30 high in these cases. The footer shortens the
        // wheels only: a grid beside it still runs to the bottom of the page.
        const PageLayout layout =
            PlaceChartPage(c.mode, c.grid, c.gridLeft, 200, c.footer, 30, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(layout.Grid, c.grid_) << c.what;
        // Must stop the test on a mismatch, because the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(layout.WheelCount, int(c.wheels.size())) << c.what;
        for (size_t k = 0; k < c.wheels.size(); ++k)
            EXPECT_EQ(layout.Wheels[k], c.wheels[k]) << c.what << ", wheel " << k;
        // The footer's lower edge is the bottom of the page, whether a footer is wanted or not.
        EXPECT_EQ(layout.FooterBottom, c.bottom) << c.what;
    }
    // The mode joins two options: Wheels alone gives the stacked and tiled modes, and Layout 1
    // adds 4, so 2 becomes 6, the three concentric wheels of the table above.
    TAppOpciones options;
    options.Wheels = 2;
    EXPECT_EQ(PageMode(options), 2);
    options.Layout = 1;
    EXPECT_EQ(PageMode(options), 6);
}

// A chart setup without tables: a white page with the red message, no
// footer, and the old hit regions gone.
TEST(ChartPageTest, EmptySetupPage)
{
    // Qt silently puts another font in place of a missing one, which would show up below only as
    // puzzling pixel differences.
    ASSERT_TRUE(EnsureGlyphFonts());
    Page page;
    page.setup = TParametrosCfgRdx();
    // Three dummy entries, so that an empty list afterwards proves the draw cleared it and did not
    // merely add nothing.
    page.regions.resize(3);
    // Starts black, so the white counted below can only come from the page itself.
    QImage image = NewImage(600, 400, Qt::black);
    {
        QPainter painter(&image);
        page.draw(painter, 600, 400, true);
    }
    EXPECT_TRUE(page.regions.empty());
    // The message stands around the middle of the 400 rows. A tolerance of 60 also counts the
    // blended edges of its letters, while the white areas above and below allow no deviation at
    // all.
    EXPECT_GT(CountPixels(image, QRect(0, 190, 600, 40), Qt::red, 60), 100);
    EXPECT_EQ(CountPixels(image, QRect(0, 0, 600, 180), Qt::white, 0), 600 * 180);
    EXPECT_EQ(CountPixels(image, QRect(0, 240, 600, 160), Qt::white, 0), 600 * 160); // no footer
    ExpectMatchesReference(image, QStringLiteral("page_empty_setup"));
}

TEST(ChartPageTest, OneWheelWithAspects)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    Page page;
    const QImage image = page.image(800, 800, true);
    ExpectMatchesReference(image, QStringLiteral("page_one_wheel"));
    // Every shown point and every house number left a region.
    int points = 0, cusps = 0;
    for (const TInfoRectDraw& r : page.regions)
        (r.Kind == 0 ? points : cusps) += 1;
    EXPECT_EQ(points, 14);
    EXPECT_EQ(cusps, 12);
    EXPECT_EQ(page.wheelArea, RectFromEdges(0, 0, 800, 778)) << "two lines of the footer font kept free";
}

TEST(ChartPageTest, FourTiledWheelsWithTheGridOnTheRight)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    Page page;
    page.options.Wheels = 3;
    // Turns on the grid, which takes its strip at the right before the four wheels share the rest.
    page.options.ViewTable = true;
    page.options.ShowRing2 = page.options.ShowRing3 = page.options.ShowRing4 = true;
    const QImage image = page.image(1600, 1000);
    ExpectMatchesReference(image, QStringLiteral("page_four_tiled_grid_right"));
}

TEST(ChartPageTest, ThreeConcentricRings)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    Page page;
    page.options.Wheels = 2;
    page.options.Layout = 1;
    page.options.ShowRing2 = page.options.ShowRing3 = true;
    page.views[0].CT = 1;
    page.views[1].CT = 3;
    page.views[2].CT = 4;
    // The first wheel is left out, since the flag marks a wheel whose aspects are sought against
    // the first.
    for (int k = 1; k < 3; ++k)
        page.charts[size_t(k)]->AspBetween = true;
    const QImage image = page.image(900, 900);
    ExpectMatchesReference(image, QStringLiteral("page_three_concentric"));
}

// Concentric wheels that share one table (a one-wheel table on every ring):
// each is drawn over the ones before at the same size, and its sign, house
// and centre fills, which spread over the page's background only, hide
// nothing of them: the first chart's aspects and glyphs stay on the page,
// with two, three or four wheels.
TEST(ChartPageTest, ConcentricWheelsOfOneTableHideNoneOfTheWheelsBefore)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    const int size = 800;
    // The yardstick: the first chart by itself. Its regions and wheelArea are read below, so it
    // has to be drawn before them.
    Page alone;
    const QImage first = alone.image(size, size);
    std::vector<QRect> glyphs;
    for (const TInfoRectDraw& r : alone.regions)
        if (r.Ring == 0 && r.Kind == 0)
            glyphs.push_back(r.Rect);
    // Keeps the glyph check from passing on an empty or nearly empty list.
    ASSERT_GT(glyphs.size(), 10u);
    const QRect centre = alone.wheelArea;
    const QPoint c = centre.center();
    // The radius of the area searched for aspect lines: 40 % of half the wheel's size, which is 90
    // % of the shorter side. For 800 that is 720, then 144, and the 4 taken off keep the circle's
    // own outline out of the count, giving 140.
    const int inner = MulDiv(MulDiv(std::min(centre.width(), centre.height()), 90, 100), 40, 200) - 4;
    // Lines and glyphs count as ink, even coloured ones (pure red has a lightness of about 127),
    // while white and pale fills do not.
    auto ink = [](const QColor& p) { return p.lightness() < 200; };
    for (int wheels : {1, 2, 3}) {
        SCOPED_TRACE(wheels + 1);
        Page page;
        page.options.Wheels = wheels;
        page.options.Layout = 1;
        page.options.ShowRing2 = page.options.ShowRing3 = page.options.ShowRing4 = true;
        const QImage image = page.image(size, size);
        // The first chart's aspect lines inside the inner circle.
        int lines = 0, kept = 0;
        for (int y = c.y() - inner; y <= c.y() + inner; ++y)
            for (int x = c.x() - inner; x <= c.x() + inner; ++x) {
                // Skips what lies outside the circle or was blank in the first chart's own
                // picture, so later charts' extra lines are not counted.
                if ((x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y()) > inner * inner ||
                    !ink(first.pixelColor(x, y)))
                    continue;
                ++lines;
                // Compares darkness, not colour: a later line crossing this pixel still counts as
                // kept, a pale fill laid over it does not.
                kept += ink(image.pixelColor(x, y)) ? 1 : 0;
            }
        // Without lines the next check would read 0 >= 0 and pass.
        ASSERT_GT(lines, 500);
        // (A few pixels may lie under a later chart's lines.)
        EXPECT_GE(kept * 100, lines * 97) << "the first chart's aspects: " << kept << " of " << lines;
        // The first chart's glyphs: most of each glyph's pixels as they were.
        const int shown = GlyphsKept(first, image, glyphs);
        // (A later chart's glyph may stand on one of them.)
        EXPECT_GE(shown * 10, int(glyphs.size()) * 8)
            << "the first chart's glyphs: " << shown << " of " << glyphs.size();
    }
}

// The same page in a PDF is vector output with the layout of the picture.
TEST(ChartPageTest, PdfPageIsVectorsWithTheSameLayout)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    TempFolder folder;
    const QString pdf = folder.path(QStringLiteral("page.pdf"));
    Page page;
    int width = 0, height = 0;
    {
        QPdfWriter writer(pdf);
        // The same 100 dots per inch are used for pdftoppm and for the comparison picture, so one
        // unit of the page is one pixel in all three.
        writer.setResolution(100);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the writer's width and height cover the whole sheet, as the rendered
        // page does. They are read only after resolution, size and margins are set, because they
        // follow from them.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        width = writer.width();
        height = writer.height();
        page.draw(painter, width, height, true);
    }
    // Read after the block above has destroyed the painter and then the writer, which completes
    // the file.
    const QByteArray bytes = ReadFileBytes(pdf);
    ASSERT_FALSE(bytes.isEmpty());
    // These keys stand in the PDF's object dictionaries, which are plain text even where the
    // streams are compressed. FontFile2 is the key of an embedded TrueType font.
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "the page holds a picture instead of vectors";
    EXPECT_TRUE(bytes.contains("/FontFile2")) << "the glyph fonts are embedded";

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QProcess process;
    // With -singlefile no page number is added to the name, and pdftoppm appends the extension
    // itself, hence "page" here and "page.png" below.
    process.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                             QStringLiteral("-singlefile"), pdf, folder.path(QStringLiteral("page"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    QImage rendered(folder.path(QStringLiteral("page.png")));
    // Also catches a pdftoppm that ended with an error, as the exit code is not looked at.
    ASSERT_FALSE(rendered.isNull());
    EXPECT_NEAR(rendered.width(), width, 1);
    EXPECT_NEAR(rendered.height(), height, 1);

    // Takes the rendered size, which may be a pixel off, so that the loops below stay inside both
    // pictures.
    QImage image = NewImage(rendered.width(), rendered.height());
    // 3937 dots per metre are 100 per inch. Set before the painter starts, so that fonts sized in
    // points come out as large as in the PDF.
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    {
        Page again;
        QPainter painter(&image);
        again.draw(painter, width, height, true);
    }
    // Text is rasterised by another engine; the lines, fills and glyphs
    // must stand in the same places.
    rendered = rendered.convertToFormat(QImage::Format_RGB32);
    // A pixel differs only when its grey is more than 96 of 255 levels off, which lets smoothed
    // edges pass. Less than one pixel in a hundred may do so.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(rendered.pixel(x, y))) > 96)
                ++differing;
    EXPECT_LT(double(differing) / (image.width() * image.height()), 0.01) << differing << " pixels differ";
}
