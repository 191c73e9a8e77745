/*
 * Builds the images, chart setups, charts and aspect definitions that drawing tests start from,
 * and counts pixels in what they drew. The small builders fill a few fields from their arguments,
 * while the sample path makes a whole scene: the definitions come first, then SampleCharts marks
 * the shown items in the caller's setup and computes aspects from both. PageLists ties its lists
 * to one drawing context by address.
 */
#include "tests/drawing/DrawingFixtures.h"

#include "drawing/Canvas.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_ChartRules.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Helpers.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTextStream>

bool EnsureGlyphFonts()
{
    // The lambda runs on the first call only and its answer is kept, so a failed load is not tried
    // again.
    static const bool loaded = [] {
        AddGlyphFonts(ProgramFolder() + QStringLiteral("dll/"));
        const QStringList families = QFontDatabase::families();
        return families.contains(kGlyphFace) && families.contains(kUserPointFace);
    }();
    return loaded;
}

QImage NewImage(int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    // 3780 x 0.0254 is about 96 dots per inch, so a 30 point font comes out 30 x 96 / 72 = 40
    // pixels high.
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
    // The number is used directly as an index, so it must lie from 0 to kCfgRdxParamCount - 1. A
    // repeated number keeps its last text.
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
            // Normalizing comes before the sign is taken, so both agree: ascendant 350 puts index
            // 1 at 380, which becomes 20.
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
    // Group 0 pairs two points, group 3 two cusps, and other groups a point with a cusp.
    const bool firstCusp = group == 3;
    const bool secondCusp = group != 0;
    TAspecto a;
    a.Group = group;
    a.First = first;
    a.Second = second;
    a.Definition = definition;
    a.Exactness = exactness;
    // Each arg fills the lowest marker left, so call order is key order. On ring 0, elements 1 and
    // 4 give 0p010c04 in group 1 and 0c010c04 in group 3.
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
    // Clipping keeps pixelColor inside the image; a rectangle wholly outside it becomes empty and
    // counts 0.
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

TParametrosCfgRdx FactorySetup()
{
    TParametrosCfgRdx setup;
    // The first file that cannot be opened ends the loop, so the numbers must run from 0 without
    // gaps. With no CT0 there are no tables and NoTable is 0.
    for (int n = 0;; ++n) {
        QFile file(QStringLiteral(KESTRUNE_FACTORY_RDX_DIR "/CT%1.tsv").arg(n));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            break;
        QStringList table;
        for (int i = 0; i < kCfgRdxParamCount; ++i)
            table << QStringLiteral("0");
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(u'\t');
            // Lines with fewer than two fields or a number out of range are skipped; parameters
            // without a line stay "0".
            if (fields.size() >= 2 && fields[0].toInt() >= 0 && fields[0].toInt() < kCfgRdxParamCount)
                table[fields[0].toInt()] = fields[1];
        }
        setup.Tables.push_back(table);
    }
    setup.NoTable = int(setup.Tables.size());
    return setup;
}

std::vector<TInfoAspecto> UsualAspects()
{
    struct Row {
        float angle, orbPoints, orbCusps;
        int colour, style, width;
        char16_t icon;
    };
    const Row rows[] = {
        {0, 8, 6, 0x008080, 0, 2, 0xB6},   {180, 8, 6, 0x0000C8, 0, 2, 0xB7},
        {120, 8, 6, 0xC80000, 0, 2, 0xB8}, {90, 7, 5, 0x0000C8, 0, 2, 0xB9},
        {60, 5, 4, 0xC80000, 0, 1, 0xBA},  {150, 3, 2, 0x008000, 1, 1, 0xBB},
        {30, 2, 2, 0x008000, 2, 1, 0xBC},  {45, 2, 2, 0x0000C8, 2, 1, 0xBD},
        {135, 2, 2, 0x0000C8, 2, 1, 0xBE}, {72, 2, 1, 0x800080, 4, 1, 0xBF},
        {144, 2, 1, 0x800080, 4, 1, 0xC0},
    };
    std::vector<TInfoAspecto> defs;
    for (const Row& r : rows) {
        TInfoAspecto d = Definition(r.angle, r.colour, r.style, r.width, QChar(r.icon));
        d.Orbe1A = r.orbPoints;
        d.Orbe1B = r.orbCusps;
        d.Orbe2 = r.orbCusps;
        // Exact float comparison works here because the angles are whole numbers. 45, 90, 135 and
        // 180 give 2, angle 0 gives 0, and the rest, such as 120 or 72, give 1.
        d.Tipo = (r.angle == 90 || r.angle == 180 || r.angle == 45 || r.angle == 135) ? 2
                 : r.angle == 0                                                       ? 0
                                                                                      : 1;
        d.PtoAsp = 1;
        defs.push_back(d);
    }
    while (defs.size() < size_t(kAspectDefinitionCount)) {
        TInfoAspecto empty;
        defs.push_back(empty);
    }
    // Numbering follows the padding, so the empty entries get an Id too and each Id equals its
    // index.
    for (size_t i = 0; i < defs.size(); ++i)
        defs[i].Id = int(i);
    return defs;
}

