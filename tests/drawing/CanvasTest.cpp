#include "drawing/Canvas.h"

#include "tests/drawing/DrawingFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

TEST(CanvasTest, RectanglesAreHalfOpen)
{
    const QRect r = RectFromEdges(10, 20, 30, 40);
    struct Case {
        QPoint p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{29, 39}, true},  {{30, 39}, false}, {{29, 40}, false},
        {{9, 25}, false}, {{15, 19}, false}, {{30, 40}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PtInRect(r, c.p), c.inside) << c.p.x() << "," << c.p.y();
    EXPECT_FALSE(PtInRect(RectFromEdges(5, 5, 5, 9), {5, 6})); // no width
    EXPECT_FALSE(PtInRect(RectFromEdges(9, 5, 5, 9), {6, 6})); // right before left
}

TEST(CanvasTest, ColoursAreBlueGreenRedAndSystemColoursResolve)
{
    EXPECT_EQ(ColorFromWin(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromWin(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColorFromWin(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ResolveSystemColor(int(0x8000000F)), 0xF0F0F0); // button face
    EXPECT_EQ(ResolveSystemColor(int(0x80000005)), 0xFFFFFF); // window
    EXPECT_EQ(ResolveSystemColor(int(0x800000FF)), 0);        // no such system colour
}

TEST(CanvasTest, FaceNamesMapToInstalledFaces)
{
    EXPECT_EQ(ResolveFontFace(QStringLiteral("arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(ResolveFontFace(QStringLiteral("Arial Narrow")), QStringLiteral("Liberation Sans Narrow"));
    EXPECT_EQ(ResolveFontFace(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(ResolveFontFace(QStringLiteral("Ms Sans Serif")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(ResolveFontFace(QStringLiteral("KSTRFont")), QStringLiteral("KSTRFont"));
}

// Point sizes become pixels through the target's dots per inch.
TEST(CanvasTest, PointSizesFollowTheTargetsResolution)
{
    struct Case {
        int dpi;
        int points;
        int pixels;
    };
    const Case cases[] = {{96, 12, 16}, {96, 9, 12}, {120, 10, 17}, {600, 8, 67}, {96, 0, 0}, {96, -3, 0}};
    for (const Case& c : cases) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.setDotsPerMeterY(int(std::lround(c.dpi / 0.0254)));
        image.setDotsPerMeterX(image.dotsPerMeterY());
        QPainter painter(&image);
        Canvas canvas(painter);
        canvas.setFont(QStringLiteral("Arial"), c.points);
        EXPECT_EQ(canvas.fontPixelSize(), c.pixels) << c.dpi << " dpi " << c.points << " pt";
    }
}

// Text stands below and to the right of the point it is placed at, is cut
// to its rectangle, and a size of nothing draws nothing.
TEST(CanvasTest, TextIsPlacedByItsTopLeftCornerAndClipped)
{
    QImage image = NewImage(200, 100);
    {
        QPainter painter(&image);
        Canvas canvas(painter);
        canvas.setFont(QStringLiteral("Arial"), 30);
        canvas.setFontColor(0);
        canvas.textOut(20, 30, QStringLiteral("HH"));
        const QSize e = canvas.textExtent(QStringLiteral("HH"));
        EXPECT_GT(e.width(), 30);
        EXPECT_GT(e.height(), 30);
        // Half of the text, cut at x = 150.
        canvas.textRect(RectFromEdges(120, 30, 150, 100), 120, 30, QStringLiteral("HH"));
        canvas.setFontSize(0);
        EXPECT_EQ(canvas.textExtent(QStringLiteral("HH")), QSize(0, 0));
        canvas.textOut(20, 0, QStringLiteral("HH"));
    }
    EXPECT_EQ(CountPixels(image, QRect(0, 0, 200, 30), Qt::black, 100), 0);   // nothing above the cells
    EXPECT_GT(CountPixels(image, QRect(20, 30, 60, 50), Qt::black, 100), 50); // the first text
    EXPECT_GT(CountPixels(image, QRect(120, 30, 30, 50), Qt::black, 100), 20);
    EXPECT_EQ(CountPixels(image, QRect(150, 0, 50, 100), Qt::black, 100), 0); // clipped
}

// Pens: a width of 0 is one pixel, dash patterns with empty entries draw
// dots, and nothing fails on degenerate shapes.
TEST(CanvasTest, DegeneratePensAndShapesDrawSensibly)
{
    QImage image = NewImage(100, 40);
    {
        QPainter painter(&image);
        Canvas canvas(painter);
        canvas.setPen(0x0000FF, 0);
        canvas.line(0, 10, 99, 10);
        canvas.setDashPen(0x0000FF, 1, {0, 2, 0, 2});
        canvas.line(0, 20, 99, 20);
        canvas.setDashPen(0x0000FF, 0, {0, 0, 0, 0});
        canvas.line(0, 30, 99, 30);
        canvas.ellipse(5, 5, 5, 20);
        canvas.rectangle(9, 9, 3, 3);
        canvas.polygon({});
    }
    EXPECT_GT(CountPixels(image, QRect(0, 10, 100, 1), Qt::red, 60), 95);
    const int dotted = CountPixels(image, QRect(0, 19, 100, 3), Qt::red, 100);
    EXPECT_GT(dotted, 10);
    EXPECT_LT(dotted, 150);
}

TEST(CanvasTest, RingSectorsCoverTheirBand)
{
    QImage image = NewImage(200, 200);
    {
        QPainter painter(&image);
        Canvas canvas(painter);
        canvas.fillPath(RingSectorPath(QPointF(100, 100), 50, 90, 0, 90), 0x0000FF);
    }
    // The sector from 0 to 90 degrees counter-clockwise is the upper right.
    EXPECT_EQ(image.pixelColor(100 + 49, 100 - 49), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(100 + 20, 100 - 20), QColor(Qt::white)); // inside the inner radius
    EXPECT_EQ(image.pixelColor(100 + 49, 100 + 49), QColor(Qt::white)); // lower right
    EXPECT_EQ(image.pixelColor(100 - 49, 100 - 49), QColor(Qt::white)); // upper left
}
