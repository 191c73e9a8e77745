#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QPainter;

// The drawing's conventions over a QPainter, in one place: every chart
// drawing goes through a Canvas, whatever the target (screen image, printer,
// PDF, export picture).
//
// - Rectangles are given by their edges (left, top, right, bottom) with the
//   right and bottom edges exclusive; RectFromEdges turns them into a QRect
//   whose right() and bottom() are the last pixels inside, and PtInRect tests
//   a point the same half-open way.
// - Text is placed by the top-left corner of its cell (ascent + descent
//   high); TextRect clips it to a rectangle.
// - Font sizes are points, turned into pixels through the target's vertical
//   dots per inch with MulDiv(size, dpi, 72); a size of 0 or below draws no
//   text and measures as an empty extent. A negative height in pixels is a
//   cell height as Windows takes it (SetFontCellHeight).
// - Font faces named by the chart setups and the layout (Arial, Arial
//   Narrow, Times New Roman, Tahoma, MS Sans Serif, Small Fonts) are mapped
//   to installed faces of the same metrics or look (ResolveFontFace).
// - Colours are Windows values 0x00BBGGRR; system colours (0x80 in the high
//   byte) resolve to the standard desktop palette.
// - Pens: widths in device pixels (0 and 1 are both one pixel); wider pens
//   have round caps and joins; dash patterns are given in pixels.
// - Regions are filled geometrically (FillPath with a ring sector, circle or
//   triangle), never by a flood fill, so screen, printer and PDF show the
//   same vectors.
// Shapes are drawn antialiased; lines, rectangles and circles are placed on
// pixel centres so that one-pixel lines stay sharp.

// A rectangle from its edges, right and bottom exclusive.
inline QRect RectFromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
// True when p lies inside: left <= x < right and top <= y < bottom.
bool PtInRect(const QRect& rect, const QPoint& p);

// A Windows colour (0x00BBGGRR, or a system colour 0x800000nn) as the
// colour it shows.
QColor ColorFromWin(int color);
// A system colour (0x800000nn) resolved to its 0x00BBGGRR value; any other
// value unchanged (high byte cleared).
int ResolveSystemColor(int color);

// The installed face that stands for a face name (case-insensitive):
// "Arial" Liberation Sans, "Arial Narrow" Liberation Sans Narrow, "Times New
// Roman" Liberation Serif, "Courier New" Liberation Mono, "Tahoma", "MS Sans
// Serif", "Small Fonts", "Verdana" DejaVu Sans; any other name unchanged.
QString ResolveFontFace(const QString& face);

// The two glyph fonts: signs, points and aspects; the user points.
inline const QString kGlyphFace = QStringLiteral("KSTRFont");
inline const QString kUserPointFace = QStringLiteral("KSTRArabiga");

// Dash pattern of a pen in pixels: lengths of dash, gap, dash, gap ...
using DashPattern = std::vector<int>;

class Canvas {
public:
    explicit Canvas(QPainter& painter);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QPainter& painter() { return m_painter; }
    // Vertical and horizontal dots per inch of the target.
    int dpiY() const { return m_dpiY; }
    int dpiX() const { return m_dpiX; }

    // -- Fonts --------------------------------------------------------------
    // Face, size in points, style. The colour is the font's own (text is
    // drawn in it, not in the pen's).
    void setFont(const QString& face, int sizePoints, bool bold = false, bool italic = false,
                 bool underline = false);
    void setFontFace(const QString& face);
    void setFontSize(int sizePoints);
    void setFontStyle(bool bold, bool italic = false, bool underline = false);
    // A font height given as a positive cell height in pixels.
    void setFontCellHeight(int pixels);
    void setFontColor(int winColor) { m_fontColor = ColorFromWin(winColor); }
    void setFontQColor(const QColor& color) { m_fontColor = color; }
    int fontSize() const { return m_sizePoints; }
    QString fontFace() const { return m_face; }
    // Pixel height of the em (0 when no text is drawn).
    int fontPixelSize() const { return m_pixelSize; }

    // Extent of a text in the current font: advance width and cell height.
    QSize textExtent(const QString& text) const;
    int textWidth(const QString& text) const { return textExtent(text).width(); }
    int textHeight(const QString& text) const { return textExtent(text).height(); }

    // Text whose cell's top-left corner is (x, y).
    void textOut(int x, int y, const QString& text);
    // The same clipped to rect (edges as RectFromEdges).
    void textRect(const QRect& rect, int x, int y, const QString& text);

    // -- Pens and brushes ------------------------------------------------------
    void setPen(int winColor, int width = 1);
    void setPenQColor(const QColor& color, int width = 1);
    // A pen with a dash pattern in pixels and round caps and joins.
    void setDashPen(int winColor, int width, const DashPattern& pattern);
    void setNoPen();
    void setBrushClear();
    void setBrush(int winColor);
    void setBrushQColor(const QColor& color);
    // Forward-diagonal hatch in the colour, transparent between the lines.
    void setHatchBrush(int winColor);

    // -- Shapes ----------------------------------------------------------------
    void line(QPoint from, QPoint to);
    void line(int x1, int y1, int x2, int y2) { line(QPoint(x1, y1), QPoint(x2, y2)); }
    // Ellipse in the box (edges exclusive), outlined with the pen, filled
    // with the brush.
    void ellipse(int left, int top, int right, int bottom);
    void rectangle(int left, int top, int right, int bottom);
    void polygon(const std::vector<QPoint>& points);
    // Fills the box (edges exclusive) with a colour, no outline.
    void fillRect(const QRect& rect, int winColor);
    void fillRectQColor(const QRect& rect, const QColor& color);
    // Fills a region (no outline) with a colour.
    void fillPath(const QPainterPath& path, int winColor);
    // A dotted frame as the desktop draws a focus or a selected row.
    void dottedRect(const QRect& rect, int winColor);

private:
    void applyFont();
    void drawTextAt(int x, int y, const QString& text);

    QPainter& m_painter;
    int m_dpiX = 96;
    int m_dpiY = 96;
    QString m_face;
    int m_sizePoints = 8;
    int m_pixelSize = 11;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QColor m_fontColor = Qt::black;
    QFont m_font;
    bool m_fontDirty = true;
    int m_penWidth = 1;
};

// Ring sector between radii rInner and rOuter about centre, from the
// canvas angle startDeg counter-clockwise over spanDeg degrees (the canvas'
// y axis points down; angles count from the positive x axis as on a chart).
// rInner 0 gives a pie sector; spanDeg 360 a full ring.
QPainterPath RingSectorPath(QPointF centre, double rInner, double rOuter, double startDeg, double spanDeg);

// Cosine and sine of an angle in degrees, exact at multiples of 90.
double CosDeg(double deg);
double SinDeg(double deg);