std::vector<std::unique_ptr<TDataRadix>> SampleCharts(const std::vector<TInfoAspecto>& defs,
                                                      TParametrosCfgRdx& setup)
{
    const std::vector<double> points = {84.3, 212.7, 70.1,  101.5, 300.2, 165.8, 352.1,
                                        28.4, 355.9, 291.0, 140.6, 200.3, 11.2,  250.0,
                                        95.0, 180.5, 44.4,  230.1, 320.6, 264.3, 265.4};
    const std::vector<double> cusps = {137.2, 160.1, 186.5, 218.9, 253.3, 286.0,
                                       317.2, 340.1, 6.5,   38.9,  73.3,  106.0};
    // This overwrites the flags in the caller's setup, and must happen before ItemsShown is read
    // from them below.
    for (size_t i = 0; i < setup.Items.size(); ++i)
        setup.Items[i].Shown = i <= 12 || i == 20;
    ChartRules rules;
    rules.Definitions = defs;
    rules.ItemsShown = ShownFlagsById<kPointCount>(setup.Items);
    std::vector<std::unique_ptr<TDataRadix>> charts;
    const double shifts[] = {0, 47.3, 123.9, 201.7};
    const char* names[] = {"Ana Lucía Ferrer", "Tránsitos", "Progresión", "Revolución solar"};
    for (int k = 0; k < kRadixCount; ++k) {
        auto chart = std::make_unique<TDataRadix>();
        chart->Name = QString::fromUtf8(names[k]);
        chart->Event.Nombre = QStringLiteral("Nacimiento");
        chart->Event.DateEvento = 31000.75 + 400.25 * k; // from 14 November 1984, 18:00
        chart->Event.TZ = 1;
        chart->Place.IdLugarGeo = 1;
        chart->Place.Nombre = QStringLiteral("Sevilla");
        chart->Place.NombrePais = QStringLiteral("España");
        chart->Place.Lat = 37.3886;
        chart->Place.Lon = 5.9823;
        for (size_t i = 0; i < points.size(); ++i) {
            // Two shift factors keep the later charts from being plain rotations of chart 0. In
            // chart 1, point 0 moves by 47.3 to 131.6, but point 1 by 47.3 x 1.7 = 80.41 to
            // 293.11.
            const double lon = NormalizeDeg(points[i] + shifts[k] * (i % 3 == 0 ? 1.0 : 1.7));
            chart->Display[i].Position = lon;
            chart->Display[i].DrawPos = lon;
            chart->Display[i].Sign = SignOfLongitude(lon);
            chart->Display[i].Motion = (i == 6 || i == 8 || i == 9) ? kMotionRetrograde : kMotionDirect;
        }
        for (size_t c = 0; c < cusps.size(); ++c) {
            chart->Cusps[c].Value = NormalizeDeg(cusps[c] + shifts[k]);
            chart->Cusps[c].Sign = SignOfLongitude(chart->Cusps[c].Value);
        }
        charts.push_back(std::move(chart));
    }
    // Aspects need finished positions and cusps, hence the second loop. Chart 0 is paired with
    // itself first, then with each later chart.
    for (int k = 0; k < kRadixCount; ++k)
        CalcWheelAspects(rules, *charts[0], *charts[size_t(k)], k, 0, 0);
    return charts;
}

PageLists::PageLists()
{
    for (int i = 0; i < kPointCount; ++i)
        items.push_back({i, true});
    for (int i = 0; i < kCuspCount; ++i)
        cusps.push_back({i, true});
    AddDefaultFixedPoints(fixedPoints);
    // The context receives addresses of this object's own lists, so it is usable only while the
    // object exists.
    context.Aspects = &definitions;
    context.ItemsView = &items;
    context.CuspsView = &cusps;
    context.FixedPoints = &fixedPoints;
}
