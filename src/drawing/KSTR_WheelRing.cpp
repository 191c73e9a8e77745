/*
 * Draws one wheel of a chart and builds the text lines of its data block. The entry point checks
 * its inputs, wraps them in a Ring and runs its draw method, which lays down fills first, then
 * circles and lines, glyphs, aspects, objects and cusp labels, so later steps lie over earlier
 * ones. Radii are per cents of the frame's radius and longitudes are turned by the wheel's
 * rotation. Object positions are spread before they are read for drawing. The finished wheel's
 * disc joins the covered area last, which keeps the fills of later wheels off it.
 */
#include "drawing/KSTR_WheelRing.h"

#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_Routines.h"
#include "drawing/KSTR_AspectDraw.h"
#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_Glyphs.h"
#include "drawing/KSTR_HitRegions.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Helpers.h"
#include "platform/Numbers.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kSilver = 0xC0C0C0;

// The drawing state of one ring: its inputs, parameters and geometry.
class Ring {
public:
    // The inputs, setup and options are kept as references, so they must outlive the object. The
    // table number is clamped once here, and the parameter getters below rely on that.
    Ring(Canvas& canvas, const WheelRingInputs& in)
        : m_canvas(canvas), m_in(in), m_setup(*in.Setup), m_options(*in.Options),
          m_table(ClampTable(*in.Setup, in.Table))
    {
        m_frame = RingFrameOf(in.Area, in.SizePct);
        const int l = in.Area.left(), t = in.Area.top();
        const int r = l + in.Area.width(), b = t + in.Area.height();
        // Both edges are scaled before subtracting, and 3 pixels are taken off: left 10, width 400
        // and SizePct 50 give 205 - 5 - 3 = 197. These extents serve only the horizon hatching.
        m_extentW = MulDiv(r, in.SizePct, 100) - MulDiv(l, in.SizePct, 100) - 3;
        m_extentH = MulDiv(b, in.SizePct, 100) - MulDiv(t, in.SizePct, 100) - 3;
        m_scale = m_setup.getInt(m_table, Prm::RBSizeEscalaRadix);
    }

    bool b(int p) const { return m_setup.getBool(m_table, p); }
    int i(int p) const { return m_setup.getInt(m_table, p); }
    QString s(int p) const { return m_setup.getText(m_table, p); }
    // Colours of lines and text go through line, colours of areas through fill; the two pass a
    // different flag to ApplyColorMode, so they can come out differently in the same mode.
    int line(int colour) const { return ApplyColorMode(colour, m_options.ColorMode, false); }
    int fill(int colour) const { return ApplyColorMode(colour, m_options.ColorMode, true); }
    // Turns a per cent of the frame's radius into pixels: a radius of 200 and 85 per cent give
    // 170.
    int radius(int pct) const { return MulDiv(m_frame.Rpx, pct, 100); }
    // Adds the rotation itself, so it must be given a plain longitude. Code that already holds a
    // rotated angle calls PolarToPoint directly, otherwise the rotation would count twice.
    QPoint at(int pct, double longitude) const
    {
        return PolarToPoint(m_frame, pct, m_in.Rotation + longitude);
    }

    void draw();

private:
    void circle(int pct, int width, int colour);
    void radial(int innerPct, int outerPct, int width, int colour, double longitude);
    void segment(QPoint p1, QPoint p2, int width, int colour);
    QRect ringText(QPoint p, const QString& text, int colour, int size);
    void fills();
    void fillRegion(const QPainterPath& region, QPointF seed, int colour);
    int drawnCircle(bool outermost) const;
    void signBoundaries();
    void houseLines();
    void ticks();
    void axes();
    void arrowHead(QPoint a, QPoint b, bool second, int colour);
    void signGlyphs();
    void objects();
    void cuspLabels();
    void dataBlock();
    void centreMarks();
    bool pointDrawn(int index) const;

    Canvas& m_canvas;
    const WheelRingInputs& m_in;
    const TParametrosCfgRdx& m_setup;
    const TAppOpciones& m_options;
    int m_table;
    RingFrame m_frame;
    int m_extentW = 0;
    int m_extentH = 0;
    int m_scale = 100;
};

void Ring::circle(int pct, int width, int colour)
{
    const int r = radius(pct);
    // Without its colour switch the circle is black, which passes through the
    // colour mode like every other line's colour.
    m_canvas.setPen(line(b(Prm::CBViewColorCircles) ? colour : 0), width);
    // With a clear brush the ellipse leaves the fills laid down earlier visible.
    m_canvas.setBrushClear();
    m_canvas.ellipse(m_frame.C.x() - r, m_frame.C.y() - r, m_frame.C.x() + r, m_frame.C.y() + r);
}

void Ring::radial(int innerPct, int outerPct, int width, int colour, double longitude)
{
    const double angle = NormalizeDeg(m_in.Rotation + longitude);
    m_canvas.setPen(line(colour), width);
    m_canvas.setBrushClear();
    m_canvas.line(PolarToPoint(m_frame, outerPct, angle), PolarToPoint(m_frame, innerPct, angle));
}

void Ring::segment(QPoint p1, QPoint p2, int width, int colour)
{
    m_canvas.setPen(line(colour), width);
    m_canvas.line(p1, p2);
}

