// The chart exports: the picture's size by the screen's resolution and its
// footer, the GIF read back with giflib (size, palette, colours), the RTF
// document read back by our reader and converted by LibreOffice, and the
// author's dumps.
#include "drawing/ChartExports.h"

#include "drawing/Canvas.h"
#include "drawing/KSTR_AstroDraw.h"
#include "drawing/RtfReader.h"
#include "platform/KestruneError.h"
#include "tests/drawing/DrawingFixtures.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// The sample page as the main window draws it.
struct ExportScene : SampleScene {
    // The glyph fonts have to be loaded before the first drawing.
    ExportScene() { EnsureGlyphFonts(); }
    PageDraw draw()
    {
        // The returned function captures this scene by pointer, so the scene must still exist
        // whenever a picture is made with it.
        return [this](QPainter& painter, int left, int top, int right, int bottom, int zoom, bool footer,
                      bool watermark) {
            DrawChartWheel(charts, options, views, setup, lists.context, painter, left, top, right, bottom,
                           zoom, footer, watermark);
        };
    }
};

TEST(ChartExportsTest, PictureSizeByScreenResolutionAndFooterByMode)
{
    // The side changes at exactly 120 dots per inch: 119 still gives 840 and 120 gives 1071.
    const std::pair<int, int> sides[] = {{72, 840}, {96, 840}, {119, 840}, {120, 1071}, {144, 1071}};
    for (const auto& [dpi, side] : sides)
        EXPECT_EQ(ExportWheelSide(dpi), side) << dpi;

    ExportScene scene;
    // Every size given to the drawing is the picture's own; fonts follow
    // the screen's resolution.
    std::vector<QRect> drawn;
    // Instead of a wheel, this drawing records and checks the arguments it is given and paints
    // nothing, which leaves the background visible for the check below.
    const QImage blank = DrawExportWheel(
        120, true, [&](QPainter& p, int l, int t, int r, int b, int zoom, bool footer, bool watermark) {
            drawn.push_back(RectFromEdges(l, t, r, b));
            EXPECT_EQ(zoom, 100);
            EXPECT_TRUE(footer);
            EXPECT_FALSE(watermark);
            EXPECT_EQ(p.device()->logicalDpiY(), 120);
        });
    // One entry in the list also shows that the drawing is called exactly once.
    EXPECT_EQ(drawn, std::vector<QRect>{QRect(0, 0, 1071, 1071)});
    EXPECT_EQ(blank.pixel(500, 500), qRgb(255, 0, 0)) << "filled with pure red before drawing";

    // The footer of each picture: in the GIF only outside the author mode.
    const auto footerOf = [](const std::function<QImage(const PageDraw&)>& make) {
        // Starts false, so a true result proves that the drawing was really called. The picture
        // that is made is thrown away.
        bool footer = false;
        make([&footer](QPainter&, int, int, int, int, int, bool f, bool) { footer = f; });
        return footer;
    };
    EXPECT_TRUE(footerOf([](const PageDraw& d) { return GifWheelPicture(96, false, d); }));
    EXPECT_FALSE(footerOf([](const PageDraw& d) { return GifWheelPicture(96, true, d); }));
    EXPECT_TRUE(footerOf([](const PageDraw& d) { return RtfWheelPicture(96, d); }));
    const QImage page = GifWheelPicture(96, false, scene.draw());
    ASSERT_EQ(page.size(), QSize(840, 840));
    // Both have the footer at this resolution, so the two exports must agree pixel for pixel.
    EXPECT_EQ(page, RtfWheelPicture(96, scene.draw()));
}

// The GIF read back: giflib's reader, one image, its colour map.
struct GifRead {
    QSize size;
    // Stays 0, with an empty size, when the bytes could not be read as a GIF of one image. Tests
    // therefore assert the size before they look at pixels.
    int colours = 0;
    std::vector<QRgb> map;
    std::vector<uchar> pixels;
    // Pixels are palette indices stored row by row: in a picture 320 wide, (85, 5) is entry 5 ×
    // 320 + 85 = 1685. Nothing checks the bounds.
    QRgb at(int x, int y) const { return map[pixels[size_t(y * size.width() + x)]]; }
    // The mean colour of the square of side 2r + 1 about (x, y).
    QColor meanAt(int x, int y, int r) const
    {
        // A radius of 8 sums 17 × 17 = 289 pixels and a radius of 4 sums 81. The square must lie
        // wholly inside the picture.
        int sum[3] = {0, 0, 0}, n = 0;
        for (int j = y - r; j <= y + r; ++j)
            for (int i = x - r; i <= x + r; ++i, ++n) {
                const QRgb c = at(i, j);
                sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
            }
        return QColor(sum[0] / n, sum[1] / n, sum[2] / n);
    }
};

