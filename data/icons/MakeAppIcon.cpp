// Draws the application icon from the glyph font "encode.dll" (face
// "KSTRFont") into the hicolor icon theme:
//   make_app_icon <glyph font file> <theme folder> <name> <size>...
// writes <theme folder>/<size>x<size>/apps/<name>.png for each size.
//
// The icon is a night-blue disc with a gold rim and the Sun's glyph in its
// middle; from 32 pixels on a band of twelve divisions runs inside the rim,
// and from 96 pixels on the band holds the twelve sign glyphs.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

const QColor kRim(0xE8, 0xB8, 0x4A);
const QColor kGlyph(0xF6, 0xD3, 0x6B);
const QColor kSkyInner(0x2B, 0x3F, 0x86);
const QColor kSkyOuter(0x0E, 0x16, 0x3A);

// The glyph of a character of the font, scaled to fit a square of side
// `side` and centred on `centre`.
QPainterPath glyphPath(const QString& family, QChar code, QPointF centre, double side)
{
    QFont font(family);
    font.setPixelSize(1000);
    QPainterPath path;
    path.addText(0, 0, font, QString(code));
    const QRectF box = path.boundingRect();
    if (box.isEmpty())
        return path;
    const double scale = side / std::max(box.width(), box.height());
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.scale(scale, scale);
    transform.translate(-box.center().x(), -box.center().y());
    return transform.map(path);
}

QImage drawIcon(const QString& family, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF centre(size / 2.0, size / 2.0);
    const double rimWidth = std::max(1.0, size / 20.0);
    const double outer = size / 2.0 - std::max(0.5, size / 64.0);
    const double inner = outer - rimWidth;

    QRadialGradient sky(centre, outer);
    sky.setColorAt(0, kSkyInner);
    sky.setColorAt(1, kSkyOuter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRim);
    painter.drawEllipse(centre, outer, outer);
    painter.setBrush(sky);
    painter.drawEllipse(centre, inner, inner);

    double sunSide = inner * 1.25;
    if (size >= 32) {
        // The zodiac band: a thin inner circle and the twelve divisions.
        const double bandInner = inner * (size >= 96 ? 0.70 : 0.74);
        const double line = std::max(1.0, size / 96.0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kRim, line));
        painter.drawEllipse(centre, bandInner, bandInner);
        for (int i = 0; i < 12; ++i) {
            const double angle = i * std::numbers::pi / 6;
            const QPointF dir(std::cos(angle), -std::sin(angle));
            painter.drawLine(centre + dir * bandInner, centre + dir * inner);
        }
        if (size >= 96) {
            // A sign glyph in the middle of each division, Aries at the
            // left as on a chart wheel, the signs running counter-clockwise.
            painter.setPen(Qt::NoPen);
            painter.setBrush(kGlyph);
            const double middle = (bandInner + inner) / 2;
            const double side = (inner - bandInner) * 0.62;
            for (int sign = 0; sign < 12; ++sign) {
                const double angle = std::numbers::pi + (sign + 0.5) * std::numbers::pi / 6;
                const QPointF at = centre + QPointF(std::cos(angle), -std::sin(angle)) * middle;
                painter.drawPath(glyphPath(family, QChar(0x40 + sign), at, side));
            }
        }
        sunSide = bandInner * 1.2;
    }
    // At the small sizes the glyph's strokes are thickened, so that they stay
    // clear lines instead of a blur.
    if (size < 32)
        painter.setPen(QPen(kGlyph, size / 24.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(kGlyph);
    painter.drawPath(glyphPath(family, QChar(0x4C), centre, sunSide)); // the Sun
    painter.end();
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: make_app_icon <glyph font file> <theme folder> <name> <size>...\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(args[1]);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty()) {
        std::fprintf(stderr, "make_app_icon: cannot load the glyph font %s\n", qPrintable(args[1]));
        return 1;
    }
    for (int i = 4; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < 16 || size > 1024) {
            std::fprintf(stderr, "make_app_icon: not an icon size: %s\n", qPrintable(args[i]));
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString file = folder + QLatin1Char('/') + args[3] + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !drawIcon(families.first(), size).save(file, "PNG")) {
            std::fprintf(stderr, "make_app_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
