/*
 * Draws text, lines and filled shapes on a QPainter from whole-pixel coordinates and Windows
 * colour values. Pen and brush setters act on the painter at once, while font setters record the
 * request and mark it dirty, and applyFont builds the QFont when text is next measured or drawn.
 * Text has its own colour, so drawing it borrows the painter's pen and puts it back. Outlined
 * shapes read the current pen to decide on a half-pixel shift, so the pen has to be chosen before
 * the shape is drawn.
 */
#include "drawing/Canvas.h"

#include "platform/Numbers.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// The desktop's standard system colours (0x00BBGGRR), by index.
constexpr std::array<int, 31> kSystemColors = {
    0xC8D0D4, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0,
};

} // namespace

bool PtInRect(const QRect& rect, const QPoint& p)
{
    // QRect::right() is left + width - 1, so the exclusive edges are computed here instead. With
    // left 10 and width 5, x from 10 to 14 is inside and 15 is not; an empty rectangle contains no
    // point.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    return p.x() >= rect.left() && p.x() < right && p.y() >= rect.top() && p.y() < bottom;
}

int ResolveSystemColor(int color)
{
    // The marker 0x80000000 is negative as an int, so the masks work on an unsigned copy.
    // 0x8000000F gives index 15 and the colour 0xF0F0F0; an index of 31 or more gives black.
    const auto c = static_cast<unsigned>(color);
    if ((c & 0xFF000000u) == 0x80000000u) {
        const unsigned index = c & 0xFFu;
        return index < kSystemColors.size() ? kSystemColors[index] : 0;
    }
    return int(c & 0x00FFFFFFu);
}

