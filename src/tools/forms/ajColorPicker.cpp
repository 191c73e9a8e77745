/*
 * Implements a small colour picker from a saturation/value field, a hue bar and three channel
 * edits, kept in step by one panel. Each part holds its own copy of the colour. A user action
 * makes that part emit changedHSV; the panel hands the colour to the other parts and then emits
 * OnColorChange. The setters used for this emit nothing, so an update does not loop back. The
 * edits hold the RGB value that PickColor returns, so they must be current before OnColorChange
 * goes out.
 */
#include "tools/forms/ajColorPicker.h"

#include "drawing/Canvas.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// The parts' places in the panel, pixels (the panel is 100 x 130).
const QRect kFieldRect(6, 6, 88, 88);
const QRect kHueRect(6, 98, 88, 9);
const QRect kEditsRect(5, 110, 90, 15);
constexpr int kMarkerRadius = 4; // a circle of 9 pixels

// Edit backgrounds (0x00BBGGRR): red, green, blue.
constexpr std::array<int, 3> kEditColors = {0x5F5FFF, 0x5FFF5F, 0xFF5F5F};

// Red sits in the low byte: 0x5F5FFF splits into red 0xFF, green 0x5F, blue 0x5F.
int red(int c) { return c & 0xFF; }
int green(int c) { return (c >> 8) & 0xFF; }
int blue(int c) { return (c >> 16) & 0xFF; }

// QRgb keeps red in the high colour byte, so the channels have to be swapped, not just cast.
QRgb qrgbOf(int c) { return qRgb(red(c), green(c), blue(c)); }

} // namespace

// ---------------------------------------------------------------------------
// Colour models

HsvColor RGBtoHSV(int r, int g, int b)
{
    HsvColor hsv;
    const int v = std::max({r, g, b});
    const int m = std::min({r, g, b});
    hsv.V = v;
    // A grey has no hue, and leaving here also keeps v - m and v from being zero divisors below; H
    // and S stay at their HsvColor defaults.
    if (v == m)
        return hsv;
    hsv.S = MulDiv(v - m, 255, v);
    if (r == v)
        hsv.H = MulDiv(60, g - b, v - m);
    else if (g == v)
        hsv.H = 120 + MulDiv(60, b - r, v - m);
    else
        hsv.H = 240 + MulDiv(60, r - g, v - m);
    // Only the red branch can go negative, when blue exceeds green: (255, 0, 51) gives 60 * -51 /
    // 255 = -12, which becomes 348.
    if (hsv.H < 0)
        hsv.H += 360;
    return hsv;
}

int HSVtoRGB(int h, int s, int v)
{
    h = std::clamp(h, 0, 360);
    s = std::clamp(s, 0, 255);
    v = std::clamp(v, 0, 255);
    int r = v, g = v, b = v;
    if (s != 0) {
        // 360 is accepted as input and means the same red as 0; without the wrap it would fall
        // into the default sector.
        h %= 360;
        const int f = h % 60;
        const int p = v - s * v / 255;
        // 15300 is 255 * 60, the full ranges of s and f. For h = 90, s = v = 255: sector 1, f =
        // 30, p = 0, q = 255 - 127 = 128, so the result is (128, 255, 0).
        const int q = v - s * v * f / 15300;
        const int t = v - s * v * (60 - f) / 15300;
        switch (h / 60) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
        }
    }
    return r | (g << 8) | (b << 16);
}