// The callback through which giflib fetches its input. UserData is the pair handed to DGifOpen:
// the bytes and the position reached so far.
int ReadFromBuffer(GifFileType* gif, GifByteType* data, int length)
{
    auto* source = static_cast<std::pair<const QByteArray*, int>*>(gif->UserData);
    // Near the end fewer bytes are left than asked for. The short count returned tells giflib that
    // the data has run out.
    const int n = std::min(length, int(source->first->size()) - source->second);
    memcpy(data, source->first->constData() + source->second, size_t(n));
    source->second += n;
    return n;
}

GifRead ReadGif(const QByteArray& bytes)
{
    std::pair<const QByteArray*, int> source(&bytes, 0);
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadFromBuffer, &error);
    GifRead read;
    if (!gif)
        return read;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        // A GIF may keep its palette for the whole screen or with the image; the screen's is taken
        // first.
        const ColorMapObject* map = gif->SColorMap ? gif->SColorMap : gif->SavedImages[0].ImageDesc.ColorMap;
        read.size = QSize(gif->SWidth, gif->SHeight);
        read.colours = map ? map->ColorCount : 0;
        for (int i = 0; i < read.colours; ++i)
            read.map.push_back(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
        const SavedImage& image = gif->SavedImages[0];
        // The length comes from the screen's size, so the image has to fill the whole screen. The
        // pixels are copied because closing the file frees giflib's own.
        read.pixels.assign(image.RasterBits, image.RasterBits + gif->SWidth * gif->SHeight);
    }
    DGifCloseFile(gif, &error);
    return read;
}

// Each channel is compared by itself, and a difference equal to the tolerance still passes.
bool Near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Patches of flat colour: those of the palette come back exact, the others
// as a dither whose mean is the colour.
TEST(ChartExportsTest, GifKeepsFlatColours)
{
    const QColor patches[] = {Qt::white,
                              Qt::black,
                              QColor(255, 0, 0),
                              QColor(0, 0, 128),
                              QColor(255, 255, 213),
                              QColor(30, 144, 255),
                              QColor(120, 66, 20),
                              QColor(200, 200, 200)};
    QImage image(8 * 40, 40, QImage::Format_RGB32);
    for (int k = 0; k < 8; ++k)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                image.setPixel(40 * k + x, y, patches[k].rgb());
    const GifRead gif = ReadGif(EncodeGif(image));
    ASSERT_EQ(gif.size, QSize(320, 40));
    EXPECT_EQ(gif.colours, 256);
    for (int k = 0; k < 8; ++k) {
        // The square reaches 8 pixels either side of the patch's centre, so for patch 2 it covers
        // 92 to 108 within 80 to 119 and takes nothing from its neighbours.
        const QColor mean = gif.meanAt(40 * k + 20, 20, 8);
        EXPECT_TRUE(Near(mean, patches[k], 6)) << k << " " << mean.name().toStdString();
    }
    EXPECT_EQ(gif.at(5, 5), qRgb(255, 255, 255));
    // 85 / 40 is 2, the red patch. A single pixel is enough here because this colour must be
    // exact, not dithered.
    EXPECT_EQ(gif.at(85, 5), qRgb(255, 0, 0));
}

