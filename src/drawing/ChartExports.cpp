/*
 * Produces the exported forms of a chart: a square wheel picture, its GIF and RTF versions, the
 * printing edges of a page, and text dumps of aspects and positions. A drawing function given by
 * the caller paints the wheel into an RGB image. For GIF the image is dithered to a fixed palette
 * and handed row by row to giflib, which appends its output to a byte array; for RTF it is
 * embedded at a resolution that fits the text width. The dump functions append lines to the
 * caller's list, and GIF failures are thrown as KestruneError.
 */
#include "drawing/ChartExports.h"

#include "drawing/Canvas.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kLowDpiSide = 840;   // MulDiv(600, 140, 100)
constexpr int kHighDpiSide = 1071; // MulDiv(765, 140, 100)

// The nearest palette entry of every colour, in steps of 8 a channel, over
// a range wider than 0-255 so that a colour pushed past the range by the
// spread errors still finds the entry that pulls it back.
class PaletteLookup {
public:
    static constexpr int kLow = -64;
    static constexpr int kBins = 48; // -64 .. 319

    // Compares each of the 48 * 48 * 48 cells with the whole palette, which is costly, so that a
    // pixel later needs just one table read. Entries are stored in a byte, so a palette may have
    // at most 256 colours.
    explicit PaletteLookup(const std::vector<QRgb>& palette) : m_index(size_t(kBins * kBins * kBins))
    {
        for (int key = 0; key < kBins * kBins * kBins; ++key) {
            // The key is red * 48 * 48 + green * 48 + blue, taken apart here and put together the
            // same way in nearest().
            const int r = centre(key / (kBins * kBins)), g = centre(key / kBins % kBins),
                      b = centre(key % kBins);
            int best = 0;
            int bestDistance = INT32_MAX;
            for (size_t i = 0; i < palette.size(); ++i) {
                const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
                // Differences in green weigh most and in blue least. The strict comparison below
                // lets the earlier of two equally near entries win.
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = int(i);
                }
            }
            m_index[size_t(key)] = quint8(best);
        }
    }
    int nearest(float r, float g, float b) const
    {
        return m_index[size_t((bin(r) * kBins + bin(g)) * kBins + bin(b))];
    }

private:
    // The middle of a cell: bin 33 covers 200 to 207 and is represented by 204.
    static int centre(int bin) { return kLow + 8 * bin + 4; }
    // The value 200 gives (200 + 64) / 8 = 33. The clamp keeps values outside -64 to 319 in the
    // end cells, so the index stays within the table.
    static int bin(float v) { return std::clamp((int(std::floor(v)) - kLow) / 8, 0, kBins - 1); }
    std::vector<quint8> m_index;
};

// Closes the encoder when an exception leaves EncodeGif early. The close error is dropped because
// another error is already on its way; the normal path closes the file itself and checks the
// result.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// The write callback of giflib: UserData is the byte array passed to EGifOpen. It must return the
// full length, since giflib takes any other count as a failed write.
int AppendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

KestruneError GifError(int code)
{
    // giflib returns null for a code it does not know.
    const char* text = GifErrorString(code);
    return KestruneError(QStringLiteral("GIF: %1").arg(QString::fromLatin1(text ? text : "error")));
}

QString Num(double x, int decimals) { return FloatToFixed(x, decimals); }

// QStringList::value gives an empty string for an index outside the list, so a missing name does
// not stop a dump.
QString NameOf(const QStringList& names, int index) { return names.value(index); }

} // namespace

int ExportWheelSide(int screenDpi) { return screenDpi < 120 ? kLowDpiSide : kHighDpiSide; }

