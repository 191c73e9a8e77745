// Details of the wheel page and its panels and exports: where the cusp
// labels stand, where tiled wheels split, which rows the panel over all
// rings lists, and how wide the exported picture is on paper.

#include "drawing/ChartExports.h"
#include "drawing/KSTR_AstroDraw.h"
#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "drawing/KSTR_HitRegions.h"
#include "drawing/KSTR_InfoPanels.h"
#include "drawing/KSTR_WheelRing.h"
#include "tests/drawing/DrawingFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

// The mean signed angle (degrees, counter-clockwise positive) of the dark
// pixels between 70 % and 90 % of the ring's radius within 15° of the
// screen angle a, and how many there are.
std::pair<double, int> InkAround(const QImage& image, const RingFrame& frame, double a)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() > 128)
                continue;
            const double dx = x - frame.C.x(), dy = frame.C.y() - y;
            const double r = std::hypot(dx, dy) * 100 / frame.Rpx;
            if (r < 70 || r > 90)
                continue;
            const double d = std::remainder(std::atan2(dy, dx) * 180 / M_PI - a, 360.0);
            if (std::abs(d) <= 15) {
                sum += d;
                ++n;
            }
        }
    return {n ? sum / n : 0, n};
}

} // namespace

// The entries of a cusp label (degrees, sign glyph, minutes, seconds) stand
// side by side along the arc, centred on the cusp: a hidden entry leaves no
// gap.
TEST(DrawingDetailsTest, CuspLabelsAreCentredOnTheirCuspWhateverEntriesAreHidden)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    struct Case {
        const char* what;
        bool sign;    // the sign glyph entry
        bool seconds; // the seconds entry
    };
    const Case cases[] = {
        {"degrees and minutes", false, false},
        {"degrees, sign and minutes", true, false},
        {"degrees, minutes and seconds", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TParametrosCfgRdx setup = SetupWith({{Prm::CBViewRadix, "1"},
                                             {Prm::CBViewPosTxt, "1"},
                                             {Prm::CBViewCasaPosTxt, "1"},
                                             {Prm::CBViewCasaSigno, c.sign ? "1" : "0"},
                                             {Prm::CBViewCasaPosTxtSeg, c.seconds ? "1" : "0"},
                                             {Prm::RBSizeAngleSepTxtPosCasas, "10"},
                                             {Prm::RBPosTxtCuspide, "80"},
                                             {Prm::RBSizeFontTxtPosCusp, "10"},
                                             {Prm::RBTxtFontCuspide, "Arial"},
                                             {Prm::RBSizeEscalaRadix, "90"}});
        auto charts = ChartsWith({}, 5);
        TAppOpciones options;
        options.PositionFormat = 1;
        const std::array<TRadixView, kRadixCount> views = InitialRadixViews();
        PageLists lists;
        QImage image = NewImage(600, 600);
        {
            QPainter painter(&image);
            Canvas canvas(painter);
            WheelRingInputs in;
            in.Charts = &charts;
            in.Options = &options;
            in.Views = &views;
            in.Setup = &setup;
            in.Context = &lists.context;
            in.SizePct = 90;
            in.Rotation = 180;
            in.Area = RectFromEdges(0, 0, 600, 600);
            in.Chart = charts[0].get();
            DrawWheelRing(canvas, in);
        }
        const RingFrame frame = RingFrameOf(RectFromEdges(0, 0, 600, 600), 90);
        for (int k = 0; k < 12; ++k) {
            const auto [mean, pixels] = InkAround(image, frame, 180 + 5 + 30 * k);
            EXPECT_GT(pixels, 40) << "cusp " << k;
            // The entries are 8.8° apart: one place too many shifts the
            // label by 4.4° or more.
            EXPECT_LT(std::abs(mean), 1.5) << "cusp " << k;
        }
    }
}