// The chart page as a GIF: the picture's size, a palette of at most 256
// colours, and the page's colours where the page is flat.
TEST(ChartExportsTest, GifOfTheChartPage)
{
    ExportScene scene;
    const QImage page = GifWheelPicture(120, false, scene.draw());
    TempFolder dir;
    // An older file already stands under this name, so saving has to replace it; the name also has
    // a space and a letter outside ASCII.
    const QString path = dir.write(QStringLiteral("carta año.gif"), "older");
    SaveGifPicture(page, path);
    const GifRead gif = ReadGif(ReadFileBytes(path));
    ASSERT_EQ(gif.size, QSize(1071, 1071));
    ASSERT_GT(gif.colours, 0);
    EXPECT_LE(gif.colours, 256);
    // Probe every flat 9 x 9 square of the page on a grid.
    int probes = 0;
    std::set<QRgb> colours;
    // The grid takes 45 steps each way, from 20 to 1032, which keeps the 4 pixels around every
    // probe inside the 1071 of the page.
    for (int y = 20; y < 1050; y += 23) {
        for (int x = 20; x < 1050; x += 23) {
            const QRgb c = page.pixel(x, y);
            bool flat = true;
            // Both loops stop at the first pixel that differs. The square tested is the same 9 x 9
            // that meanAt averages afterwards, so edges and text never enter a mean.
            for (int j = -4; j <= 4 && flat; ++j)
                for (int i = -4; i <= 4 && flat; ++i)
                    flat = page.pixel(x + i, y + j) == c;
            if (!flat)
                continue;
            ++probes;
            colours.insert(c);
            // The tolerance is wider than for the patches because a dither evens out less over 81
            // pixels than over 289.
            EXPECT_TRUE(Near(gif.meanAt(x, y, 4), QColor(c), 12))
                << x << "," << y << " " << QColor(c).name().toStdString() << " "
                << gif.meanAt(x, y, 4).name().toStdString();
        }
    }
    // Without a minimum, a page with hardly any flat squares would pass with almost nothing
    // compared.
    EXPECT_GT(probes, 300);
    EXPECT_GE(colours.size(), 5u) << "the wheel's fills, not only the background";
    EXPECT_THROW(SaveGifPicture(page, dir.path(QStringLiteral("missing/x.gif"))), KestruneError);
    // The failed save must leave nothing behind, and the successful one no temporary file beside
    // the picture.
    EXPECT_EQ(FilesIn(dir.path()), QStringList({QStringLiteral("carta año.gif")}));
}

TEST(ChartExportsTest, RtfDocumentReadsBackWithItsPicture)
{
    // Unequal sides and one yellow pixel off the centre reveal a picture that comes back turned,
    // mirrored or shifted.
    QImage wheel(40, 30, QImage::Format_RGB32);
    wheel.fill(QColor(0, 128, 128));
    wheel.setPixel(3, 4, qRgb(255, 255, 0));
    const QByteArray rtf = WheelRtfDocument(wheel, 96);
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 MS Sans Serif;}}"));
    EXPECT_TRUE(rtf.endsWith("}\\par \\pard\\plain\\f0\\fs20\\cf0 \\par \\pard\\plain\\f0\\fs20\\cf0 \r\n}"));

    QTextDocument doc;
    ReadRtf(rtf, doc);
    QImage found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                // The fragment holds just the name of the picture; the image itself is a resource
                // of the document under that name.
                found = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
                EXPECT_DOUBLE_EQ(f.width(), 40);
                EXPECT_DOUBLE_EQ(f.height(), 30);
            }
    ASSERT_FALSE(found.isNull());
    // Images of different formats don't compare equal, so the one read back is first brought to
    // the format of the original.
    EXPECT_EQ(found.convertToFormat(QImage::Format_RGB32), wheel);
}