QImage DrawExportWheel(int screenDpi, bool footer, const PageDraw& draw)
{
    const int side = ExportWheelSide(screenDpi);
    QImage image(side, side, QImage::Format_RGB32);
    // QImage stores its resolution in dots per metre: 96 dots per inch become 3780. It is set
    // before the painter is opened, so that a Canvas on the image turns font points into pixels at
    // the screen's resolution.
    const int dotsPerMeter = int(std::lround(screenDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage has undefined contents; whatever the drawing function leaves uncovered stays
    // red.
    image.fill(QColor(255, 0, 0));
    QPainter painter(&image);
    draw(painter, 0, 0, side, side, 100, footer, false);
    return image;
}

QImage GifWheelPicture(int screenDpi, bool authorMode, const PageDraw& draw)
{
    // The footer is drawn except in author mode.
    return DrawExportWheel(screenDpi, !authorMode, draw);
}

QImage RtfWheelPicture(int screenDpi, const PageDraw& draw) { return DrawExportWheel(screenDpi, true, draw); }

// The margin is 1.95 percent of the page width: 39 on a page 2000 wide.
int PrintSideMargin(int pageWidth) { return MulDiv(pageWidth, 195, 10000); }

PageEdges RadixPrintEdges(QPainter& painter, int pageWidth, int pageHeight)
{
    // The Canvas serves to measure a line of text at the printer's resolution; creating it also
    // resets the painter's pen, brush and render hints. Five such lines are kept free at the top
    // and at the bottom.
    Canvas canvas(painter);
    canvas.setFont(QStringLiteral("Arial"), 8);
    const int h = canvas.textHeight(QStringLiteral("x"));
    const int left = PrintSideMargin(pageWidth);
    return {left, 5 * h, pageWidth - left, pageHeight - 5 * h};
}

const std::vector<QRgb>& WindowsPalette()
{
    // Built on the first call and then shared. DitherStucki recognises this palette by its
    // address, so callers should pass the reference on and not a copy.
    static const std::vector<QRgb> palette = [] {
        std::vector<QRgb> colours = {
            // The sixteen colours of the standard table, then money green,
            // sky blue, cream and medium grey.
            qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(128, 128, 128),
            qRgb(192, 192, 192), qRgb(255, 0, 0),     qRgb(0, 255, 0),     qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255),
            qRgb(192, 220, 192), qRgb(166, 202, 240), qRgb(255, 251, 240), qRgb(160, 160, 164),
        };
        // Skips duplicates and stops at 256, the limit of a GIF colour table and of the byte
        // indices.
        auto add = [&colours](QRgb c) {
            if (colours.size() < 256 && std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
        };
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    add(qRgb(51 * r, 51 * g, 51 * b));
        // The cube above adds 208 new colours to the first 20. Of these 31 greys, 128 and 192 are
        // already present, and the last, 248, finds the table full, so the palette ends with
        // exactly 256 entries.
        for (int grey = 8; grey < 256; grey += 8)
            add(qRgb(grey, grey, grey));
        return colours;
    }();
    return palette;
}

QImage DitherStucki(const QImage& source, const std::vector<QRgb>& palette)
{
    // The rows are read as QRgb values below, which requires a 32-bit format.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    QImage out(w, h, QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    // The lookup of the shared palette is built once; another palette gets
    // its own for this call.
    static const PaletteLookup windows(WindowsPalette());
    std::unique_ptr<PaletteLookup> own;
    // The test is on the address, not the contents: a copy of the shared palette still works but
    // pays for building its own table.
    if (&palette != &WindowsPalette())
        own = std::make_unique<PaletteLookup>(palette);
    const PaletteLookup& lookup = own ? *own : windows;

    // Errors of this row and the next two, three channels, two pixels of
    // margin on each side.
    const int stride = (w + 4) * 3;
    std::array<std::vector<float>, 3> rows;
    for (auto& r : rows)
        r.assign(size_t(stride), 0.0f);
    // The Stucki weights (of 42) of the pixels right of and below the current one.
    static constexpr int kNext[2] = {8, 4};
    // Together with kNext the weights add up to 12 + 20 + 10 = 42, so the whole error of a pixel
    // is passed on, except for what falls outside the picture.
    static constexpr int kBelow[2][5] = {{2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}};
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* indices = out.scanLine(y);
        std::vector<float>& here = rows[0];
        for (int x = 0; x < w; ++x) {
            // Pixel x has its errors at column x + 2. Columns x to x + 4 therefore stand for the
            // pixels from two left to two right, and the margins take what falls beside the
            // picture without bounds tests.
            float* e = &here[size_t((x + 2) * 3)];
            const int want[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            // The colour wanted with the errors spread to it; the error left
            // is taken from it before clamping, so that a colour at the edge
            // of the range keeps its mean.
            float v[3];
            // The limits are those of PaletteLookup, and they keep errors from piling up without
            // end where no palette entry comes near.
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(want[c] + e[c], -64.0f, 319.0f);
            const int index = lookup.nearest(v[0], v[1], v[2]);
            indices[x] = uchar(index);
            const QRgb got = palette[size_t(index)];
            // A grey of 250 with no error yet is nearest to white, 255, leaving -5 a channel; the
            // pixel to the right then receives -5 * 8 / 42, about -0.95, and turns out slightly
            // darker.
            const float err[3] = {v[0] - qRed(got), v[1] - qGreen(got), v[2] - qBlue(got)};
            for (int c = 0; c < 3; ++c) {
                const float q = err[c] / 42.0f;
                here[size_t((x + 3) * 3 + c)] += q * kNext[0];
                here[size_t((x + 4) * 3 + c)] += q * kNext[1];
                for (int k = 0; k < 5; ++k) {
                    rows[1][size_t((x + k) * 3 + c)] += q * kBelow[0][k];
                    rows[2][size_t((x + k) * 3 + c)] += q * kBelow[1][k];
                }
            }
        }
        // The next row's errors become the current ones, and the finished row moves to the end,
        // where it must be cleared before it collects errors for a new row.
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        std::fill(rows[2].begin(), rows[2].end(), 0.0f);
    }
    return out;
}

QByteArray EncodeGif(const QImage& image)
{
    if (image.isNull())
        throw KestruneError(QStringLiteral("GIF: empty picture"));
    const std::vector<QRgb>& palette = WindowsPalette();
    const QImage indexed = DitherStucki(image, palette);
    QByteArray bytes;
    int error = 0;
    // The encoder writes into bytes until it is closed, so bytes is declared first and outlives
    // it, also when an exception is thrown.
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, AppendToBuffer, &error));
    if (!gif)
        throw GifError(error);
    // giflib accepts colour maps whose size is a power of two, so the full 256 entries are passed
    // and any the palette did not fill would stay black.
    std::array<GifColorType, 256> colours{};
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                      GifByteType(qBlue(palette[i]))};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    if (!map)
        throw GifError(E_GIF_ERR_NOT_ENOUGH_MEM);
    const int w = indexed.width();
    const int h = indexed.height();
    const bool described = EGifPutScreenDesc(gif.get(), w, h, 8, 0, map) != GIF_ERROR &&
                           EGifPutImageDesc(gif.get(), 0, 0, w, h, false, nullptr) != GIF_ERROR;
    // giflib keeps its own copy of the map. Freeing ours before the result is tested covers
    // success and failure alike.
    GifFreeMapObject(map);
    if (!described)
        throw GifError(gif->Error);
    // Rows are passed one at a time because QImage pads each to a multiple of 4 bytes: a row of
    // 1071 pixels takes 1072.
    for (int y = 0; y < h; ++y)
        if (EGifPutLine(gif.get(), const_cast<GifPixelType*>(indexed.constScanLine(y)), w) == GIF_ERROR)
            throw GifError(gif->Error);
    // Closing writes the end of the GIF, so bytes is complete only after this call. It also frees
    // the structure, hence release() to prevent a second close, and the error comes back through
    // the variable, not through gif->Error.
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR)
        throw GifError(error);
    return bytes;
}

