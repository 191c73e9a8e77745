/*
 * Draws the program's own numbered cursors and maps the other numbers to standard Qt shapes.
 * ScreenCursor is the entry for callers that need a cursor: its first request for a program number
 * renders the whole set through ProgramCursorPixmap and keeps it. Each picture is painted on a
 * transparent square, mostly from crosshair arms combined with rings, boxes or other figures. The
 * hot spot is set apart from the drawing, so moving a shape means adjusting both.
 */
#include "model/forms/KSTR_ScreenCursors.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

constexpr int kSide = 32;
// Pixel 15 spans 15 to 16, so 15.5 is its middle and the shapes sit centred on the hot spot (15,
// 15).
constexpr QPointF kCentre(15.5, 15.5);

// Every shape is drawn twice: a wide white halo, then the black line, so the
// cursor shows on light and dark charts alike.
template <class Shape>
void drawOutlined(QPainter& p, double width, Shape&& shape)
{
    p.setBrush(Qt::NoBrush);
    // Two extra units of width leave one pixel of white on each side of the black line. The whole
    // halo is drawn before any black, so where lines cross no white covers black. The shape must
    // not change pen or brush itself, or both passes would look the same.
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    shape();
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    shape();
}

// A crosshair whose arms run from gap to reach pixels from the centre.
void crossArms(QPainter& p, double gap, double reach, bool diagonal = false)
{
    for (int k = 0; k < 4; ++k) {
        // Angles of 0, 90, 180 and 270 degrees give right, down, left and up, since y grows
        // downwards; diagonal turns them by 45. With gap 4 and reach 12 the right arm runs from x
        // 19.5 to 27.5.
        const double a = (diagonal ? 45 : 0) + 90.0 * k;
        const double c = std::cos(a * M_PI / 180), s = std::sin(a * M_PI / 180);
        p.drawLine(kCentre + QPointF(gap * c, gap * s), kCentre + QPointF(reach * c, reach * s));
    }
}

void drawCursor(QPainter& p, int number)
{
    switch (number) {
    case 1: drawOutlined(p, 1, [&] { crossArms(p, 0, 11); }); break;
    case 2: {
        // The pencil of freehand drawing; its tip is the hot spot (bottom left).
        QPainterPath body;
        body.moveTo(2, 29);
        body.lineTo(4, 22);
        body.lineTo(22, 4);
        body.lineTo(27, 9);
        body.lineTo(9, 27);
        body.closeSubpath();
        // The outline is done by hand here because drawOutlined removes the brush and the pencil
        // body needs a fill. The white pass comes first, so the coloured body covers its inner
        // half.
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(body);
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xF6, 0xC1, 0x2B));
        p.drawPath(body);
        // These two strokes cross the body, one where the point begins and one near the blunt end.
        p.drawLine(QPointF(4, 22), QPointF(9, 27));
        p.drawLine(QPointF(19, 7), QPointF(24, 12));
        p.setBrush(Qt::black);
        QPainterPath tip;
        tip.moveTo(2, 29);
        tip.lineTo(3, 25.5);
        tip.lineTo(5.5, 28);
        tip.closeSubpath();
        p.drawPath(tip);
        break;
    }
    case 3: drawOutlined(p, 1, [&] { crossArms(p, 4, 12); }); break;
    case 4:
        drawOutlined(p, 1, [&] {
            crossArms(p, 0, 13);
            p.drawEllipse(kCentre, 6, 6);
        });
        break;
    case 5:
        drawOutlined(p, 1, [&] {
            crossArms(p, 4, 13);
            // The square reaches 4 pixels from the centre, just where the arms start, so its
            // inside stays open.
            p.drawRect(QRectF(kCentre - QPointF(4, 4), QSizeF(8, 8)));
        });
        break;
    case 6: drawOutlined(p, 1, [&] { crossArms(p, 0, 10, true); }); break;
    case 7: drawOutlined(p, 1, [&] { crossArms(p, 0, 15); }); break;
    case 8:
        drawOutlined(p, 1, [&] { crossArms(p, 3, 12); });
        // Without a pen the dot is a plain black disc of radius 1.5, which fits in the gap of 3
        // left by the arms.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(kCentre, 1.5, 1.5);
        break;
    case 9:
        drawOutlined(p, 1, [&] {
            p.drawEllipse(kCentre, 9, 9);
            p.drawEllipse(kCentre, 1, 1);
        });
        break;
    case 10:
        drawOutlined(p, 1, [&] {
            crossArms(p, 0, 14);
            p.drawEllipse(kCentre, 4, 4);
            p.drawEllipse(kCentre, 9, 9);
        });
        break;
    case 11:
        drawOutlined(p, 1, [&] {
            crossArms(p, 6, 13);
            QPainterPath d;
            // The diamond's corners lie 6 pixels out, exactly where the four arms begin.
            d.moveTo(kCentre + QPointF(0, -6));
            d.lineTo(kCentre + QPointF(6, 0));
            d.lineTo(kCentre + QPointF(0, 6));
            d.lineTo(kCentre + QPointF(-6, 0));
            d.closeSubpath();
            p.drawPath(d);
        });
        break;
    case 12: drawOutlined(p, 1, [&] { crossArms(p, 0, 5); }); break;
    case 13: drawOutlined(p, 2, [&] { crossArms(p, 3, 12); }); break;
    case 14:
        drawOutlined(p, 1, [&] {
            crossArms(p, 0, 3);
            for (int k = 0; k < 4; ++k) {
                // The low bit of k chooses left or right and the high bit top or bottom. For k = 1
                // the corner is (24.5, 6.5), and its two strokes run 4 pixels left and 4 down,
                // towards the centre.
                const double sx = (k % 2) ? 1 : -1, sy = (k / 2) ? 1 : -1;
                const QPointF corner = kCentre + QPointF(9 * sx, 9 * sy);
                p.drawLine(corner, corner - QPointF(4 * sx, 0));
                p.drawLine(corner, corner - QPointF(0, 4 * sy));
            }
        });
        break;
    case 15:
        drawOutlined(p, 1, [&] { crossArms(p, 0, 12); });
        // Drawn last and without a halo, the red cross covers the inner 5 of the 12 pixels of each
        // black arm.
        p.setPen(QPen(QColor(0xDA, 0x44, 0x53), 1));
        crossArms(p, 0, 5);
        break;
    case 16:
        drawOutlined(p, 1, [&] {
            crossArms(p, 3, 9, true);
            crossArms(p, 0, 12);
        });
        break;
    case 17:
        drawOutlined(p, 1, [&] {
            crossArms(p, 7, 14);
            QPainterPath star;
            for (int k = 0; k < 10; ++k) {
                // Ten vertices, 36 degrees apart, alternate between radius 6 and 2.5, which makes
                // five points. Starting at -90 degrees puts the first tip at the top, and the arms
                // begin at 7, just clear of the tips.
                const double r = (k % 2) ? 2.5 : 6;
                const double a = (-90 + 36 * k) * M_PI / 180;
                const QPointF pt = kCentre + QPointF(r * std::cos(a), r * std::sin(a));
                k == 0 ? star.moveTo(pt) : star.lineTo(pt);
            }
            star.closeSubpath();
            p.drawPath(star);
        });
        break;
    // A number without a case leaves the image fully transparent, so raising the cursor count also
    // needs a new case here.
    default: break;
    }
}

} // namespace

