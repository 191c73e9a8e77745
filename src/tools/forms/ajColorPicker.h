#pragma once

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <array>

class QLineEdit;

// The colour panel: a saturation/value field, a hue bar and three R, G, B
// edits, kept in step. Colours are Windows colour values (0x00BBGGRR, or
// 0x80000000 plus a system colour index); hue 0-360, saturation and value
// 0-255, all integers.

// RGB to HSV: V = max(R, G, B), m = min; V = m gives H = S = 0; else
// S = MulDiv(V - m, 255, V) and H from the largest component (R, then G,
// then B): MulDiv(60, G - B, V - m), 120 + MulDiv(60, B - R, V - m) or
// 240 + MulDiv(60, R - G, V - m), plus 360 when negative.
struct HsvColor {
    int H = 0;
    int S = 0;
    int V = 0;
    friend bool operator==(const HsvColor&, const HsvColor&) = default;
};
HsvColor RGBtoHSV(int r, int g, int b);
// HSV to RGB (H clamped to 0-360, S and V to 0-255; integer division): S = 0
// gives the grey V; else with h = H mod 360, f = h mod 60, p = V - S V / 255,
// q = V - S V f / 15300, t = V - S V (60 - f) / 15300, the sector h div 60
// gives (V,t,p) (q,V,p) (p,V,t) (p,q,V) (t,p,V) (V,p,q). Returns 0x00BBGGRR.
int HSVtoRGB(int h, int s, int v);

// The picker's mouse cursor (the program's "PICKER" cursor).
QCursor PickerCursor();

// The field (saturation from left to right, value from bottom to top, for
// the current hue) or the hue bar (hue 0-360 from left to right at full
// saturation and value), with a circle marking the current colour.
class TajGraphicPanel : public QWidget {
    Q_OBJECT

public:
    enum Mode { Field, HueBar };
    TajGraphicPanel(Mode mode, QWidget* parent = nullptr);

    // Shows an HSV given from outside (the field redraws its picture only
    // when the hue changed).
    void setHSV(const HsvColor& hsv);
    HsvColor hsv() const { return m_hsv; }
    // The marker's position.
    QPoint marker() const { return m_marker; }

signals:
    // The user picked: the hue (hue bar) or saturation and value (field)
    // changed; the other parts follow.
    void changedHSV(const HsvColor& hsv);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void redraw();
    void pick(QPoint p);
    void placeMarker();

    Mode m_mode;
    HsvColor m_hsv;
    QImage m_bitmap;
    int m_bitmapHue = -1;
    QPoint m_marker;
};

// The R, G, B edits: decimal or hexadecimal, each 0-255.
class TajRGBEditPanel : public QWidget {
    Q_OBJECT

public:
    explicit TajRGBEditPanel(QWidget* parent = nullptr);

    // Shows an HSV (its RGB) in the edits.
    void setHSV(const HsvColor& hsv);
    // Shows a colour (0x00BBGGRR) exactly.
    void setColor(int color);
    int color() const { return m_color; }
    bool hexEdit() const { return m_hex; }
    void setHexEdit(bool hex);
    QLineEdit* edit(int i) const { return m_edits[std::size_t(i)]; }

signals:
    // The user typed a component.
    void changedHSV(const HsvColor& hsv);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int read(const QString& text, bool hex) const;
    QString write(int value, bool hex) const;
    void show(int r, int g, int b);
    void edited();
    void left(QLineEdit* edit);

    std::array<QLineEdit*, 3> m_edits{};
    int m_color = 0;
    bool m_hex = false;
    bool m_writing = false;
};

// The colour panel: field, hue bar and edits.
class TajColorPicker : public QWidget {
    Q_OBJECT

public:
    explicit TajColorPicker(QWidget* parent = nullptr);

    // The chosen colour, 0x00BBGGRR (the edits' colour). Writing it shows it
    // in all three parts (system colours resolved) and raises no change.
    int PickColor() const;
    void SetPickColor(int color);
    bool AutoHeight() const { return m_autoHeight; }
    void SetAutoHeight(bool on);
    bool EditVisible() const;
    void SetEditVisible(bool visible);
    bool HexEdit() const;
    void SetHexEdit(bool hex);

    TajGraphicPanel* fieldPanel() const { return m_field; }
    TajGraphicPanel* huePanel() const { return m_hue; }
    TajRGBEditPanel* editPanel() const { return m_edits; }

signals:
    // After every change the user makes in one of the parts.
    void OnColorChange(int color);

private:
    void layoutParts();

    TajGraphicPanel* m_field;
    TajGraphicPanel* m_hue;
    TajRGBEditPanel* m_edits;
    bool m_autoHeight = true;
};