// LibreOffice opens the exported chart document and prints it to a PDF
// that shows the wheel.
TEST(ChartExportsTest, LibreOfficeConvertsTheChartDocument)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (soffice.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/deps installs both)";
    ExportScene scene;
    TempFolder dir;
    const QString rtf =
        dir.write(QStringLiteral("carta.rtf"), WheelRtfDocument(RtfWheelPicture(96, scene.draw()), 96));
    QProcess office;
    // A profile of its own inside the temporary folder keeps the run apart from the user's
    // settings and from a LibreOffice that is already open.
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=file://") + dir.path(QStringLiteral("profile")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                  QStringLiteral("--outdir"), dir.path(), rtf});
    ASSERT_TRUE(office.waitForFinished(120000));
    // Success is judged by the file that was written, and the program's error output goes into the
    // message.
    ASSERT_TRUE(QFile::exists(dir.path(QStringLiteral("carta.pdf"))))
        << office.readAllStandardError().toStdString();
    QProcess render;
    // With -singlefile the name gets no page number, so the result is page.png.
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), dir.path(QStringLiteral("carta.pdf")),
                            dir.path(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(dir.path(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // The picture is shown within the text width of the page. Its coloured
    // fills show; so does the red of the picture's margins where the page
    // leaves them.
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Counts pixels whose strongest and weakest channels differ by more than 40. Black,
            // white and grey have a difference of 0, so text and paper don't count.
            coloured +=
                std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
        }
    EXPECT_GT(coloured, page.width() * page.height() / 60) << "the wheel's colours on the page";
}

TEST(ChartExportsTest, Dumps)
{
    // Gives P0 to P32, so a name in the output shows directly which index was used.
    const QStringList names = [] {
        QStringList n;
        for (int i = 0; i < 33; ++i)
            n << QStringLiteral("P%1").arg(i);
        return n;
    }();
    std::vector<TInfoAspecto> defs(3);
    // Printed below as 60°, so the fraction is cut off and not rounded.
    defs[1].AspectoValue = 60.7f;
    defs[2].AspectoValue = 180;

    // A chart without aspects: only the two separator lines.
    QStringList lines;
    TDataRadix chart;
    WriteAspectListDump(lines, chart.Aspects, true, defs, names);
    WriteAspectListDump(lines, chart.ModelAspects, false, defs, names);
    // Each call ends its list with a line of 34 backslashes, even when the list is empty.
    EXPECT_EQ(lines, QStringList({QString(34, '\\'), QString(34, '\\')}));

    TAspecto between;
    between.Key = "0p010p04";
    between.Definition = 1;
    between.First = 1;
    between.Second = 4;
    between.Separation = 61.25f;
    between.Deviation = 0.5f;
    between.Orb = 6;
    between.Drawn = true;
    TAspecto toCusp = between;
    toCusp.Key = "0p020c09";
    // In this group the second end is a cusp, printed as a house counted from 1: index 9 becomes
    // "casa 10".
    toCusp.Group = 1;
    toCusp.Definition = 2;
    toCusp.First = 2;
    toCusp.Second = 9;
    TAspecto hidden = between;
    // An aspect that was not drawn is left out and uses up no number, so the one after it is (2).
    hidden.Drawn = false;
    lines.clear();
    WriteAspectListDump(lines, {between, hidden, toCusp}, true, defs, names);
    EXPECT_EQ(lines, QStringList({QString::fromUtf8("(1)P1 60° P4, 0p010p04[61.25][0.50][6.00]"),
                                  QString::fromUtf8("(2)P2 180° casa 10, 0p020c09[61.25][0.50][6.00]"),
                                  QString(34, '\\')}));

    // Positions of the shown points, both models; the model aspects counted.
    TParametrosCfgRdx setup;
    for (TDataRoot& item : setup.Items)
        item.Shown = false;
    setup.Items[0].Shown = true;
    setup.Items[5].Shown = true;
    // Resizing fills both models with default entries, which is why P0 shows a position of zero.
    chart.EclipticModel.resize(33);
    chart.MundaneModel.resize(33);
    // Ten decimals are written, so the last two digits given here drop out.
    chart.EclipticModel[5].Position = 123.456789012345;
    chart.MundaneModel[5].Position = 0.5;
    chart.EclipticModel[0].House = 7;
    chart.MundaneModel[0].House = 8;
    chart.ModelAspects.resize(4);
    lines.clear();
    WritePositionDump(lines, chart, setup, names);
    EXPECT_EQ(lines, QStringList({"P0\t0.0000000000\t0.0000000000", "P5\t123.4567890123\t0.5000000000", ""}));
    // The writers append to the list, so it is emptied before each check.
    lines.clear();
    WriteEclipticAspectDump(lines, chart);
    // A heading, 33 points and an empty last line make 35. The points hidden in the setup are
    // listed too, since this dump doesn't take the setup.
    ASSERT_EQ(lines.size(), 35);
    EXPECT_EQ(lines[0], "No. Aspectos Eclip/Asc 4");
    EXPECT_EQ(lines[1], "(1)[0.00:7],[0.00:8]");
    EXPECT_EQ(lines[6], "(6)[123.46:0],[0.50:0]");
    EXPECT_EQ(lines[34], "");
}

} // namespace
