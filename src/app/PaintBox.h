#pragma once

#include <QImage>
#include <QPolygon>
#include <QWidget>

#include <functional>
#include <vector>

// A surface that shows a picture drawn elsewhere, as the window's paint
// boxes do: the owner draws into an off-screen image when the views change
// and hands it over; the box only copies it to the screen. Strokes drawn
// over it by hand (the freehand pen) stay until the next picture arrives.
class PaintBox : public QWidget {
    Q_OBJECT

public:
    explicit PaintBox(QWidget* parent = nullptr);

    // The picture shown at (0, 0); the freehand strokes are dropped.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    // Freehand strokes over the picture.
    void beginStroke(const QPoint& at, const QColor& colour, int width);
    void extendStroke(const QPoint& to);
    int strokeCount() const { return static_cast<int>(m_strokes.size()); }

signals:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Stroke {
        QPolygon Points;
        QColor Colour;
        int Width = 1;
    };
    QImage m_picture;
    std::vector<Stroke> m_strokes;
};