// Three or four tiled wheels split the area at the middle when the grid is
// set on the left, shown or not, and at half the right edge otherwise.
TEST(DrawingDetailsTest, TiledWheelsSplitByTheGridSideSetting)
{
    const auto E = RectFromEdges;
    struct Case {
        const char* what;
        bool grid, gridLeft;
        int left, right;
        int midX;
    };
    const Case cases[] = {
        {"paper, grid set left but hidden", false, true, 30, 970, 500},
        {"paper, grid left", true, true, 30, 970, 30 + 200 + 370},
        {"paper, grid set right, hidden", false, false, 30, 970, 485},
        {"paper, grid right", true, false, 30, 970, 385},
        {"screen, grid set left but hidden", false, true, 0, 1000, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PageLayout layout =
            PlaceChartPage(3, c.grid, c.gridLeft, 200, false, 0, c.left, 0, c.right, 600);
        EXPECT_EQ(layout.Wheels[0].right() + 1, c.midX);
        EXPECT_EQ(layout.Wheels[2].left(), c.midX);
        EXPECT_EQ(layout.Wheels[3], E(c.midX, 300, c.grid && !c.gridLeft ? c.right - 200 : c.right, 600));
    }
}

// The panel over all rings lists a cusp's cusp-cusp aspects with the other
// wheels whenever "CC" is on, whether the aspects are filtered by kind or
// by houses.
TEST(DrawingDetailsTest, ThePanelOverAllRingsListsCuspAspectsUnderEitherFilter)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    SampleScene scene;
    scene.options.Wheels = 1;
    for (auto& chart : scene.charts)
        chart->Aspects.clear();
    // The third cusp of the first wheel and the sixth of the second.
    scene.charts[1]->Aspects.push_back(AspectBetween(3, 2, 5, 0, 100, 0, 1));
    auto height = [&] {
        QImage image = NewImage(420, 400);
        QPainter painter(&image);
        Canvas canvas(painter);
        InfoPanelInputs in = scene.panelInputs();
        in.Region.Element = 2;
        in.Region.Kind = kHitCusp;
        in.Area = RectFromEdges(0, 0, 420, 400);
        return DrawInfoPanelAll(canvas, in).height();
    };
    const int oneRow = 20 + 20 + 40; // the cusp's own row
    struct Case {
        const char* what;
        bool byKind; // else by houses
        bool cuspCusp;
        int rows;
    };
    const Case cases[] = {
        {"by kind, CC on", true, true, 1},
        {"by houses, CC on", false, true, 1},
        {"by kind, CC off", true, false, 0},
        {"by houses, CC off", false, false, 0},
    };
    for (const Case& c : cases) {
        scene.options.AspectFilterShown = c.byKind;
        scene.options.AspectFilter5 = c.cuspCusp;
        EXPECT_EQ(height(), oneRow + 20 * c.rows) << c.what;
    }
}

// The exported picture is no wider on paper than the text of an A4 page
// between the usual margins, from the screens of both picture sizes.
TEST(DrawingDetailsTest, TheRtfPictureFitsTheTextWidthOfThePage)
{
    struct Case {
        int dpi, side;
    };
    for (const Case& c : {Case{96, 840}, Case{120, 1071}, Case{144, 1071}, Case{0, 840}}) {
        SCOPED_TRACE(c.dpi);
        ASSERT_EQ(ExportWheelSide(c.dpi > 0 ? c.dpi : 96), c.side);
        QImage wheel(c.side, c.side, QImage::Format_RGB32);
        wheel.fill(Qt::red);
        const QByteArray rtf = WheelRtfDocument(wheel, c.dpi);
        const QRegularExpressionMatch goal =
            QRegularExpression(QStringLiteral("\\\\picwgoal(\\d+)\\\\pichgoal(\\d+)"))
                .match(QString::fromLatin1(rtf));
        ASSERT_TRUE(goal.hasMatch());
        const int width = goal.captured(1).toInt();
        // A4 is 11906 twips wide, Letter 12240; 1800 on either side.
        EXPECT_LE(width, 11906 - 3600);
        EXPECT_GT(width, 11906 - 3600 - 100) << "as wide as the text allows";
        EXPECT_EQ(goal.captured(2).toInt(), width) << "still square";
    }
    // A small picture keeps the screen's size.
    EXPECT_EQ(RtfPictureResolution(400, 96), 96);
    EXPECT_EQ(RtfPictureResolution(840, 96), 146);
}