// Text centred on p at a size that follows the table's ring scale; returns
// the rectangle it was drawn in.
QRect Ring::ringText(QPoint p, const QString& text, int colour, int size)
{
    // The size is scaled by the table's ring scale in per cent: size 20 at scale 80 gives 80 *
    // 2000 / 10000 = 16. The caller must have set the font face, because the extent measured below
    // depends on both.
    m_canvas.setFontSize(MulDiv(m_scale, size * 100, 10000));
    m_canvas.setFontColor(line(colour));
    const QSize e = m_canvas.textExtent(text);
    // Halves are whole pixels, so an odd extent loses one: a width of 15 gives a rectangle 14
    // wide. Callers use this rectangle as the hit region too.
    const QRect rect = RectFromEdges(p.x() - e.width() / 2, p.y() - e.height() / 2, p.x() + e.width() / 2,
                                     p.y() + e.height() / 2);
    m_canvas.setBrushClear();
    m_canvas.textRect(rect, rect.left(), rect.top(), text);
    return rect;
}

bool Ring::pointDrawn(int index) const
{
    // An index beyond the chart's Points counts as drawn; only an entry that exists and was not
    // computed hides the object.
    return index < int(m_in.Chart->Points.size()) ? m_in.Chart->Points[size_t(index)].Computed : true;
}

// The regions the older drawing flood-filled, as sectors under the lines:
// the sign band between the outer circles, the house band between M2 and
// the inner circle, the centre inside the innermost circle. A flood fill
// spreads over the page's background only: on a page of concentric wheels
// a region whose seed falls where a wheel drawn before lies is not filled,
// and no region covers such a wheel.
void Ring::fillRegion(const QPainterPath& region, QPointF seed, int colour)
{
    const QPainterPath* covered = m_in.Covered;
    if (!covered || covered->isEmpty()) {
        m_canvas.fillPath(region, colour);
        return;
    }
    // The seed alone decides whether the region is filled at all; after that, only the part
    // outside the covered area is painted.
    if (covered->contains(seed))
        return;
    m_canvas.fillPath(region.subtracted(*covered), colour);
}

void Ring::fills()
{
    // Half a pixel is added to move from the pixel's corner to its middle; the seeds and the
    // covered disc are shifted the same way.
    const QPointF centre(m_frame.C.x() + 0.5, m_frame.C.y() + 0.5);
    // Fills the twelve sectors between two circles. The callbacks give each sector's colour,
    // start, span and seed longitude, so signs with their fixed 30 degrees and houses of uneven
    // width share one routine.
    auto band = [&](int pctA, int widthA, int pctB, int widthB, auto colourOf,
                    double startOf(const Ring&, int), double spanOf(const Ring&, int),
                    double seedOf(const Ring&, int)) {
        // The positions are settings, so either circle may be the inner one; the line width must
        // go along with its own circle.
        const bool aInner = pctA <= pctB;
        const int innerPct = aInner ? pctA : pctB;
        const int outerPct = aInner ? pctB : pctA;
        const int innerWidth = aInner ? widthA : widthB;
        // The seed lies a little outside the inner circle's line: with a radius of 200, inner
        // circle at 60 and width 2, it is 60 + 12 * 100 / 200 = 66 per cent. If the outer circle
        // is at 66 or less, the band is too thin and stays unfilled.
        const int seedPct = innerPct + MulDiv(innerWidth + 10, 100, m_frame.Rpx);
        if (m_frame.Rpx <= 0 || seedPct >= outerPct)
            return;
        for (int k = 0; k < 12; ++k) {
            const double span = spanOf(*this, k);
            // Two equal cusps make a house of no width, which has nothing to fill.
            if (span <= 0)
                continue;
            fillRegion(RingSectorPath(centre, radius(innerPct), radius(outerPct),
                                      m_in.Rotation + startOf(*this, k), span),
                       QPointF(at(seedPct, seedOf(*this, k))) + QPointF(0.5, 0.5), colourOf(k));
        }
    };
    // Signs.
    if (b(Prm::CBViewColorSignoArea) && b(Prm::CBViewCircleExternal) && b(Prm::CBViewCircleM1) &&
        m_options.ColorMode != kColorModeBlackWhite) {
        band(
            i(Prm::RBPosCircleExternal), i(Prm::RBWidthCircExt), i(Prm::RBPosCircleM1),
            i(Prm::RBWidthCircleM1), [&](int k) { return fill(GetSignFillColor(m_setup, m_table, k)); },
            [](const Ring&, int k) { return 30.0 * k; }, [](const Ring&, int) { return 30.0; },
            [](const Ring&, int k) { return 15.0 + 30.0 * k; });
    }
    // Houses.
    if (b(Prm::CBViewCasaLinea) && b(Prm::CBViewColorCasaArea) && b(Prm::CBViewCircleM2) &&
        b(Prm::CBViewCircleInternal) && m_in.Chart->Cusps.size() >= 12) {
        band(
            i(Prm::RBPosCircleM2), i(Prm::RBWidthCircleM2), i(Prm::RBPosCircleInternal),
            i(Prm::RBWidthCircInt), [&](int k) { return fill(i(Prm::HouseFill1 + k)); },
            [](const Ring& ring, int k) { return ring.m_in.Chart->Cusps[size_t(k)].Value; },
            [](const Ring& ring, int k) {
                const double from = ring.m_in.Chart->Cusps[size_t(k)].Value;
                const double to = ring.m_in.Chart->Cusps[size_t((k + 1) % 12)].Value;
                // The span is taken forwards around the circle, and house 12 ends at cusp 1. From
                // 350 to 20, fmod gives -330, and adding 360 makes 30.
                double span = std::fmod(to - from, 360.0);
                if (span < 0)
                    span += 360.0;
                return span;
            },
            [](const Ring& ring, int k) {
                // The seed lies one degree past the cusp, clear of the house line itself.
                return double(float(ring.m_in.Chart->Cusps[size_t(k)].Value + 1.0));
            });
    }
    // Centre: inside the innermost circle drawn.
    if (b(Prm::CBViewColorCircleCentral)) {
        // A result of -1 means no circle is drawn and there is no centre to bound, so nothing is
        // filled.
        const int pct = drawnCircle(false);
        if (pct > 0 && m_frame.Rpx > 0)
            fillRegion(RingSectorPath(centre, 0, radius(pct), 0, 360), centre,
                       fill(i(Prm::RBColorCenterRadix)));
    }
}