// The picture is encoded in full before the file is touched, so an encoding error leaves an
// existing file as it was.
void SaveGifPicture(const QImage& image, const QString& path) { WriteFileAtomically(path, EncodeGif(image)); }

RtfFont ExportRtfFont()
{
    RtfFont font;
    font.Name = QStringLiteral("MS Sans Serif");
    font.Size = 10;
    return font;
}

int RtfPictureResolution(int width, int screenDpi)
{
    const int screen = screenDpi > 0 ? screenDpi : 96;
    // The smallest whole resolution at which width pixels take no more
    // than the text width.
    const long long twips = std::max(0LL, (long long)width) * 1440;
    // Rounds up, as rounding down could make the picture slightly too wide. If the text width were
    // 9000 twips, 840 pixels would need 1209600 / 9000 = 134.4, so 135 dots per inch. A picture
    // that already fits keeps the screen's resolution and its size there.
    const int fitting = int((twips + kRtfTextWidthTwips - 1) / kRtfTextWidthTwips);
    return std::max(screen, fitting);
}

void AddWheelPictureToRtf(TCtrlToRTF& rtf, const QImage& wheel, int screenDpi, const RtfFont& font)
{
    rtf.AddPicture(RtfPictureResolution(wheel.width(), screenDpi), wheel, kRtfCentre);
    rtf.AddText(QString(), font, kRtfLeft);
    rtf.AddText(QString(), font, kRtfLeft);
}

