/*
 * Checks the two glyph fonts by drawing single characters through Canvas and examining the pixels.
 * One test asks that each code leaves enough ink and a picture unlike the others; the other
 * compares the middle of the ink with the middle of the measured text cell. Both stop at once if
 * the faces did not load, since a substitute font would make the results meaningless.
 */
#include "drawing/Canvas.h"
#include "drawing/KSTR_Glyphs.h"

#include "platform/TextCodec.h"
#include "tests/drawing/DrawingFixtures.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFontInfo>
#include <QPainter>

#include <map>

namespace {

QImage RenderGlyph(const QString& face, const QString& text)
{
    QImage image = NewImage(64, 64);
    QPainter painter(&image);
    Canvas canvas(painter);
    canvas.setFont(face, 30); // 40 px
    canvas.setFontColor(0);
    canvas.textOut(4, 4, text);
    return image;
}

int DarkPixels(const QImage& image) { return CountPixels(image, image.rect(), Qt::black, 128); }

// The list must not hold a code twice: the same code drawn again gives the same picture, which the
// distinctness check reports as a clash.
std::vector<int> KstrFontCodes()
{
    std::vector<int> codes = {0x29, 0x2A, 0x7B, 0x7C, 0x7A};
    for (int sign = 0; sign < 12; ++sign)
        codes.push_back(SignGlyph(sign).unicode());
    for (int i = 0; i < 21; ++i)
        codes.push_back(GlyphChars[size_t(i)]);
    for (int c = kFirstAspectGlyph; c <= kLastAspectGlyph; ++c)
        codes.push_back(c);
    return codes;
}

} // namespace

// Every code the drawing uses has a glyph of its own in the right face: not
// empty, not the font's missing-glyph box, not the same as another's.
TEST(GlyphFontsTest, EveryCodeHasADistinctGlyph)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    std::vector<int> arabic;
    for (int c = 0; c < 256; ++c)
        if (IsArabicPartCode(c))
            arabic.push_back(c);
    EXPECT_EQ(arabic.size(), 179u);
    const std::pair<QString, std::vector<int>> fonts[] = {{kGlyphFace, KstrFontCodes()},
                                                          {kUserPointFace, arabic}};
    for (const auto& [face, codes] : fonts) {
        QFont font(face);
        EXPECT_EQ(QFontInfo(font).family(), face);
        // U+4E00 is a Chinese character that these symbol faces are not expected to have, so its
        // picture serves as the missing-glyph reference.
        const QImage missing = RenderGlyph(face, QString(QChar(0x4E00)));
        std::map<QByteArray, int> seen;
        for (int code : codes) {
            // Codes 0x80 to 0x9F differ between the code page and Unicode; 0x80, for example, is
            // U+20AC.
            const QString text(QChar(Cp1252ToUnicode(static_cast<unsigned char>(code))));
            const QImage image = RenderGlyph(face, text);
            EXPECT_GT(DarkPixels(image), 15) << face.toStdString() << " code " << std::hex << code;
            EXPECT_NE(image, missing) << face.toStdString() << " code " << std::hex << code;
            const QByteArray hash = QCryptographicHash::hash(
                QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())),
                QCryptographicHash::Sha1);
            // On a repeated hash, emplace keeps the first entry, so the message can name the
            // earlier code with the same picture.
            const auto [it, fresh] = seen.emplace(hash, code);
            EXPECT_TRUE(fresh) << face.toStdString() << " codes " << std::hex << code << " and "
                               << it->second;
        }
    }
}

// Glyphs drawn centred on a point sit on it: the ink of a symbol is
// centred in its text cell.
TEST(GlyphFontsTest, SymbolsAreCentredInTheirCell)
{
    ASSERT_TRUE(EnsureGlyphFonts());
    for (int code : {0x4C, 0x40, 0xB8, 0x4D}) {
        QImage image = NewImage(80, 80);
        // The extent outlives the inner block, whose end closes the painter before any pixel is
        // read.
        QSize extent;
        {
            QPainter painter(&image);
            Canvas canvas(painter);
            canvas.setFont(kGlyphFace, 30);
            canvas.setFontColor(0);
            extent = canvas.textExtent(QString(QChar(code)));
            canvas.textOut(0, 0, QString(QChar(code)));
        }
        int top = -1, bottom = -1, left = -1, right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
        // A top of -1 means no dark pixel was found, so there is no ink box to compare.
        ASSERT_GE(top, 0) << std::hex << code;
        // Ink on rows 10 to 37 has its middle at 23.5; in a cell 46 high that is 0.5 from the
        // centre and passes.
        EXPECT_NEAR((top + bottom) / 2.0, extent.height() / 2.0, 2.5) << std::hex << code;
        EXPECT_NEAR((left + right) / 2.0, extent.width() / 2.0, 2.5) << std::hex << code;
    }
}