// The per cent of the innermost (or outermost) circle the table draws, -1
// when it draws none.
int Ring::drawnCircle(bool outermost) const
{
    int pct = -1;
    const std::pair<int, int> circles[] = {{Prm::CBViewCircleInternal, Prm::RBPosCircleInternal},
                                           {Prm::CBViewCircleM2, Prm::RBPosCircleM2},
                                           {Prm::CBViewCircleM1, Prm::RBPosCircleM1},
                                           {Prm::CBViewCircleExternal, Prm::RBPosCircleExternal}};
    // Inside this loop the name at is the position parameter and hides the member function at. The
    // test pct < 0 accepts the first circle drawn, whichever extreme is sought.
    for (const auto& [on, at] : circles) {
        if (b(on) && (pct < 0 || (outermost ? i(at) > pct : i(at) < pct)))
            pct = i(at);
    }
    return pct;
}

void Ring::signBoundaries()
{
    const bool lines = b(Prm::CBViewSignoLinea);
    if (!lines && !b(Prm::CBViewColorSignoArea))
        return;
    const bool coloured = b(Prm::CBViewColorLineas);
    for (int k = 0; k < 12; ++k) {
        int width;
        int colour;
        // With the sign lines off but the sign areas coloured, the boundaries are still drawn one
        // pixel wide, in each sign's fill colour, or in black when coloured lines are off.
        if (!lines) {
            width = 1;
            colour = coloured ? GetSignFillColor(m_setup, m_table, k) : 0;
        } else {
            width = i(Prm::RBSizeLineSigno);
            colour = coloured ? i(Prm::ColorLineSigno) : 0;
        }
        radial(i(Prm::RBPosCircleExternal), i(Prm::RBPosCircleM1), width, colour, 30.0 * k);
    }
}

void Ring::houseLines()
{
    if (!b(Prm::CBViewCasaLinea))
        return;
    const int colour = b(Prm::CBViewColorCasa) ? i(Prm::RBColorLineCasas) : 0;
    // Loops over the cusps the chart has, so a chart without cusps draws no lines and needs no
    // size check.
    for (const TInfoCasaAstrologia& cusp : m_in.Chart->Cusps)
        radial(i(Prm::RBPosCircleInternal), i(Prm::RBPosCircleM2), i(Prm::RBSizeLineasCasas), colour,
               cusp.Value);
}

void Ring::ticks()
{
    const int colour = b(Prm::CBViewColorLineas) ? i(Prm::RBColorLineGrados) : 0;
    const int inner = i(Prm::RBPosLineGradeStar);
    // The ticks share one inner end; the outer end depends on the step a tick belongs to, which is
    // how 30 degree ticks can differ in length from single degrees.
    for (const DegreeTick& tick : DegreeTicks(b(Prm::CBViewLinesEach1), b(Prm::CBViewLinesEach5),
                                              b(Prm::CBViewLinesEach10), b(Prm::CBViewLinesEach30)))
        radial(inner, i(tick.OuterParam), 1, colour, tick.Longitude);
}

// A triangle at b pointing away from a (the first segment's end, pointing
// inward) or, for the second segment, at the end nearer the centre.
void Ring::arrowHead(QPoint a, QPoint bPoint, bool second, int colour)
{
    // The caller passes the points of the second segment reversed, and the swap restores their
    // order. The tip is then at the segment's end again, but the base is placed beyond it, so the
    // head points back along the segment.
    if (second)
        std::swap(a, bPoint);
    double ux = bPoint.x() - a.x(), uy = bPoint.y() - a.y();
    const double length = std::hypot(ux, uy);
    // When both points coincide the direction stays zero, which avoids a division by zero; the
    // triangle then shrinks to a single point.
    if (length > 0) {
        ux /= length;
        uy /= length;
    }
    const int size = i(Prm::RBSizeEjeArrow);
    if (size <= 0)
        return;
    // For a = (0,0), b = (10,0) and size 4, the base centre q is (6,0), and the perpendicular
    // offset (0,-4) puts the corners at (6,-4) and (6,4). With second set, q would be (14,0).
    const int dx = int(Round(size * ux)), dy = int(Round(size * uy));
    const QPoint q =
        second ? QPoint(bPoint.x() + dx, bPoint.y() + dy) : QPoint(bPoint.x() - dx, bPoint.y() - dy);
    const int vx = int(Round(size * uy)), vy = int(Round(-size * ux));
    const std::vector<QPoint> triangle = {bPoint, {q.x() + vx, q.y() + vy}, {q.x() - vx, q.y() - vy}};
    m_canvas.setPen(line(colour), 1);
    // A filled head is filled as the triangle itself.
    m_canvas.setBrush(b(Prm::CBViewEjeFillExtremos) ? line(colour) : m_in.PageBackground);
    m_canvas.polygon(triangle);
    m_canvas.setBrushClear();
}

