#include "drawing/KSTR_WheelRing.h"

#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "tests/drawing/DrawingFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <set>

namespace {

// One ring of the factory's classic table on a 600 x 600 image, Aries at
// the left (rotation 180), centre (301, 301), radius MulDiv(597, 500, 1000)
// x 90 % ... as RingFrameOf gives.
struct RingScene : SampleScene {
    std::vector<TInfoRectDraw> regions;
    int table = 0;

    RingScene() { options.AspectFilter4 = false; }

    RingFrame frame() const
    {
        return RingFrameOf(RectFromEdges(0, 0, 600, 600), setup.getInt(table, Prm::RBSizeEscalaRadix));
    }

    QImage draw(QColor page = Qt::white)
    {
        QImage image = NewImage(600, 600, page);
        QPainter painter(&image);
        Canvas canvas(painter);
        WheelRingInputs in;
        in.Charts = &charts;
        in.Options = &options;
        in.Views = &views;
        in.Setup = &setup;
        in.Context = &lists.context;
        in.Table = table;
        in.SizePct = setup.getInt(table, Prm::RBSizeEscalaRadix);
        in.Rotation = 180;
        in.Area = RectFromEdges(0, 0, 600, 600);
        in.Chart = charts[0].get();
        in.Regions = &regions;
        DrawWheelRing(canvas, in);
        return image;
    }

    void set(int param, const QString& value) { setup.Tables[size_t(table)][param] = value; }
};

QColor At(const QImage& image, QPoint p) { return image.pixelColor(p); }

} // namespace

// Each sign sector holds its element's fill; in black and white the signs
// stay white while the lines turn black.
TEST(WheelRingTest, SignSectorsAndColourModes)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    RingScene scene;
    for (int p : {Prm::CBViewCasaSigno, Prm::CBViewPosTxt, Prm::CBViewCasaPosTxt})
        scene.set(p, QStringLiteral("0"));
    const QImage image = scene.draw();
    const RingFrame frame = scene.frame();
    for (int sign = 0; sign < 12; ++sign) {
        // Away from the glyph (at 15°) and the ticks (85-90 %).
        const QPoint p = PolarToPoint(frame, 96, 180 + 30 * sign + 5);
        EXPECT_EQ(At(image, p), ColorFromWin(GetSignFillColor(scene.setup, 0, sign))) << "sign " << sign;
    }
    // Outside the outer circle and its labels nothing is painted.
    for (int angle = 2; angle < 360; angle += 7) {
        const QPoint p = PolarToPoint(frame, 108, angle);
        EXPECT_EQ(At(image, p), QColor(Qt::white)) << angle;
    }

    scene.options.ColorMode = 3;
    const QImage bw = scene.draw();
    for (int sign = 0; sign < 12; ++sign)
        EXPECT_EQ(At(bw, PolarToPoint(frame, 96, 180 + 30 * sign + 5)), QColor(Qt::white)) << "sign " << sign;
    // Houses are "filled" white too, the outer circle is black.
    const auto& cusps = scene.charts[0]->Cusps;
    for (int house : {0, 3, 6, 9}) {
        const QPoint p = PolarToPoint(frame, 43, 180 + cusps[size_t(house)].Value + 2);
        EXPECT_EQ(At(image, p), ColorFromWin(scene.setup.getInt(0, Prm::HouseFill1 + house))) << house;
        EXPECT_EQ(At(bw, p), QColor(Qt::white)) << house;
    }
    const QPoint onCircle = PolarToPoint(frame, 100, 180);
    EXPECT_LT(At(bw, onCircle).lightness(), 60);
    for (const QColor& c : {At(bw, onCircle), At(bw, PolarToPoint(frame, 100, 90))})
        EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "grey only";
}

// A circle whose colour switch is off is black through the colour mode, as
// every other line is: white on the inverted page, so that it stays seen.
TEST(WheelRingTest, UncolouredCirclesFollowTheColourMode)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    RingScene scene;
    scene.set(Prm::CBViewColorCircles, QStringLiteral("0"));
    const RingFrame frame = scene.frame();
    const QPoint onCircle = PolarToPoint(frame, 100, 180 + 17);
    EXPECT_LT(At(scene.draw(), onCircle).lightness(), 60) << "black as set";
    scene.options.ColorMode = 1;
    EXPECT_GT(At(scene.draw(Qt::black), onCircle).lightness(), 200) << "white when inverted";
}

// With every set on there is one tick per degree, the coarsest set's.
TEST(WheelRingTest, OneTickPerDegree)
{
    const auto ticks = DegreeTicks(true, true, true, true);
    ASSERT_EQ(ticks.size(), 360u);
    std::set<int> seen;
    for (const DegreeTick& t : ticks)
        seen.insert(t.Longitude);
    EXPECT_EQ(seen.size(), 360u);
    auto outer = [&](int longitude) {
        for (const DegreeTick& t : ticks)
            if (t.Longitude == longitude)
                return t.OuterParam;
        return -1;
    };
    EXPECT_EQ(outer(7), Prm::RBPosLineGrade1);
    EXPECT_EQ(outer(15), Prm::RBPosLineGrade5);
    EXPECT_EQ(outer(20), Prm::RBPosLineGrade10);
    EXPECT_EQ(outer(60), Prm::RBPosLineGrade30);
    EXPECT_EQ(DegreeTicks(true, false, true, false).size(), 360u);
    EXPECT_EQ(DegreeTicks(false, true, false, false).size(), 72u);
    EXPECT_TRUE(DegreeTicks(false, false, false, false).empty());
}