QCursor PickerCursor()
{
    // A cross with an open centre, so that the picked pixel stays visible.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The wide white pass comes first and the thin black one on top, which leaves a white outline
    // that shows on dark colours.
    for (const auto& [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
        p.setPen(QPen(colour, width));
        p.drawLine(16, 2, 16, 12);
        p.drawLine(16, 20, 16, 30);
        p.drawLine(2, 16, 12, 16);
        p.drawLine(20, 16, 30, 16);
        p.drawEllipse(QPoint(16, 16), 4, 4);
    }
    // Painting has to be finished before the pixmap is copied into the cursor.
    p.end();
    return QCursor(pixmap, 16, 16);
}

// ---------------------------------------------------------------------------
// Field and hue bar

TajGraphicPanel::TajGraphicPanel(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode)
{
    setCursor(PickerCursor());
    setFocusPolicy(Qt::ClickFocus);
    // Qt then skips erasing the background, so paintEvent has to cover the whole widget; the
    // bitmap, built at widget size, does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TajGraphicPanel::redraw()
{
    // At least one pixel, so that the image is valid and the scaling never divides by zero.
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    m_bitmap = QImage(w, h, QImage::Format_RGB32);
    if (m_mode == HueBar) {
        for (int x = 0; x < w; ++x) {
            // On a bar 88 pixels wide, x = 44 gives hue 180.
            const QRgb c = qrgbOf(HSVtoRGB(MulDiv(360, x, w), 255, 255));
            for (int y = 0; y < h; ++y)
                m_bitmap.setPixel(x, y, c);
        }
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m_bitmap.setPixel(x, y, qrgbOf(HSVtoRGB(m_hsv.H, MulDiv(255, x, w), MulDiv(255, h - y, h))));
        // Remembered so that setHSV can tell whether the field still matches the hue.
        m_bitmapHue = m_hsv.H;
    }
}

// Turns the current colour into a widget position, the reverse of pick. On a bar 88 pixels wide,
// hue 90 lands at x = 22; in the field, V runs downwards, so 255 is at the top.
void TajGraphicPanel::placeMarker()
{
    const int w = width();
    const int h = height();
    if (m_mode == HueBar)
        m_marker = QPoint(std::clamp(MulDiv(m_hsv.H, w, 360), 0, w), 4);
    else
        m_marker = QPoint(std::clamp(MulDiv(m_hsv.S, w, 255), 0, w),
                          std::clamp(MulDiv(255 - m_hsv.V, h, 255), 0, h));
}

void TajGraphicPanel::setHSV(const HsvColor& hsv)
{
    m_hsv = hsv;
    // The field's bitmap depends on the hue alone; changes of S and V just move the marker, and
    // the bar's bitmap does not depend on the colour at all.
    if (m_mode == Field && m_hsv.H != m_bitmapHue)
        redraw();
    placeMarker();
    update();
}

void TajGraphicPanel::resizeEvent(QResizeEvent*)
{
    // Bitmap and marker are both in widget pixels, so a new size invalidates both.
    redraw();
    placeMarker();
}

void TajGraphicPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_bitmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Drawn twice, dark under light, so that it shows on every colour.
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(m_marker), kMarkerRadius, kMarkerRadius);
    p.setPen(QPen(Qt::white, 1));
    p.drawEllipse(QPointF(m_marker), kMarkerRadius, kMarkerRadius);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws a rectangle one pixel wider and higher than given, hence the reduction
    // to keep the right and bottom edges inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TajGraphicPanel::pick(QPoint p)
{
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    // Dragged outside, the values stay within their ranges.
    if (m_mode == HueBar) {
        // S and V are left as they were; the bar changes nothing but the hue.
        m_hsv.H = std::clamp(MulDiv(360, p.x(), w), 0, 360);
    } else {
        m_hsv.S = std::clamp(MulDiv(255, p.x(), w), 0, 255);
        m_hsv.V = std::clamp(MulDiv(255, h - p.y(), h), 0, 255);
    }
    placeMarker();
    update();
    // Emitted last, because the panel's handler may read this part's colour back through hsv().
    emit changedHSV(m_hsv);
}

void TajGraphicPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus();
        pick(event->position().toPoint());
    }
}

void TajGraphicPanel::mouseMoveEvent(QMouseEvent* event)
{
    // For move events button() is empty; the held buttons are in buttons().
    if (event->buttons() & Qt::LeftButton)
        pick(event->position().toPoint());
}