void Ring::axes()
{
    const bool first = b(Prm::CBViewEjeX), second = b(Prm::CBViewEjeY);
    if (!first && !second)
        return;
    // Runs downwards so that the axis of the first cusp is drawn last and lies on top. The
    // switches, colours and widths are reached by adding k, so the six parameters of each kind
    // must stay numbered in sequence.
    for (int k = 5; k >= 0; --k) {
        if (!b(Prm::CBViewEje1 + k) || size_t(k) >= m_in.Chart->Cusps.size())
            continue;
        const int colour = b(Prm::CBViewEjeColor) ? i(Prm::RBColorEje1 + k) : 0;
        const int width = i(Prm::RBSizeEje1 + k);
        const double longitude = m_in.Chart->Cusps[size_t(k)].Value;
        if (first) {
            const QPoint p1 = at(i(Prm::RBPosInicioEjeX), longitude);
            const QPoint p2 = at(i(Prm::RBPosFinEjeX), longitude);
            segment(p1, p2, width, colour);
            if (b(Prm::CBViewEjeIconIni))
                arrowHead(p1, p2, false, colour);
        }
        if (second) {
            const QPoint p1 = at(i(Prm::RBPosInicioEjeY), longitude);
            const QPoint p2 = at(i(Prm::RBPosFinEjeY), longitude);
            segment(p1, p2, width, colour);
            if (b(Prm::CBViewEjeIconFin))
                arrowHead(p2, p1, true, colour);
        }
    }
}

void Ring::signGlyphs()
{
    if (!b(Prm::CBViewSignoGlifo))
        return;
    m_canvas.setFontFace(kGlyphFace);
    const bool coloured = b(Prm::CBViewColorSigno);
    // Each glyph stands in the middle of its sign: 15 degrees for the first, 345 for the last.
    for (int k = 0; k < 12; ++k)
        ringText(at(i(Prm::RBPosTxtSignoGlifo), 15.0 + 30.0 * k), QString(SignGlyph(k)),
                 coloured ? GetSignGlyphColor(m_setup, m_table, k) : 0, i(Prm::RBSizeFontGlifos));
}