TEST(WheelRingTest, HouseNumbersSitMidwayAlongTheShorterArc)
{
    EXPECT_DOUBLE_EQ(HouseNumberLongitude(350, 10), 360);
    EXPECT_DOUBLE_EQ(HouseNumberLongitude(340, 20), 360);
    EXPECT_DOUBLE_EQ(HouseNumberLongitude(100, 130), 115);
    EXPECT_DOUBLE_EQ(HouseNumberLongitude(10, 350), 20);
}

TEST(WheelRingTest, PositionColumnSteps)
{
    struct Case {
        int size, dpi;
        bool glyph;
        int radius, scale, step;
    };
    const Case cases[] = {
        {8, 96, false, 400, 90, 4},   {9, 96, true, 400, 90, 2}, {2, 96, true, 400, 90, 0},
        {8, 600, false, 2500, 90, 4}, {8, 96, false, 0, 90, 0},  {0, 96, false, 400, 90, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionColumnStep(c.size, c.dpi, c.glyph, c.radius, c.scale), c.step)
            << c.size << " pt at " << c.dpi << " dpi";
}

// A drawn ring leaves a region for each shown point glyph and each house
// number; a point the ephemeris missed is drawn nowhere.
TEST(WheelRingTest, GlyphsLeaveHitRegions)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    RingScene scene;
    scene.charts[0]->Points[4].Computed = false; // Mars
    const QImage image = scene.draw();
    std::set<int> points, cusps;
    for (const TInfoRectDraw& r : scene.regions) {
        (r.Kind == 0 ? points : cusps).insert(r.Element);
        EXPECT_EQ(r.Ring, 0);
        EXPECT_GT(r.Rect.width(), 0);
    }
    EXPECT_EQ(points, (std::set<int>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 20}));
    EXPECT_EQ(cusps.size(), 12u);
    // Mars (red) is nowhere near its place at 300.2°.
    const QPoint mars = PolarToPoint(scene.frame(), 77, 180 + 300.2);
    EXPECT_EQ(CountPixels(image, QRect(mars.x() - 12, mars.y() - 12, 24, 24), QColor(205, 0, 0), 50), 0);
}

// A ring that is not shown draws its data block and, at its own centre, the
// human figure; nothing else and no regions.
TEST(WheelRingTest, HiddenRingKeepsItsDataBlockAndCentreMarks)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    RingScene scene;
    scene.set(Prm::CBViewRadix, QStringLiteral("0"));
    scene.options.ViewHeader = true;
    scene.options.ManView = true;
    const QImage image = scene.draw();
    EXPECT_TRUE(scene.regions.empty());
    EXPECT_EQ(CountPixels(image, QRect(0, 150, 600, 450), QColor(64, 64, 64), 30), 0); // no circles
    EXPECT_GT(CountPixels(image, QRect(0, 0, 200, 80), Qt::black, 90), 50);            // the data block
    const RingFrame frame = scene.frame();
    EXPECT_GT(
        CountPixels(image, QRect(frame.C.x() - 40, frame.C.y() - 80, 80, 90), QColor(192, 192, 192), 40), 20);
    EXPECT_EQ(CountPixels(image, QRect(0, 100, 60, 60), QColor(192, 192, 192), 40), 0);
}

TEST(WheelRingTest, DataBlockLines)
{
    TParametrosCfgRdx setup = FactorySetup();
    PageLists lists;
    auto charts = SampleCharts(lists.definitions, setup);
    const auto views = InitialRadixViews();
    const QStringList lines = DataBlockLines(*charts[0], views[0], setup, 0, 0, lists.context);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QString::fromUtf8("Ana Lucía Ferrer"));
    EXPECT_EQ(lines[1], QStringLiteral("Nacimiento"));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("18:00, +1h:00m"))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QString::fromUtf8("Sevilla, España"));
    EXPECT_EQ(lines[4], QString::fromUtf8("Lon:5° 59' W, Lat:37° 23' N"));
    lists.context.MidPointMode = true;
    EXPECT_EQ(DataBlockLines(*charts[0], views[0], setup, 0, 0, lists.context).size(), 2);
}

// A filled arrow head is filled with the axis colour, also at the end of
// the first segment, where the axis line runs through it.
TEST(WheelRingTest, FilledArrowHeads)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    RingScene scene;
    scene.set(Prm::CBViewEjeIconIni, QStringLiteral("1"));
    scene.set(Prm::RBPosFinEjeX, QStringLiteral("108"));
    scene.set(Prm::RBSizeEjeArrow, QStringLiteral("12"));
    for (int p : {Prm::CBViewCasaSigno, Prm::CBViewPosTxt, Prm::CBViewCasaPosTxt})
        scene.set(p, QStringLiteral("0"));
    const QImage image = scene.draw();
    // The ascendant (cusp 0) lies at 137.2°: the head's tip at 108 %, a
    // point of its body beside the axis line a little inward.
    const QPoint beside = PolarToPoint(scene.frame(), 105, 180 + scene.charts[0]->Cusps[0].Value + 0.8);
    EXPECT_TRUE(At(image, beside).red() > 120 && At(image, beside).green() < 60)
        << At(image, beside).name().toStdString();
    scene.set(Prm::CBViewEjeFillExtremos, QStringLiteral("0"));
    const QImage open = scene.draw();
    EXPECT_EQ(At(open, beside), QColor(Qt::white));
}
