/*
 * Keeps the last picture handed over and the pen strokes drawn since, repaints both with the
 * strokes on top, and passes mouse and resize events on as signals, leaving it to the owner to
 * begin and extend strokes.
 */
#include "app/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>

PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PaintBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    m_strokes.clear();
    update();
}

void PaintBox::beginStroke(const QPoint& at, const QColor& colour, int width)
{
    m_strokes.push_back({QPolygon({at}), colour, width});
    update();
}

void PaintBox::extendStroke(const QPoint& to)
{
    // A move with no stroke begun, or just after a new picture dropped them, adds nothing.
    if (m_strokes.empty())
        return;
    m_strokes.back().Points << to;
    update();
}

void PaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawImage(0, 0, m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Stroke& s : m_strokes) {
        painter.setPen(QPen(s.Colour, s.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(s.Points);
    }
}

void PaintBox::mousePressEvent(QMouseEvent* event) { emit mousePressed(event); }
void PaintBox::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event); }
void PaintBox::mouseReleaseEvent(QMouseEvent* event) { emit mouseReleased(event); }
void PaintBox::resizeEvent(QResizeEvent*) { emit resized(); }