void Ring::objects()
{
    if (!b(Prm::CBViewItemGlifo) && !b(Prm::CBViewItemPunto) && !b(Prm::CBViewPosTxt) &&
        !b(Prm::CBViewItemVelocidad))
        return;
    const int format = m_options.PositionFormat;
    const bool seconds = b(Prm::CBViewItemPosTxtSeg) || format == 2;
    const bool inward = b(Prm::CBViewDirTxtItems);
    // Runs from the highest index down, so where objects overlap the lower index is on top.
    for (int index = kPointCount - 1; index >= 0; --index) {
        if (size_t(index) >= m_setup.Items.size() || !m_setup.Items[size_t(index)].Shown ||
            !pointDrawn(index))
            continue;
        // The chart's display list may be shorter than the fixed number of points; an index it
        // lacks is skipped rather than read out of range.
        if (size_t(index) >= m_in.Chart->Display.size())
            continue;
        const TInfoPlanetaAstrologia& e = m_in.Chart->Display[size_t(index)];
        // The pointer line starts at the true longitude and ends at the spread one, so a glyph
        // moved aside to avoid its neighbours still shows where it belongs.
        const QPoint p76 = at(i(Prm::RBPosItemStart), e.Position);
        const QPoint p77 = at(i(Prm::RBPosItemEnd), e.DrawPos);
        const QPoint p78 = at(i(Prm::RBPosItemGlifo), e.DrawPos);

        if (b(Prm::CBViewItemPunto)) {
            const int colour =
                line(b(Prm::CBViewColorPtoItem) ? GetObjectColor(m_setup, m_table, e.Index) : 0);
            m_canvas.setPen(colour, 1);
            m_canvas.line(p76, p77);
            // The dot's radius follows the canvas resolution: a setting of 3 gives 3 pixels at 100
            // dpi and 6 at 200 dpi. A radius of 0 leaves just the line.
            const int r = MulDiv(m_canvas.dpiY(), i(Prm::RBWidthItemPunto), 100);
            if (r > 0) {
                m_canvas.setBrush(colour);
                m_canvas.ellipse(p76.x() - r, p76.y() - r, p76.x() + r, p76.y() + r);
                m_canvas.setBrushClear();
            }
        }
        if (b(Prm::CBViewItemGlifo)) {
            QString text;
            int size = i(Prm::RBSizeFontItems);
            // Built-in points take their text from the glyph font. A user point shows its own
            // glyph or, with that option off, the first three letters of its name at 60 per cent
            // size: 21 becomes 12. An unknown user point gives an empty text.
            if (index < kUserPointFirstIndex) {
                m_canvas.setFontFace(kGlyphFace);
                text = PointGlyphText(index);
            } else {
                const TInfoPlanetaFijo* user = m_in.Context->userPoint(index);
                if (m_options.DrawGlifoPuntoFijo) {
                    m_canvas.setFontFace(kUserPointFace);
                    text = user ? user->Glyph : QString();
                } else {
                    m_canvas.setFontFace(QStringLiteral("Arial Narrow"));
                    text = user ? user->Name.left(3) : QString();
                    size = int(Trunc(size * 0.6));
                }
            }
            const int colour = b(Prm::CBViewColorItemGlifo) ? GetObjectColor(m_setup, m_table, e.Index) : 0;
            const QRect rect = ringText(p78, text, colour, size);
            m_canvas.setFontFace(kGlyphFace);
            // The rectangle is registered under the object's index and this wheel's number;
            // without a region list the drawing is the same but nothing can be picked.
            if (m_in.Regions)
                AddHitRegion(*m_in.Regions, kHitPoint, index, m_in.Ring, rect);
        }

        // The position column: degrees, minutes, seconds, sign glyph, motion mark.
        QString rest = FormatDegrees(m_options.Positions30, seconds, false, e.Position);
        const QString degrees = NextToken(rest, QStringLiteral("°"));
        const QString minutes = NextToken(rest, QStringLiteral("'"));
        const QString secs = NextToken(rest, QStringLiteral("\""));
        // The range test guards the lookup in MotionMarks below; values from kMotionDirect upwards
        // get no mark.
        const bool hasMotion = e.Motion < kMotionDirect && e.Motion >= 0;
        const std::array<QString, 5> texts = {degrees, minutes, secs, QString(SignGlyph(e.Sign)),
                                              hasMotion ? QString(QChar(MotionMarks[size_t(e.Motion)]))
                                                        : QString()};
        // Format 1 follows the table's switches, format 2 forces degrees, minutes and seconds, and
        // format 3 forces degrees and minutes. Other formats leave the numbers off, while sign
        // glyph and motion mark keep their own switches.
        std::array<bool, 5> shown{};
        if (format == 1) {
            shown[0] = shown[1] = b(Prm::CBViewPosTxt) && b(Prm::CBViewItemPosTxt);
            shown[2] = shown[0] && b(Prm::CBViewItemPosTxtSeg);
        } else if (format == 2) {
            shown[0] = shown[1] = shown[2] = true;
        } else if (format == 3) {
            shown[0] = shown[1] = true;
        }
        shown[3] = b(Prm::CBViewItemSigno);
        shown[4] = b(Prm::CBViewItemVelocidad) && hasMotion;
        // The running distance from the centre, in per cent of the radius. Only entries that are
        // shown advance it, so hidden ones leave no gap, and the first one already stands one step
        // away from the start.
        int h = i(Prm::RBPosTxtItem);
        for (int entry = 0; entry < 5; ++entry) {
            if (!shown[size_t(entry)])
                continue;
            const bool glyph = entry >= 3;
            const int size = glyph ? i(Prm::RBSizeFontTxtItemVelocidad) : i(Prm::RBSizeFontTxtItems);
            m_canvas.setFontFace(glyph ? kGlyphFace : s(Prm::RBTxtFontItem));
            int colour = 0;
            if (entry == 3)
                colour = b(Prm::CBViewColorItemGlifo) ? GetSignGlyphColor(m_setup, m_table, e.Sign) : 0;
            else
                colour = b(Prm::CBViewColorItemPosTxt) ? GetObjectColor(m_setup, m_table, e.Index) : 0;
            int step = PositionColumnStep(size, m_canvas.dpiY(), glyph, m_frame.Rpx, m_scale);
            // Glyph entries get a small extra that grows with the ring scale: none at 100, 1 at
            // 200, 2 at 300.
            if (glyph)
                step += MulDiv(100, m_scale, 10000) - 1;
            // The entries keep their order and run towards the centre or away from it, depending
            // on the direction switch.
            h += inward ? -step : step;
            ringText(at(h, e.DrawPos), texts[size_t(entry)], colour, size);
        }
    }
}

