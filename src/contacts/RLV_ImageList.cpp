#include "contacts/RLV_ImageList.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextStream>

#include <cmath>
#include <memory>

namespace {

// The ink of every picture drawn here: the icon theme's text colour, so that
// glyph pictures and theme drawings look alike.
const QColor kInk(0x23, 0x26, 0x29);

// The theme's drawings are made on a 22-pixel grid with a margin; the
// picture is the middle 20 x 20 (40 x 40) of the drawing at 22 (44) pixels,
// so its lines stay on whole pixels.
QImage drawThemePicture(const QString& file, int size)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return {};
    const double scale = size / double(PictureList::kSize);
    const int full = int(std::lround(22 * scale));
    QImage image(full, full, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, full, full));
    painter.end();
    const int margin = (full - size) / 2;
    return image.copy(margin, margin, size, size);
}

// The glyphs of the codes "4C+4D" as a text of the glyph font.
QString glyphText(const QString& source)
{
    QString text;
    for (const QString& code : source.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = code.toUInt(&ok, 16);
        if (ok && value > 0)
            text += QChar(char16_t(value));
    }
    return text;
}

// The outline of text in font family, scaled to fit box and centred in it.
void fillTextIn(QPainter& painter, const QString& family, const QString& text, const QRectF& box,
                const QColor& colour)
{
    QFont font(family);
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty())
        return;
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    painter.save();
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.fillPath(path, colour);
    painter.restore();
}

void fillGlyphsIn(QPainter& painter, const QString& source, const QRectF& box)
{
    fillTextIn(painter, QStringLiteral("KSTRFont"), glyphText(source), box, kInk);
}

// The colour modes: a wheel quartered in the four element colours, in the
// colours of the mode.
void drawSwatch(QPainter& painter, int mode)
{
    const QColor elements[4] = {QColor(0xE0, 0x3C, 0x31), QColor(0x3D, 0xAE, 0x3E), QColor(0xF6, 0xC1, 0x2B),
                                QColor(0x2F, 0x7F, 0xE0)};
    const QRectF disc(2, 2, 16, 16);
    QColor background = Qt::white;
    QColor ink = kInk;
    if (mode == 1) {
        background = kInk;
        ink = Qt::white;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawEllipse(disc);
    for (int k = 0; k < 4; ++k) {
        QColor c = elements[k];
        if (mode == 2) {
            const int grey = qGray(c.rgb());
            c = QColor(grey, grey, grey);
        } else if (mode == 3) {
            c = (k % 2 == 0) ? kInk : Qt::white;
        }
        painter.setBrush(c);
        painter.drawPie(disc.adjusted(3, 3, -3, -3), k * 90 * 16, 90 * 16);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.2));
    painter.drawEllipse(disc.adjusted(0.6, 0.6, -0.6, -0.6));
}

// A small wheel: its circle and the twelve sign divisions.
void drawWheel(QPainter& painter, const QRectF& box)
{
    painter.setPen(QPen(kInk, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box);
    const QPointF c = box.center();
    const double r = box.width() / 2;
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        painter.drawLine(QPointF(c.x() + 0.72 * r * std::cos(a), c.y() + 0.72 * r * std::sin(a)),
                         QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
    }
}

void drawLines(QPainter& painter, double left, double right, const std::initializer_list<double>& ys)
{
    painter.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::FlatCap));
    for (double y : ys)
        painter.drawLine(QPointF(left, y), QPointF(right, y));
}

// Everything is drawn on the 20-pixel grid; the painter scales it.
void drawOnGrid(QPainter& painter, const QString& kind, const QString& source)
{
    if (kind == QLatin1String("glyph")) {
        fillGlyphsIn(painter, source, QRectF(2, 2, 16, 16));
    } else if (kind == QLatin1String("ring")) {
        drawWheel(painter, QRectF(1.6, 1.6, 16.8, 16.8));
        fillGlyphsIn(painter, source, QRectF(6, 6, 8, 8));
    } else if (kind == QLatin1String("list")) {
        fillGlyphsIn(painter, source, QRectF(1, 2.5, 7, 7));
        drawLines(painter, 10, 19, {4.5, 8.5});
        drawLines(painter, 1, 19, {12.5, 16.5});
    } else if (kind == QLatin1String("ringlist")) {
        drawWheel(painter, QRectF(1, 4, 11, 11));
        fillGlyphsIn(painter, source, QRectF(4.5, 7.5, 4, 4));
        drawLines(painter, 14, 19, {5.5, 9.5, 13.5});
    } else if (kind == QLatin1String("grid")) {
        // The aspect grid's staircase of cells.
        painter.setPen(QPen(kInk, 1));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col <= row; ++col)
                painter.drawRect(QRectF(1.5 + col * 4, 3.5 + row * 4, 4, 4));
        fillGlyphsIn(painter, source, QRectF(11, 1, 8, 8));
    } else if (kind == QLatin1String("chart")) {
        painter.setPen(QPen(kInk, 1.2));
        painter.drawLine(QPointF(2, 1.5), QPointF(2, 18));
        painter.drawLine(QPointF(2, 18), QPointF(19, 18));
        QPainterPath curve(QPointF(3, 15));
        curve.cubicTo(QPointF(7, 4), QPointF(10, 20), QPointF(18, 7));
        painter.setPen(QPen(kInk, 1.5));
        painter.drawPath(curve);
        fillGlyphsIn(painter, source, QRectF(4.5, 1.5, 7, 7));
    } else if (kind == QLatin1String("cycle")) {
        painter.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::FlatCap));
        const QRectF arc(2, 2, 16, 16);
        painter.drawArc(arc, 100 * 16, 300 * 16);
        // The arrow head at the arc's end (angle 40 degrees).
        const QPointF end(10 + 8 * std::cos(40 * M_PI / 180), 10 - 8 * std::sin(40 * M_PI / 180));
        QPainterPath head;
        head.moveTo(end + QPointF(-3.5, -1.5));
        head.lineTo(end + QPointF(1.8, 3.2));
        head.lineTo(end + QPointF(2.5, -3.2));
        head.closeSubpath();
        painter.fillPath(head, kInk);
        fillGlyphsIn(painter, source, QRectF(6, 6, 8, 8));
    } else if (kind == QLatin1String("swatch")) {
        drawSwatch(painter, source.toInt());
    } else if (kind == QLatin1String("text")) {
        fillTextIn(painter, QStringLiteral("DejaVu Sans"), source, QRectF(1, 5, 18, 10), kInk);
    }
}