QPixmap ProgramCursorPixmap(int number, QPoint* hotSpot)
{
    // An unknown number gives a null pixmap and leaves hotSpot unchanged.
    if (number < 1 || number > kProgramCursorCount)
        return {};
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Smoothing is kept to the pencil, the rings of 9 and the star of 17; the other shapes get
    // hard pixel edges.
    p.setRenderHint(QPainter::Antialiasing, number == kFreehandCursor || number == 9 || number == 17);
    drawCursor(p, number);
    // Painting must be finished before the image is converted below.
    p.end();
    // (2, 29) is the point where the pencil's path starts, so the two must change together.
    if (hotSpot)
        *hotSpot = number == kFreehandCursor ? QPoint(2, 29) : QPoint(15, 15);
    return QPixmap::fromImage(image);
}

QCursor ScreenCursor(int number)
{
    // The program's cursors are drawn once; they live as long as the program.
    static std::array<QCursor, kProgramCursorCount + 1> cursors;
    // The set is made on first use and not at program start, because a QPixmap needs a running
    // application object. Slot 0 of the array stays unused so that numbers index it directly.
    static bool made = false;
    if (number >= 1 && number <= kProgramCursorCount) {
        if (!made) {
            for (int k = 1; k <= kProgramCursorCount; ++k) {
                QPoint hot;
                const QPixmap pixmap = ProgramCursorPixmap(k, &hot);
                cursors[k] = QCursor(pixmap, hot.x(), hot.y());
            }
            made = true;
        }
        return cursors[number];
    }
    // Zero, gaps such as -2, -5, -16 and -17, and positive numbers beyond the program's own set
    // all fall through to the arrow.
    switch (number) {
    case -1: return Qt::BlankCursor;
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11: return Qt::WaitCursor;
    case -12: return Qt::DragMoveCursor;
    case -13: return Qt::ForbiddenCursor;
    case -14: return Qt::SplitHCursor;
    case -15: return Qt::SplitVCursor;
    case -18: return Qt::ForbiddenCursor;
    case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case -21: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}