void Ring::cuspLabels()
{
    if (!b(Prm::CBViewCasaSigno) && !b(Prm::CBViewCasaPosTxt) && !b(Prm::CBViewPosTxt))
        return;
    const auto& cusps = m_in.Chart->Cusps;
    // The loop below reads twelve cusps and, for each, the next one, so a shorter list draws no
    // labels at all.
    if (cusps.size() < 12)
        return;
    const int format = m_options.PositionFormat;
    const bool seconds = b(Prm::CBViewCasaPosTxtSeg) || format == 2;
    // Seconds come last in the list of texts, so stopping at three entries leaves them out
    // whatever shown says.
    const int n = seconds ? 4 : 3;
    const double sep = i(Prm::RBSizeAngleSepTxtPosCasas);
    // Neighbouring entries lie sep - gap degrees apart: a setting of 7 gives a gap of 8.75 / 7 =
    // 1.25 and a step of 5.75. The test keeps a setting of 0 from dividing by zero.
    const double gap = sep > 0 ? (sep + 1.75) / sep : sep + 1.75;
    const bool signEntry = b(Prm::CBViewCasaSigno);
    for (int k = 0; k < 12; ++k) {
        const TInfoCasaAstrologia& cusp = cusps[size_t(k)];
        const TInfoCasaAstrologia& next = cusps[size_t((k + 1) % 12)];
        if (b(Prm::CBViewTxtIdCusp)) {
            m_canvas.setFontFace(s(Prm::RBTxtFontCasa));
            // The house number stands midway to the next cusp, not at the cusp, and its rectangle
            // is what picks the cusp.
            const QRect rect =
                ringText(at(i(Prm::RBPosTxtCasa), HouseNumberLongitude(cusp.Value, next.Value)),
                         HouseNumberText(unsigned(k + 1), b(Prm::CBViewTxtCasaNumRomano)),
                         b(Prm::CBViewColorCasa) ? i(Prm::RBColorTxtCasa) : 0, i(Prm::RBSizeFontCasas));
            if (m_in.Regions)
                AddHitRegion(*m_in.Regions, kHitCusp, k, m_in.Ring, rect);
        }
        QString rest = FormatDegrees(m_options.Positions30, seconds, false, cusp.Value);
        const QString degrees = NextToken(rest, QStringLiteral("°"));
        const QString minutes = NextToken(rest, QStringLiteral("'"));
        const QString secs = NextToken(rest, QStringLiteral("\""));
        // The sign glyph stands between degrees and minutes, so the order here differs from that
        // of the objects' column, where it follows the seconds.
        const std::array<QString, 4> texts = {degrees, QString(SignGlyph(cusp.Sign)), minutes, secs};

        // The rotation is included from here on. The side of the wheel sets the direction: up to
        // 180 degrees the entries run towards smaller angles, beyond it towards larger ones.
        double a = NormalizeDeg(cusp.Value + m_in.Rotation);
        const double dir = (a < 0 || a > 180) ? 1 : -1;
        if (b(Prm::CBViewPosTxt) && b(Prm::CBViewCasaPosTxt) && format >= 1 && format <= 3) {
            // Moves back by half the label's length to centre it on the cusp. Three entries go
            // back (3 - 1) / 2 = 1 step and lie at -1, 0 and 1; with the sign hidden, the two left
            // go back half a step.
            const int e = (format == 1 && !signEntry) ? 2 : 1;
            a -= dir * (sep - gap) * (n - e) / 2;
        }
        std::array<bool, 4> shown{};
        shown[1] = signEntry;
        if (format == 1) {
            shown[0] = shown[2] = b(Prm::CBViewPosTxt) && b(Prm::CBViewCasaPosTxt);
            shown[3] = shown[0] && b(Prm::CBViewCasaPosTxtSeg);
        } else if (format == 2 || format == 3) {
            shown[0] = shown[2] = shown[3] = true;
        }
        const int size = i(Prm::RBSizeFontTxtPosCusp);
        // The label takes the colour of the sign its cusp lies in: 95 degrees gives 95 / 30 = 3
        // after truncation.
        const int colour = b(Prm::CBViewColorCasaPosTxt)
                               ? GetSignGlyphColor(m_setup, m_table, int(Trunc(cusp.Value / 30)))
                               : 0;
        // Only the entries shown take a place along the arc: a hidden one
        // leaves no gap.
        for (int entry = 0; entry < n; ++entry) {
            if (!shown[size_t(entry)])
                continue;
            const bool glyph = entry == 1;
            m_canvas.setFontFace(glyph ? kGlyphFace : s(Prm::RBTxtFontCuspide));
            // The angle already holds the rotation, so the point is taken straight from
            // PolarToPoint.
            ringText(PolarToPoint(m_frame, i(Prm::RBPosTxtCuspide), a), texts[size_t(entry)], colour,
                     glyph ? size + 3 : size);
            a += dir * (sep - gap);
        }
    }
}

void Ring::dataBlock()
{
    // Both the table's switch and the option must be on.
    if (!b(Prm::CBViewHeader) || !m_options.ViewHeader)
        return;
    const TRadixView& view = (*m_in.Views)[size_t(std::clamp(m_in.Ring, 0, kRadixCount - 1))];
    const QStringList lines = DataBlockLines(*m_in.Chart, view, m_setup, m_table, m_in.Ring, *m_in.Context);
    if (lines.isEmpty())
        return;
    m_canvas.setBrushClear();
    // The font must be set before the height and widths below are measured, since they place the
    // block.
    m_canvas.setFont(s(Prm::RBTxtFontHeader), i(Prm::RBSizeFontTxtHeader));
    m_canvas.setFontColor(line(i(Prm::RBColorTxtHeader)));
    const int h = m_canvas.textHeight(QStringLiteral("A"));
    // Corners 0 and 1 are top left and top right, 2 and 3 bottom left and bottom right; other
    // values count as 0.
    int corner = i(Prm::CBHeaderPos);
    if (corner < 0 || corner > 3)
        corner = 0;
    const int left = m_in.Area.left(), top = m_in.Area.top();
    const int right = left + m_in.Area.width(), bottom = top + m_in.Area.height();
    int x = left + 2;
    if (corner == 1 || corner == 3) {
        // The longest line sets the left edge, so a block on the right is still left-aligned
        // within itself.
        int width = 0;
        for (const QString& text : lines)
            width = std::max(width, m_canvas.textWidth(text));
        x = right - width;
    }
    // The block's height counts the lines it writes.
    int y = (corner >= 2) ? bottom - (int(lines.size()) * h + 4) : top + 2;
    for (const QString& text : lines) {
        m_canvas.textOut(x, y, text);
        y += h;
    }
}

void Ring::centreMarks()
{
    if (m_options.HorizonView) {
        m_canvas.setNoPen();
        m_canvas.setHatchBrush(line(kSilver));
        // The hatching starts at the centre's height and reaches down half the extent, so it
        // covers the lower half of the wheel.
        m_canvas.painter().drawRect(
            QRect(m_frame.C.x() - m_extentW / 2, m_frame.C.y(), m_extentW, m_extentH / 2));
        m_canvas.setBrushClear();
    }
    if (m_options.ManView) {
        m_canvas.setFontFace(kGlyphFace);
        // The size ringText will use is set here first, because the height is needed to raise the
        // figure by half of it; its foot then rests on the wheel's centre.
        m_canvas.setFontSize(MulDiv(m_scale, i(Prm::RBSizeMan) * 100, 10000));
        const int h = m_canvas.textHeight(QString(QChar(kHumanFigureGlyph)));
        ringText(QPoint(m_frame.C.x(), m_frame.C.y() - h / 2), QString(QChar(kHumanFigureGlyph)),
                 i(Prm::RBColorMan), i(Prm::RBSizeMan));
    }
}