QColor ColorFromWin(int color)
{
    const int c = ResolveSystemColor(color);
    // Red sits in the lowest byte, the reverse of QRgb: 0xD77800 becomes red 0, green 0x78, blue
    // 0xD7.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString ResolveFontFace(const QString& face)
{
    const QString key = face.trimmed().toLower();
    if (key == u"arial")
        return QStringLiteral("Liberation Sans");
    if (key == u"arial narrow")
        return QStringLiteral("Liberation Sans Narrow");
    if (key == u"times new roman")
        return QStringLiteral("Liberation Serif");
    if (key == u"courier new")
        return QStringLiteral("Liberation Mono");
    if (key == u"tahoma" || key == u"ms sans serif" || key == u"small fonts" || key == u"verdana")
        return QStringLiteral("DejaVu Sans");
    return face;
}

double CosDeg(double deg)
{
    // fmod keeps the sign of its argument, so a negative remainder is moved into 0-360 before the
    // exact cases are tested: -90 becomes 270 and gives 0. Without those cases std::cos would
    // leave a tiny residue at 90 and 270.
    double r = std::fmod(deg, 360.0);
    if (r < 0)
        r += 360.0;
    if (r == 0)
        return 1;
    if (r == 90 || r == 270)
        return 0;
    if (r == 180)
        return -1;
    return std::cos(r * M_PI / 180.0);
}

// Shifting by 90 degrees reuses the exact cases of CosDeg: SinDeg(90) is CosDeg(0), exactly 1.
double SinDeg(double deg) { return CosDeg(deg - 90.0); }

QPainterPath RingSectorPath(QPointF centre, double rInner, double rOuter, double startDeg, double spanDeg)
{
    QPainterPath path;
    const QRectF outer(centre.x() - rOuter, centre.y() - rOuter, 2 * rOuter, 2 * rOuter);
    // QPainterPath's arcs count counter-clockwise on the screen too.
    if (spanDeg >= 360.0) {
        path.addEllipse(outer);
        if (rInner > 0)
            path.addEllipse(QRectF(centre.x() - rInner, centre.y() - rInner, 2 * rInner, 2 * rInner));
        // With the odd-even rule the inner ellipse becomes a hole in the outer one.
        path.setFillRule(Qt::OddEvenFill);
        return path;
    }
    path.arcMoveTo(outer, startDeg);
    path.arcTo(outer, startDeg, spanDeg);
    if (rInner > 0) {
        const QRectF inner(centre.x() - rInner, centre.y() - rInner, 2 * rInner, 2 * rInner);
        // The inner arc runs backwards from where the outer one ended, and arcTo adds the straight
        // edge between them. For start 30 and span 60 the outer arc goes from 30 to 90, the inner
        // from 90 to 30, and closing the path draws the second straight edge.
        path.arcTo(inner, startDeg + spanDeg, -spanDeg);
    } else {
        path.lineTo(centre);
    }
    path.closeSubpath();
    return path;
}

Canvas::Canvas(QPainter& painter) : m_painter(painter)
{
    // The resolution must be known before setFont below, which turns points into pixels with it. A
    // painter without a device, or a device reporting no resolution, counts as 96.
    if (QPaintDevice* device = painter.device()) {
        m_dpiX = device->logicalDpiX() > 0 ? device->logicalDpiX() : 96;
        m_dpiY = device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    }
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    setFont(QStringLiteral("Arial"), 8);
    setPen(0);
    setBrushClear();
}

void Canvas::setFont(const QString& face, int sizePoints, bool bold, bool italic, bool underline)
{
    m_face = face;
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    setFontSize(sizePoints);
}

void Canvas::setFontFace(const QString& face)
{
    if (face != m_face) {
        m_face = face;
        m_fontDirty = true;
    }
}

void Canvas::setFontSize(int sizePoints)
{
    m_sizePoints = sizePoints;
    // 12 points at 96 dots per inch are 16 pixels. A pixel size of 0 is the mark by which the text
    // methods draw and measure nothing.
    const int pixels = sizePoints > 0 ? MulDiv(sizePoints, m_dpiY, 72) : 0;
    m_pixelSize = pixels > 0 ? pixels : 0;
    m_fontDirty = true;
}

void Canvas::setFontStyle(bool bold, bool italic, bool underline)
{
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    m_fontDirty = true;
}

void Canvas::setFontCellHeight(int pixels)
{
    // A cell height covers ascent and descent; find the em size that gives it.
    if (pixels <= 0) {
        m_pixelSize = 0;
        m_fontDirty = true;
        return;
    }
    // The cell height serves as a first em size; the font is built and measured with it, then
    // scaled by the ratio. If 20 pixels are wanted and the trial cell measures 23, the em becomes
    // 20 * 20 / 23, rounded to 17.
    m_pixelSize = pixels;
    applyFont();
    const int cell = QFontMetrics(m_font, m_painter.device()).height();
    if (cell > 0 && cell != pixels)
        m_pixelSize = std::max(1, int(std::lround(double(pixels) * pixels / cell)));
    m_sizePoints = MulDiv(m_pixelSize, 72, m_dpiY);
    // m_font still holds the trial size, so it has to be built again.
    m_fontDirty = true;
}

void Canvas::applyFont()
{
    if (!m_fontDirty)
        return;
    const QString family = ResolveFontFace(m_face);
    m_font = QFont(family);
    m_font.setFamilies({family});
    if (m_pixelSize > 0)
        m_font.setPixelSize(m_pixelSize);
    m_font.setBold(m_bold);
    m_font.setItalic(m_italic);
    m_font.setUnderline(m_underline);
    // Without kerning, pairs of letters do not alter the measured width of a text.
    m_font.setKerning(false);
    // Keeps Qt from taking a character missing in a glyph font from some other font, which would
    // show an unrelated sign.
    if (family == kGlyphFace || family == kUserPointFace)
        m_font.setStyleStrategy(QFont::NoFontMerging);
    m_fontDirty = false;
}

QSize Canvas::textExtent(const QString& text) const
{
    if (m_pixelSize <= 0)
        return {0, 0};
    // Measuring leaves the requested font as it is but may have to build the cached QFont, hence
    // the cast in a const method.
    const_cast<Canvas*>(this)->applyFont();
    const QFontMetrics metrics(m_font, m_painter.device());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void Canvas::drawTextAt(int x, int y, const QString& text)
{
    applyFont();
    m_painter.setFont(m_font);
    // QPainter draws text with its pen, so the pen of the shapes is set aside and restored
    // afterwards.
    const QPen saved = m_painter.pen();
    m_painter.setPen(m_fontColor);
    const QFontMetrics metrics(m_font, m_painter.device());
    // drawText places the baseline; adding the ascent makes y the top of the cell.
    m_painter.drawText(QPoint(x, y + metrics.ascent()), text);
    m_painter.setPen(saved);
}

void Canvas::textOut(int x, int y, const QString& text)
{
    if (m_pixelSize <= 0 || text.isEmpty())
        return;
    drawTextAt(x, y, text);
}

void Canvas::textRect(const QRect& rect, int x, int y, const QString& text)
{
    if (m_pixelSize <= 0 || text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // A clip already set by the caller is narrowed, not replaced, and is put back after the text;
    // if there was none, clipping is switched off again.
    const bool clipped = m_painter.hasClipping();
    const QRegion oldClip = clipped ? m_painter.clipRegion() : QRegion();
    m_painter.setClipRect(rect, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    drawTextAt(x, y, text);
    if (clipped)
        m_painter.setClipRegion(oldClip);
    else
        m_painter.setClipping(false);
}

void Canvas::setPen(int winColor, int width) { setPenQColor(ColorFromWin(winColor), width); }

void Canvas::setPenQColor(const QColor& color, int width)
{
    m_penWidth = std::max(1, width);
    QPen pen(color);
    pen.setWidth(m_penWidth);
    pen.setCapStyle(m_penWidth > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(m_penWidth > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    m_painter.setPen(pen);
}

void Canvas::setDashPen(int winColor, int width, const DashPattern& pattern)
{
    m_penWidth = std::max(1, width);
    QPen pen(ColorFromWin(winColor));
    pen.setWidth(m_penWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Qt counts dashes in pen widths; a dash of no length is still a dot
    // because of the round caps.
    QList<qreal> dashes;
    bool any = false;
    for (int length : pattern) {
        // For a pen 2 pixels wide, lengths 6 and 4 become 3 and 2 pen widths. Negative lengths
        // count as 0.
        const double units = std::max(0, length) / double(m_penWidth);
        dashes << std::max(units, 0.01);
        any = any || length > 0;
    }
    // Qt needs an even number of dash entries; an odd, empty or all-zero pattern leaves the pen
    // solid.
    if (dashes.size() % 2 == 0 && any)
        pen.setDashPattern(dashes);
    m_painter.setPen(pen);
}

void Canvas::setNoPen() { m_painter.setPen(Qt::NoPen); }

void Canvas::setBrushClear() { m_painter.setBrush(Qt::NoBrush); }

void Canvas::setBrush(int winColor) { m_painter.setBrush(ColorFromWin(winColor)); }

void Canvas::setBrushQColor(const QColor& color) { m_painter.setBrush(color); }

void Canvas::setHatchBrush(int winColor)
{
    m_painter.setBrush(QBrush(ColorFromWin(winColor), Qt::FDiagPattern));
}

namespace {
// Pixel-centre offset of a line or outline of the current pen.
double PenOffset(const QPainter& painter)
{
    // A one-pixel line centred on x = 10 would cover half of two columns and look blurred; at 10.5
    // it fills column 10 exactly. Even widths are already sharp on whole coordinates.
    const QPen& pen = painter.pen();
    if (pen.style() == Qt::NoPen)
        return 0;
    return (std::max(1, pen.width()) % 2 == 1) ? 0.5 : 0.0;
}
} // namespace

void Canvas::line(QPoint from, QPoint to)
{
    const double o = PenOffset(m_painter);
    m_painter.drawLine(QPointF(from.x() + o, from.y() + o), QPointF(to.x() + o, to.y() + o));
}

void Canvas::ellipse(int left, int top, int right, int bottom)
{
    if (right - left <= 0 || bottom - top <= 0)
        return;
    const double o = PenOffset(m_painter);
    // With a one-pixel pen a box from 0 to 10 is drawn from 0.5 to 9.5, so the outline covers 0 to
    // 10 and stays within the exclusive edges. Without a pen the fill takes the whole box.
    const double shrink = o > 0 ? 1.0 : 0.0;
    m_painter.drawEllipse(QRectF(left + o, top + o, right - left - shrink, bottom - top - shrink));
}

void Canvas::rectangle(int left, int top, int right, int bottom)
{
    if (right - left <= 0 || bottom - top <= 0)
        return;
    const double o = PenOffset(m_painter);
    const double shrink = o > 0 ? 1.0 : 0.0;
    m_painter.drawRect(QRectF(left + o, top + o, right - left - shrink, bottom - top - shrink));
}

void Canvas::polygon(const std::vector<QPoint>& points)
{
    if (points.empty())
        return;
    QPolygonF poly;
    const double o = PenOffset(m_painter);
    for (const QPoint& p : points)
        poly << QPointF(p.x() + o, p.y() + o);
    m_painter.drawPolygon(poly);
}

void Canvas::fillRect(const QRect& rect, int winColor) { fillRectQColor(rect, ColorFromWin(winColor)); }

void Canvas::fillRectQColor(const QRect& rect, const QColor& color)
{
    if (rect.width() > 0 && rect.height() > 0)
        m_painter.fillRect(rect, color);
}

void Canvas::fillPath(const QPainterPath& path, int winColor)
{
    m_painter.fillPath(path, ColorFromWin(winColor));
}

void Canvas::dottedRect(const QRect& rect, int winColor)
{
    QPen pen(ColorFromWin(winColor));
    // At width 1 the dash units equal pixels: one pixel drawn, two left out. The caller's pen and
    // brush are restored at the end.
    pen.setWidth(1);
    pen.setDashPattern({1, 2});
    const QPen saved = m_painter.pen();
    const QBrush savedBrush = m_painter.brush();
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(rect.left() + 0.5, rect.top() + 0.5, rect.width() - 1, rect.height() - 1));
    m_painter.setPen(saved);
    m_painter.setBrush(savedBrush);
}