// The kinds drawn on the 20-pixel grid (all but "theme").
bool isGridKind(const QString& kind)
{
    static const QStringList kinds = {
        QStringLiteral("glyph"),    QStringLiteral("ring"),   QStringLiteral("list"),
        QStringLiteral("ringlist"), QStringLiteral("grid"),   QStringLiteral("chart"),
        QStringLiteral("cycle"),    QStringLiteral("swatch"), QStringLiteral("text")};
    return kinds.contains(kind);
}

QString themeFile(const QString& source, const QString& folder)
{
    return folder + source + QStringLiteral(".svg");
}

// Whether drawPicture has something to read, without drawing: the theme's
// file is there and readable, or the kind is drawn on the grid (its glyphs
// come from a font, and a glyph the font lacks leaves the picture blank,
// never null).
bool hasSource(const QString& kind, const QString& source, const QString& folder)
{
    if (kind == QLatin1String("theme")) {
        const QFileInfo file(themeFile(source, folder));
        return file.isFile() && file.isReadable();
    }
    return isGridKind(kind);
}

// One entry's picture at 20 and 40 pixels, drawn on the first call. Owned by
// the icons of the entry (the list keeps one, each button a copy); lives as
// long as the last of them.
class DrawnPicture {
public:
    DrawnPicture(QString kind, QString source, QString folder)
        : m_kind(std::move(kind)), m_source(std::move(source)), m_folder(std::move(folder))
    {}

    const QIcon& icon()
    {
        if (!m_drawn) {
            m_drawn = true;
            for (int size : {PictureList::kSize, 2 * PictureList::kSize}) {
                const QImage image = PictureList::drawPicture(m_kind, m_source, size, m_folder);
                if (image.isNull()) {
                    m_icon = QIcon();
                    break;
                }
                m_icon.addPixmap(QPixmap::fromImage(image));
            }
        }
        return m_icon;
    }

private:
    QString m_kind, m_source, m_folder;
    bool m_drawn = false;
    QIcon m_icon;
};

// The engine of an entry's icon: hands every question to the drawn icon, so
// sizes and modes (disabled, active, selected) come out as Qt makes them
// from the two pixmaps.
class PictureEngine final : public QIconEngine {
public:
    explicit PictureEngine(std::shared_ptr<DrawnPicture> picture) : m_picture(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_picture->icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Size is in device pixels already: the ratio 1 keeps QIcon from
        // applying the screen's ratio a second time.
        return m_picture->icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The size of that pixmap, which is the drawn icon's actual size
        // (its QIcon::actualSize would apply the screen's ratio again).
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_picture->icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("PictureEngine"); }
    QIconEngine* clone() const override { return new PictureEngine(m_picture); }

private:
    std::shared_ptr<DrawnPicture> m_picture;
};

} // namespace

PictureList::PictureList(const QString& folder)
    : m_folder(folder.isEmpty() ? ProgramFolder() + QStringLiteral("dll/images/") : folder)
{}

QImage PictureList::drawPicture(const QString& kind, const QString& source, int size, const QString& folder)
{
    if (kind == QLatin1String("theme"))
        return drawThemePicture(themeFile(source, folder), size);
    if (!isGridKind(kind))
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / double(kSize), size / double(kSize));
    drawOnGrid(painter, kind, source);
    painter.end();
    return image;
}

void PictureList::load()
{
    m_loaded = true;
    QFile file(m_folder + QStringLiteral("imagelist.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool ok = false;
        const int index = fields.value(0).toInt(&ok);
        if (!ok || index < 0 || index > 999 || fields.size() < 3)
            continue;
        if (index >= int(m_entries.size()))
            m_entries.resize(index + 1);
        m_entries[size_t(index)] = Entry{fields[1], fields[2], false, QIcon()};
    }
}

QIcon PictureList::icon(int index)
{
    if (!m_loaded)
        load();
    if (index < 0 || index >= int(m_entries.size()))
        return QIcon();
    // The icon is made when first asked for, its picture drawn when first
    // painted: start-up gives pictures to many buttons it never shows.
    Entry& entry = m_entries[size_t(index)];
    if (!entry.Made) {
        entry.Made = true;
        if (hasSource(entry.Kind, entry.Source, m_folder))
            entry.Icon =
                QIcon(new PictureEngine(std::make_shared<DrawnPicture>(entry.Kind, entry.Source, m_folder)));
    }
    return entry.Icon;
}

int PictureList::count()
{
    if (!m_loaded)
        load();
    return int(m_entries.size());
}