void Ring::draw()
{
    // With the ViewRadix option on, the caller's flag decides whether the wheel is drawn,
    // otherwise the table's own switch does. The data block and centre marks further down do not
    // depend on it.
    const bool shown = m_options.ViewRadix ? m_in.ShowFlag : b(Prm::CBViewRadix);
    if (shown) {
        // Must come before the objects are drawn, as they read the display positions it works out.
        SpreadObjects(m_setup, m_in.Chart->Display, m_table, &m_in.Chart->Points);
        // Fills are opaque areas and have to lie beneath the circles and lines.
        fills();
        if (b(Prm::CBViewCircleExternal))
            circle(i(Prm::RBPosCircleExternal), i(Prm::RBWidthCircExt), i(Prm::RBColorCircleExternal));
        if (b(Prm::CBViewCircleM1))
            circle(i(Prm::RBPosCircleM1), i(Prm::RBWidthCircleM1), i(Prm::RBColorCircleM1));
        signBoundaries();
        if (b(Prm::CBViewCircleM2))
            circle(i(Prm::RBPosCircleM2), i(Prm::RBWidthCircleM2), i(Prm::RBColorCircleM2));
        houseLines();
        if (b(Prm::CBViewCircleInternal))
            circle(i(Prm::RBPosCircleInternal), i(Prm::RBWidthCircInt), i(Prm::RBColorCircleInternal));
        ticks();
        // Drawn a second time because the ticks may run over the sign lines: a 30 degree tick has
        // the same longitude as a boundary.
        signBoundaries();
        axes();
        signGlyphs();
        // The aspects get the clamped table and the same frame and rotation as this ring, so their
        // lines meet its circles. They are drawn before the objects, which therefore stay on top.
        RingAspectInputs aspects;
        aspects.Charts = m_in.Charts;
        aspects.Options = m_in.Options;
        aspects.Views = m_in.Views;
        aspects.Setup = m_in.Setup;
        aspects.Context = m_in.Context;
        aspects.Ring = m_in.Ring;
        aspects.Table = m_table;
        aspects.Frame = m_frame;
        aspects.Rotation = m_in.Rotation;
        aspects.Chart = m_in.Chart;
        aspects.ShowFlag = m_in.ShowFlag;
        DrawRingAspects(m_canvas, aspects);
        objects();
        cuspLabels();
        // The wheels drawn later on the same area leave this one's disc alone.
        const int outer = drawnCircle(true);
        // Added only after the wheel's own fills; sooner, the disc would contain their seeds and
        // suppress them.
        if (m_in.Covered && outer > 0 && m_frame.Rpx > 0) {
            QPainterPath disc;
            disc.addEllipse(QPointF(m_frame.C) + QPointF(0.5, 0.5), radius(outer), radius(outer));
            *m_in.Covered = m_in.Covered->united(disc);
        }
    }
    dataBlock();
    centreMarks();
}

} // namespace

void DrawWheelRing(Canvas& canvas, const WheelRingInputs& in)
{
    // Charts, Regions and Covered are not required here; the latter two are tested where they are
    // used.
    if (!in.Setup || !in.Options || !in.Views || !in.Context || !in.Chart)
        return;
    Ring(canvas, in).draw();
}

// Lists each degree at most once, under the coarsest step that is switched on and reaches it. With
// all four on, that is 12, 24, 36 and 288 ticks, 360 in all.
std::vector<DegreeTick> DegreeTicks(bool each1, bool each5, bool each10, bool each30)
{
    std::vector<DegreeTick> ticks;
    const struct {
        bool on;
        int step;
        int param;
    } sets[] = {{each30, 30, Prm::RBPosLineGrade30},
                {each10, 10, Prm::RBPosLineGrade10},
                {each5, 5, Prm::RBPosLineGrade5},
                {each1, 1, Prm::RBPosLineGrade1}};
    for (size_t s = 0; s < 4; ++s) {
        if (!sets[s].on)
            continue;
        for (int angle = 0; angle < 360; angle += sets[s].step) {
            bool coarser = false;
            // Only coarser steps that are on count: with the 30 degree set off, the tick at 30
            // falls to the 10 degree set instead of vanishing.
            for (size_t t = 0; t < s; ++t)
                coarser = coarser || (sets[t].on && angle % sets[t].step == 0);
            if (!coarser)
                ticks.push_back({angle, sets[s].param});
        }
    }
    return ticks;
}

// Adds half the shorter arc between the cusps: 350 and 20 differ by 330, taken as 30, which gives
// 365. The result is not brought back below 360.
double HouseNumberLongitude(double cusp, double nextCusp)
{
    double d = std::abs(cusp - nextCusp);
    if (d > 180)
        d = 360 - d;
    return cusp + d / 2;
}