QByteArray WheelRtfDocument(const QImage& wheel, int screenDpi)
{
    TCtrlToRTF rtf;
    const RtfFont font = ExportRtfFont();
    // The font table is part of the RTF header, so the font is registered before the header is
    // written.
    rtf.AddFont(font);
    rtf.WriteHeader();
    AddWheelPictureToRtf(rtf, wheel, screenDpi, font);
    return rtf.Document();
}

void WriteAspectListDump(QStringList& lines, const std::vector<TAspecto>& list, bool onlyDrawn,
                         const std::vector<TInfoAspecto>& definitions, const QStringList& pointNames)
{
    int n = 0;
    for (const TAspecto& a : list) {
        if (onlyDrawn && !a.Drawn)
            continue;
        // Counts the lines written, not the list positions, so the numbers have no gaps when
        // undrawn aspects are left out.
        ++n;
        // An aspect whose definition index is outside the list is shown with angle 0.
        const float angle = a.Definition >= 0 && size_t(a.Definition) < definitions.size()
                                ? definitions[size_t(a.Definition)].AspectoValue
                                : 0;
        // The angle is cut to whole degrees, and character 176 is the degree sign. A finished line
        // reads like "(1)A 120° B, K[118.50][1.50][8.00]", with separation, deviation and orb in
        // brackets.
        const QString angleText = QString::number(int(angle)) + QChar(176);
        const QString tail = QStringLiteral(", ") + a.Key + QLatin1Char('[') + Num(a.Separation, 2) +
                             QStringLiteral("][") + Num(a.Deviation, 2) + QStringLiteral("][") +
                             Num(a.Orb, 2) + QLatin1Char(']');
        const QString head = QLatin1Char('(') + QString::number(n) + QLatin1Char(')') +
                             NameOf(pointNames, a.First) + QLatin1Char(' ') + angleText + QLatin1Char(' ');
        // A cusp as second member is named by its house.
        const QString second = a.Group != 0 ? QStringLiteral("casa ") + QString::number(a.Second + 1)
                                            : NameOf(pointNames, a.Second);
        lines << head + second + tail;
    }
    // A row of 34 backslashes ends the list, even an empty one.
    lines << QString(34, QLatin1Char('\\'));
}

void WritePositionDump(QStringList& lines, const TDataRadix& chart, const TParametrosCfgRdx& setup,
                       const QStringList& pointNames)
{
    for (size_t i = 0; i < chart.Points.size(); ++i) {
        // Points, setup items and both models are matched by index. A point without a setup item
        // counts as hidden, and a position missing from a model is written as 0.
        if (i >= setup.Items.size() || !setup.Items[i].Shown)
            continue;
        const double ecliptic = i < chart.EclipticModel.size() ? chart.EclipticModel[i].Position : 0;
        const double mundane = i < chart.MundaneModel.size() ? chart.MundaneModel[i].Position : 0;
        lines << NameOf(pointNames, int(i)) + QLatin1Char('\t') + Num(ecliptic, 10) + QLatin1Char('\t') +
                     Num(mundane, 10);
    }
    lines << QString();
}

void WriteEclipticAspectDump(QStringList& lines, const TDataRadix& chart)
{
    // The heading gives the number of aspects, but the rows below list the points of the ecliptic
    // model, hidden ones included.
    lines << QStringLiteral("No. Aspectos Eclip/Asc %1").arg(chart.ModelAspects.size());
    for (size_t i = 0; i < chart.EclipticModel.size(); ++i) {
        const TInfoPlanetaAstrologia& e = chart.EclipticModel[i];
        const TInfoPlanetaAstrologia m =
            i < chart.MundaneModel.size() ? chart.MundaneModel[i] : TInfoPlanetaAstrologia{};
        // Each row pairs ecliptic position and house with the mundane ones, as in
        // "(1)[123.45:5],[120.10:4]"; a point without a mundane entry shows the defaults of an
        // empty record.
        lines << QStringLiteral("(%1)[%2:%3],[%4:%5]")
                     .arg(i + 1)
                     .arg(Num(e.Position, 2))
                     .arg(e.House)
                     .arg(Num(m.Position, 2))
                     .arg(m.House);
    }
    lines << QString();
}
