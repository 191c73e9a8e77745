// Writes a sheet of every glyph of both glyph fonts at 12 and 36 pixels:
//   drawing_glyph_sheet <file.png>
#include "drawing/Canvas.h"
#include "drawing/KSTR_Glyphs.h"
#include "model/KSTR_DataRdx.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is built, so this must come first. A value
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after the application object is built, because Qt removes the options it recognizes
    // from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawing_glyph_sheet <file.png>\n");
        return 2;
    }
    AddGlyphFonts(ProgramFolder() + QStringLiteral("dll/"));

    struct Row {
        QString face;
        std::vector<int> codes;
    };
    std::vector<int> kstr = {0x29, 0x2A, 0x7B, 0x7C, 0x7A};
    for (int c = 0x40; c <= 0x4B; ++c)
        kstr.push_back(c);
    // The character '*' is 0x2A, already listed above, so it is skipped here.
    for (char16_t g : GlyphChars)
        if (g != u'*')
            kstr.push_back(g);
    for (int c = kFirstAspectGlyph; c <= kLastAspectGlyph; ++c)
        kstr.push_back(c);
    std::vector<int> arabic;
    for (int c = 0; c < 256; ++c)
        if (IsArabicPartCode(c))
            arabic.push_back(c);
    const std::vector<Row> rows = {{kGlyphFace, kstr}, {kUserPointFace, arabic}};

    const int perLine = 30;
    // The width is 30 x 60 + 20 = 1820 pixels. The height is a provisional limit, trimmed at the
    // end; anything drawn below 1500 is lost.
    QImage image(perLine * 60 + 20, 1500, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    Canvas canvas(painter);
    int y = 10;
    for (const Row& row : rows) {
        for (int px : {12, 36}) {
            canvas.setFont(QStringLiteral("Arial"), 8);
            canvas.textOut(10, y, QStringLiteral("%1 at %2 px").arg(row.face).arg(px));
            y += 16;
            const int cell = px == 12 ? 30 : 60;
            for (size_t i = 0; i < row.codes.size(); ++i) {
                const int x = 10 + int(i % perLine) * 60;
                // Excluding 0 avoids an empty line at the top of each block; the first break comes
                // at glyph 30.
                if (i > 0 && i % perLine == 0)
                    y += cell + 14;
                canvas.setFont(QStringLiteral("Arial"), 6);
                canvas.setFontColor(0x808080);
                canvas.textOut(x, y, QStringLiteral("%1").arg(row.codes[i], 2, 16, QChar(u'0')).toUpper());
                canvas.setFontCellHeight(0);
                canvas.setFontFace(row.face);
                // Pixels to points at 96 dots per inch: 12 gives 9 and 36 gives 27.
                canvas.setFontSize(px * 72 / 96);
                canvas.setFontColor(0);
                canvas.textOut(x, y + 12,
                               QString(QChar(Cp1252ToUnicode(static_cast<unsigned char>(row.codes[i])))));
            }
            y += cell + 24;
        }
    }
    // The painter must let go of the image before the cropped copy replaces it.
    painter.end();
    image = image.copy(0, 0, image.width(), std::min(image.height(), y + 10));
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