// The step between entries of the position column, in per cent of the ring's radius. A text of
// size 10 at 96 dpi takes 10 * 2 = 20 pixels, which stays 20 after the root and rounding; on a
// radius of 200 at scale 100 that is 10 per cent.
int PositionColumnStep(int size, int dpi, bool glyphEntry, int ringRadius, int ringScale)
{
    double px = double(size) * MulDiv(dpi, 22, 1000);
    if (glyphEntry)
        px -= 10.0 * MulDiv(dpi, 8, 1000);
    // A small glyph can come out negative after the deduction above; zero keeps the square root
    // defined.
    px = std::max(0.0, px);
    if (ringRadius <= 0)
        return 0;
    const int step = MulDiv(int(Round(std::sqrt(std::sqrt(px) + px * px))), 100, ringRadius);
    return std::max(0, MulDiv(step, ringScale * 100, 10000));
}

namespace {

// Picks the code handed to FormatEventDateTime: 13 and 14 are the 24 hour forms with and without
// seconds, 15 and 16 the 12 hour ones.
int DateTimeFormat(bool seconds, bool hours24)
{
    if (seconds)
        return hours24 ? 13 : 15;
    return hours24 ? 14 : 16;
}

QString LonLatLine(const TLugarGeo& place, bool lon, bool lat)
{
    QString text;
    // Positive longitudes are west in this data, so -2.5 is written as 2.5 degrees E; zero counts
    // as W. Latitudes are positive to the north.
    if (lon)
        text = QStringLiteral("Lon:%1").arg(FormatDegrees(false, false, false, std::abs(place.Lon)) +
                                            (place.Lon >= 0 ? QStringLiteral(" W") : QStringLiteral(" E")));
    if (lat) {
        const QString value = FormatDegrees(false, false, false, std::abs(place.Lat)) +
                              (place.Lat >= 0 ? QStringLiteral(" N") : QStringLiteral(" S"));
        text = text.isEmpty() ? QStringLiteral("Lat:%1").arg(value)
                              : QStringLiteral("%1, Lat:%2").arg(text, value);
    }
    return text;
}

} // namespace

// Returns the lines in display order without drawing them. The caller places the block by their
// number, so a part that is switched off must add no line, not an empty one.
QStringList DataBlockLines(const TDataRadix& chart, const TRadixView& view, const TParametrosCfgRdx& setup,
                           int table, int ring, const DrawContext& context)
{
    auto b = [&](int p) { return setup.getBool(table, p); };
    QStringList lines;
    QString first;
    if (b(Prm::CBViewHeaderNo))
        first += QStringLiteral("(%1) ").arg(ring + 1);
    if (b(Prm::CBViewHeaderIdData))
        first += QStringLiteral("A: ");
    if (b(Prm::CBViewHeaderNombre))
        first += chart.Name;
    if (!first.isEmpty())
        lines << first;
    if (!chart.Event.Nombre.isEmpty())
        lines << chart.Event.Nombre;
    // In midpoint mode the block ends after the names; dates, places and systems are left out.
    if (context.MidPointMode)
        return lines;
    const int format = DateTimeFormat(b(Prm::CBViewHeaderTimeSeg), b(Prm::CBViewHeaderTime24h));
    // Shared by the chart's own event and the progressed one, so both follow the same date
    // switches and format.
    auto dateLines = [&](const TEvento& event) {
        if (b(Prm::CBViewHeaderDateGMT))
            lines << FormatEventDateTime(event, format, true);
        if (b(Prm::CBViewHeaderDateLocal))
            lines << FormatEventDateTime(event, format, false) + u',' + FormatEventDateTime(event, 17, false);
    };
    dateLines(chart.Event);
    // A negative place id means no place is set, and the line is left out.
    if (b(Prm::CBViewHeaderLugarGeo) && chart.Place.IdLugarGeo >= 0)
        lines << QStringLiteral("%1, %2").arg(chart.Place.Nombre, chart.Place.NombrePais);
    const bool lon = b(Prm::CBViewHeaderLugarGeoLon), lat = b(Prm::CBViewHeaderLugarGeoLat);
    if (lon || lat)
        lines << LonLatLine(chart.Place, lon, lat);
    if (b(Prm::CBViewHeaderItemsDom)) {
        // Numbers outside the name tables give an empty name, so the line still appears with its
        // [i] and [d] labels.
        QString text = QStringLiteral("[i] %1").arg(view.I >= 0 && view.I < int(ItemCalcNames.size())
                                                        ? ItemCalcNames[size_t(view.I)].toString()
                                                        : QString());
        if (view.IPPD == 1)
            text += QStringLiteral(" C.");
        text += QStringLiteral(", [d] %1")
                    .arg(view.C >= 0 && view.C < int(HouseSystemNames.size())
                             ? HouseSystemNames[size_t(view.C)].toString()
                             : QString());
        if (view.ICPD == 1)
            text += QStringLiteral(" C.");
        lines << text;
    }
    // May be null when the view has no such event, so each use below tests it before reading from
    // it.
    const TDataEvent* progressed = context.eventSlot(view.P);
    if (b(Prm::CBViewHeaderDateProg) && progressed)
        dateLines(progressed->Event);
    if (b(Prm::CBViewHeaderLugargeoProg) && progressed) {
        lines << QStringLiteral("%1, %2").arg(progressed->Place.Nombre, progressed->Place.NombrePais);
        if (lon || lat)
            lines << LonLatLine(progressed->Place, lon, lat);
    }
    if (b(Prm::CBViewHeaderArcoProg))
        lines << QStringLiteral("View_HeaderArco");
    if (b(Prm::CBViewHeaderEdadProg) && progressed && DMExists())
        lines << FormatDateDifference(view.I >= 2 && view.C > 14, progressed->Event.DateEvento,
                                      chart.Event.DateEvento);
    return lines;
}
