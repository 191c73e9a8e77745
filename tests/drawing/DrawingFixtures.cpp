#include "DrawingFixtures.h"

#include "drawing/Canvas.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>

bool EnsureGlyphFonts()
{
    static const bool loaded = [] {
        AddGlyphFonts(ProgramFolder() + QStringLiteral("dll/"));
        const QStringList families = QFontDatabase::families();
        return families.contains(kGlyphFace) && families.contains(kArabicPartsFace);
    }();
    return loaded;
}

QImage NewImage(int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(fill);
    return image;
}

TParametrosCfgRdx SetupWith(const std::vector<std::pair<int, QString>>& values)
{
    TParametrosCfgRdx setup;
    QStringList table;
    for (int i = 0; i < kCfgRdxParamCount; ++i)
        table << QStringLiteral("0");
    for (const auto& [number, text] : values)
        table[number] = text;
    setup.Tables.push_back(table);
    setup.NoTable = 1;
    return setup;
}

std::vector<std::unique_ptr<TDataRadix>> ChartsWith(const std::vector<double>& positions, double ascendant)
{
    std::vector<std::unique_ptr<TDataRadix>> charts;
    for (int k = 0; k < kRadixCount; ++k) {
        auto chart = std::make_unique<TDataRadix>();
        for (int c = 0; c < kCuspCount; ++c) {
            chart->Cusps[size_t(c)].Value = NormalizeDeg(ascendant + 30.0 * c);
            chart->Cusps[size_t(c)].Sign = SignOfLongitude(chart->Cusps[size_t(c)].Value);
        }
        if (k == 0) {
            for (size_t i = 0; i < positions.size() && i < chart->Display.size(); ++i) {
                chart->Display[i].Position = positions[i];
                chart->Display[i].DrawPos = positions[i];
                chart->Display[i].Sign = SignOfLongitude(positions[i]);
                chart->Display[i].Motion = kMotionDirect;
            }
        }
        charts.push_back(std::move(chart));
    }
    return charts;
}

TInfoAspecto Definition(float angle, int colour, int style, int width, QChar icon)
{
    TInfoAspecto d;
    d.AspectoValue = angle;
    d.Color = colour;
    d.Style = style;
    d.Ancho = width;
    d.Icon = QString(icon);
    d.IsShown = true;
    d.IsActive = true;
    return d;
}

TAspecto AspectBetween(int group, int first, int second, int definition, float exactness, int ringA,
                       int ringB)
{
    const bool firstCusp = group == 3;
    const bool secondCusp = group != 0;
    TAspecto a;
    a.Group = group;
    a.First = first;
    a.Second = second;
    a.Definition = definition;
    a.Exactness = exactness;
    a.Key = QStringLiteral("%1%2%3%4%5%6")
                .arg(ringA)
                .arg(firstCusp ? QStringLiteral("c") : QStringLiteral("p"))
                .arg(PadTwoDigits(first))
                .arg(ringB)
                .arg(secondCusp ? QStringLiteral("c") : QStringLiteral("p"))
                .arg(PadTwoDigits(second));
    return a;
}

int CountPixels(const QImage& image, const QRect& rect, QColor colour, int tolerance)
{
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

void ExpectMatchesReference(const QImage& image, const QString& name, double maxShare)
{
    const QString file = QStringLiteral(KESTRUNE_TEST_DATA_DIR "/reference/") + name + QStringLiteral(".png");
    image.save(QDir::temp().filePath(QStringLiteral("kestrune-") + name + QStringLiteral(".png")));
    if (qEnvironmentVariableIsSet("KESTRUNE_UPDATE_REFERENCES")) {
        ASSERT_TRUE(image.save(file)) << file.toStdString();
        return;
    }
    QImage reference(file);
    ASSERT_FALSE(reference.isNull()) << "missing reference " << file.toStdString();
    reference = reference.convertToFormat(QImage::Format_RGB32);
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), actual.size()) << name.toStdString();
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            if (std::abs(qRed(a[x]) - qRed(b[x])) > 48 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 48 ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > 48)
                ++differing;
        }
    }
    const double share = double(differing) / (double(actual.width()) * actual.height());
    EXPECT_LE(share, maxShare) << name.toStdString() << ": " << differing << " pixels differ";
}