// ---------------------------------------------------------------------------
// Edits

TajRGBEditPanel::TajRGBEditPanel(QWidget* parent) : QWidget(parent)
{
    const char* names[] = {"R", "G", "B"};
    QFont font = this->font();
    font.setPixelSize(10);
    for (int i = 0; i < 3; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(names[i]));
        e->setFrame(false);
        e->setFont(font);
        e->setAlignment(Qt::AlignCenter);
        // Fits decimal 255; setHexEdit shortens it to 2 for hexadecimal.
        e->setMaxLength(3);
        e->setGeometry(1 + 34 * i, 1, 20, 13);
        e->setToolTip(QString::fromLatin1(names[i]));
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, WinColorToQColor(kEditColors[std::size_t(i)]));
        pal.setColor(QPalette::Text, Qt::black);
        e->setPalette(pal);
        e->installEventFilter(this);
        // textEdited reports typing but not setText, so values written by show do not come back as
        // edits.
        connect(e, &QLineEdit::textEdited, this, &TajRGBEditPanel::edited);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { left(e); });
        m_edits[std::size_t(i)] = e;
    }
    show(0, 0, 0);
}

// Filters the keys of the three edits: returning false passes a key on to the edit, returning true
// swallows it.
bool TajRGBEditPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return false; // leaving the edit, deleting, the dialog's own keys
    default: break;
    }
    const QString text = key->text();
    if (text.size() != 1)
        return false; // movement and editing keys keep their work
    const QChar c = text[0];
    if (c == QChar(8) || c.isDigit())
        return false;
    if (m_hex && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')) {
        if (c.isLower()) {
            // 'a'..'f' are typed as upper case.
            static_cast<QLineEdit*>(watched)->insert(QString(c.toUpper()));
            edited();
            // The upper-case letter is already in, so the original key must not reach the edit as
            // well.
            return true;
        }
        return false;
    }
    return true; // any other character is dropped
}

int TajRGBEditPanel::read(const QString& text, bool hex) const
{
    bool ok = false;
    const int value = text.toInt(&ok, hex ? 16 : 10);
    // An empty or unreadable text counts as 0, and 999 as 255.
    return ok ? std::clamp(value, 0, 255) : 0;
}

QString TajRGBEditPanel::write(int value, bool hex) const
{
    return hex ? QString::number(value, 16).toUpper() : QString::number(value);
}

void TajRGBEditPanel::show(int r, int g, int b)
{
    m_writing = true;
    const int values[] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        m_edits[std::size_t(i)]->setText(write(values[i], m_hex));
    m_writing = false;
    // Taken from the arguments and not from the texts; each channel must be within 0..255, or it
    // would spill into its neighbour.
    m_color = r | (g << 8) | (b << 16);
}

void TajRGBEditPanel::setHSV(const HsvColor& hsv)
{
    const int c = HSVtoRGB(hsv.H, hsv.S, hsv.V);
    show(red(c), green(c), blue(c));
}

void TajRGBEditPanel::setColor(int color) { show(red(color), green(color), blue(color)); }

void TajRGBEditPanel::edited()
{
    if (m_writing)
        return;
    const int r = read(m_edits[0]->text(), m_hex);
    const int g = read(m_edits[1]->text(), m_hex);
    const int b = read(m_edits[2]->text(), m_hex);
    m_color = r | (g << 8) | (b << 16);
    // m_color is set before this, since the panel reads it through PickColor while handling the
    // signal. The text is not rewritten here, so typing is not disturbed.
    emit changedHSV(RGBtoHSV(r, g, b));
}

void TajRGBEditPanel::left(QLineEdit* edit)
{
    m_writing = true;
    // Tidies the text once editing ends: empty becomes 0, 007 becomes 7 and 300 becomes 255. The
    // colour stays, as edited already read the text the same way.
    edit->setText(edit->text().isEmpty() ? QStringLiteral("0") : write(read(edit->text(), m_hex), m_hex));
    m_writing = false;
}

