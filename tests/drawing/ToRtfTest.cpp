// The RTF document of the chart exports: the font and colour tables, the
// paragraph words byte for byte, the picture's sizes and metafile bytes,
// and the file written whole.
#include "drawing/KSTR_ToRtf.h"

#include "drawing/Metafile.h"
#include "platform/KestruneError.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The size is in points and the colour a Windows value with red in the lowest byte, so the default
// 0 is black.
RtfFont Font(const char* name, int size = 10, int colour = 0)
{
    RtfFont f;
    f.Name = QString::fromLatin1(name);
    f.Size = size;
    f.Color = colour;
    return f;
}

// The sixteen colours of the table, written out by hand from the standard
// sixteen-colour list.
const QByteArray kColourTable =
    "{\\colortbl\\red0\\green0\\blue0;\\red128\\green0\\blue0;\\red0\\green128\\blue0;"
    "\\red128\\green128\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue128;\\red0\\green128\\blue128;"
    "\\red128\\green128\\blue128;\\red192\\green192\\blue192;\\red255\\green0\\blue0;\\red0\\green255\\blue0;"
    "\\red255\\green255\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue255;\\red0\\green255\\blue255;"
    "\\red255\\green255\\blue255;}";

// Fonts are added before WriteHeader(), which puts them into the font table. Document() gives a
// complete text with its closing brace at any point after that.
TEST(ToRtfTest, HeaderHoldsTheFontsAddedAndTheSixteenColours)
{
    TCtrlToRTF rtf;
    rtf.AddFont(Font("Arial"));
    rtf.WriteHeader();
    const QByteArray doc = rtf.Document();
    EXPECT_TRUE(doc.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720"));
    EXPECT_TRUE(doc.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"));
    EXPECT_TRUE(doc.contains(kColourTable)) << doc.toStdString();
    EXPECT_TRUE(doc.endsWith("\r\n}"));
}

// Alignment 0 writes no word, 1 writes "\qr" for right and 2 "\qc" for centred. A colour outside
// the table of sixteen writes no "\cf" at all.
struct TextCase {
    const char16_t* text;
    int size;
    bool bold, italic, underline, strike;
    int colour;
    int alignment;
    const char* rtf;
};

class ToRtfTextTest : public ::testing::TestWithParam<TextCase> {};

// Compares the end of the document, so a case fixes the words of its paragraph while the header is
// left to the test before. An empty text still writes a whole paragraph.
TEST_P(ToRtfTextTest, ParagraphWords)
{
    const TextCase& c = GetParam();
    RtfFont f = Font("Arial", c.size, c.colour);
    f.Bold = c.bold, f.Italic = c.italic, f.Underline = c.underline, f.StrikeOut = c.strike;
    TCtrlToRTF rtf;
    rtf.AddFont(f);
    rtf.WriteHeader();
    rtf.AddText(QString::fromUtf16(c.text), f, c.alignment);
    const QByteArray doc = rtf.Document();
    const QByteArray expected = QByteArray(c.rtf) + "\r\n}";
    EXPECT_TRUE(doc.endsWith(expected)) << doc.toStdString();
}

// Colours as Windows values 0x00BBGGRR: 0x0000FF is red (entry 9),
// 0x800000 navy (entry 4); 0x123456 is not in the table.
INSTANTIATE_TEST_SUITE_P(
    Table, ToRtfTextTest,
    ::testing::Values(
        TextCase{u"Sol", 10, true, true, false, false, 0x0000FF, 2,
                 "\\par \\pard\\qc\\plain\\f0\\fs20\\b\\i\\cf9 Sol"},
        TextCase{u"Luna", 12, false, false, false, false, 0x123456, 0, "\\par \\pard\\plain\\f0\\fs24 Luna"},
        TextCase{u"x", 8, false, false, true, true, 0x800000, 1,
                 "\\par \\pard\\qr\\plain\\f0\\fs16\\ul\\strike\\cf4 x"},
        TextCase{u"", 10, false, false, false, false, 0, 0, "\\par \\pard\\plain\\f0\\fs20\\cf0 "},
        // Braces, backslashes and letters outside ASCII are escaped.
        TextCase{u"a{b}\\c ñ €", 10, false, false, false, false, 0xFFFFFF, 0,
                 "\\par \\pard\\plain\\f0\\fs20\\cf15 a\\{b\\}\\\\c \\'f1 \\'80"}));

TEST(ToRtfTest, FontsAreMatchedByTheirWholeName)
{
    TCtrlToRTF rtf;
    // The longer name goes in first on purpose: a search content with part of a name would find
    // "Arial" in entry 0, while the text below must use entry 1.
    rtf.AddFont(Font("Arial Narrow"));
    rtf.AddFont(Font("Arial"));
    rtf.AddFont(Font("ARIAL")); // the same font
    rtf.WriteHeader();
    EXPECT_EQ(rtf.Fonts(), QStringList({"Arial Narrow", "Arial"}));
    rtf.AddText("a", Font("Arial"), 0);
    rtf.AddText("b", Font("Arial Narrow"), 0);
    rtf.AddText("c", Font("Times New Roman"), 0); // never added: the first entry
    const QByteArray doc = rtf.Document();
    EXPECT_TRUE(
        doc.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial Narrow;}{\\f1\\fswiss\\fcharset0 Arial;}}"));
    // The three paragraphs are checked as one string, which also fixes their order.
    EXPECT_TRUE(doc.contains("\\plain\\f1\\fs20\\cf0 a\\par \\pard\\plain\\f0\\fs20\\cf0 b"
                             "\\par \\pard\\plain\\f0\\fs20\\cf0 c"));
}

// The unnamed namespace keeps this type apart from the PictureCase of RtfReaderTest.cpp, which has
// other fields.
struct PictureCase {
    int width, height, ppi;
    const char* sizes;
};

class ToRtfPictureTest : public ::testing::TestWithParam<PictureCase> {};

// picw = Round(w x 26.46875) with halves to even (48 gives 1270.5 -> 1270),
// picwgoal = Round(w / ppi x 1440).
TEST_P(ToRtfPictureTest, SizesAndMetafileBytes)
{
    const PictureCase& c = GetParam();
    QImage image(c.width, c.height, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    TCtrlToRTF rtf;
    rtf.AddFont(Font("Arial"));
    rtf.WriteHeader();
    rtf.AddPicture(c.ppi, image, 2);
    // The expected bytes come from the same ImageToWmf(), so this test fixes the words around the
    // metafile and its byte count, not the metafile's own content.
    const QByteArray wmf = ImageToWmf(image);
    const QByteArray expected =
        "\\par \\pard\\qc\\plain\\cgrid {\\pict\\picscalex100\\picscaley100\\piccropl0"
        "\\piccropr0\\piccropt0\\piccropb0" +
        QByteArray(c.sizes) + "\\wmetafile8 \\bin" + QByteArray::number(wmf.size()) + wmf + "}\r\n}";
    // Byte arrays compare by their length, so zero bytes in the metafile do not cut the comparison
    // short.
    EXPECT_TRUE(rtf.Document().endsWith(expected));
}

// 100 x 26.46875 = 2646.875 gives 2647, and 50 gives 1323.4375, so 1323. At 120 pixels per inch
// the goal is 100 / 120 x 1440 = 1200. A resolution of 0 counts as 96, so 96 pixels make one inch,
// 1440 twips.
INSTANTIATE_TEST_SUITE_P(
    Table, ToRtfPictureTest,
    ::testing::Values(PictureCase{100, 50, 96, "\\picw2647\\pich1323\\picwgoal1500\\pichgoal750"},
                      PictureCase{48, 2, 96, "\\picw1270\\pich53\\picwgoal720\\pichgoal30"},
                      PictureCase{100, 50, 120, "\\picw2647\\pich1323\\picwgoal1200\\pichgoal600"},
                      PictureCase{96, 96, 0, "\\picw2541\\pich2541\\picwgoal1440\\pichgoal1440"}));

TEST(ToRtfTest, SavedWholeOrNotAtAll)
{
    TempFolder dir;
    TCtrlToRTF rtf;
    rtf.AddFont(Font("Arial"));
    rtf.WriteHeader();
    rtf.AddText("uno", Font("Arial"), 0);
    // The older file is there so that saving has to replace it completely and not just create a
    // new one.
    const QString path = dir.write("carta.rtf", "an older file");
    rtf.SaveToFile(path);
    EXPECT_EQ(ReadFileBytes(path), rtf.Document());
    // The folder must hold the saved file alone, so a temporary file left behind by the saving
    // would fail here.
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"carta.rtf"}));
    // A missing folder is reported by an exception and not created on the way.
    EXPECT_THROW(rtf.SaveToFile(dir.path("no such folder/carta.rtf")), KestruneError);
}

} // namespace