void TajRGBEditPanel::setHexEdit(bool hex)
{
    if (hex == m_hex)
        return;
    m_writing = true;
    for (QLineEdit* e : m_edits) {
        // Read in the old base before the length changes, because a limit of 2 would cut 255 to
        // 25. Going back to decimal, the limit of 3 must be in place before the text is set.
        const int value = read(e->text(), m_hex);
        e->setMaxLength(hex ? 2 : 3);
        e->setText(write(value, hex));
    }
    m_hex = hex;
    m_writing = false;
}

// ---------------------------------------------------------------------------
// The panel

TajColorPicker::TajColorPicker(QWidget* parent)
    : QWidget(parent), m_field(new TajGraphicPanel(TajGraphicPanel::Field, this)),
      m_hue(new TajGraphicPanel(TajGraphicPanel::HueBar, this)), m_edits(new TajRGBEditPanel(this))
{
    setObjectName(QStringLiteral("ajColorPicker"));
    layoutParts();
    connect(m_edits, &TajRGBEditPanel::changedHSV, this, [this](const HsvColor& hsv) {
        m_field->setHSV(hsv);
        m_hue->setHSV(hsv);
        emit OnColorChange(PickColor());
    });
    connect(m_hue, &TajGraphicPanel::changedHSV, this, [this](const HsvColor& hue) {
        // S and V come from the field, so moving the bar changes the hue alone.
        HsvColor hsv = m_field->hsv();
        hsv.H = hue.H;
        m_field->setHSV(hsv);
        m_edits->setHSV(hsv);
        emit OnColorChange(PickColor());
    });
    // The field passes its own hue along, so dragging through grey or black does not lose it as a
    // conversion from RGB would.
    connect(m_field, &TajGraphicPanel::changedHSV, this, [this](const HsvColor& hsv) {
        m_hue->setHSV(hsv);
        m_edits->setHSV(hsv);
        emit OnColorChange(PickColor());
    });
    // Dark red, red 128; this needs all three parts to exist.
    SetPickColor(0x000080);
}

void TajColorPicker::layoutParts()
{
    m_field->setGeometry(kFieldRect);
    m_hue->setGeometry(kHueRect);
    m_edits->setGeometry(kEditsRect);
    // With the edits shown the height is 124 + 1 + 5 = 130, without them 110 + 3 = 113.
    // isVisibleTo answers correctly even before the panel itself is on screen. Without automatic
    // height a taller panel keeps its height.
    const int height = m_autoHeight
                           ? (m_edits->isVisibleTo(this) ? kEditsRect.bottom() + 1 + 5 : kEditsRect.top() + 3)
                           : std::max(this->height(), 130);
    setFixedSize(100, height);
}

int TajColorPicker::PickColor() const { return m_edits->color(); }

void TajColorPicker::SetPickColor(int color)
{
    const int c = ResolveSystemColor(color);
    const HsvColor hsv = RGBtoHSV(red(c), green(c), blue(c));
    m_field->setHSV(hsv);
    m_hue->setHSV(hsv);
    // The edits get the RGB value directly, so PickColor returns it without rounding from the HSV
    // conversion. No OnColorChange is sent for a colour set this way.
    m_edits->setColor(c);
}

void TajColorPicker::SetAutoHeight(bool on)
{
    m_autoHeight = on;
    layoutParts();
}

bool TajColorPicker::EditVisible() const { return m_edits->isVisibleTo(this); }

void TajColorPicker::SetEditVisible(bool visible)
{
    m_edits->setVisible(visible);
    // The automatic height depends on whether the edits are shown.
    layoutParts();
}

bool TajColorPicker::HexEdit() const { return m_edits->hexEdit(); }

void TajColorPicker::SetHexEdit(bool hex) { m_edits->setHexEdit(hex); }
