// The RTF reader: what the writer writes comes back with its text and
// formats, and ordinary RTF from word processors reads as their text.
#include "drawing/RtfReader.h"
#include "drawing/RtfWriter.h"
#include "platform/KestruneError.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Properties not set here stay absent from the format, so each test adds weight, colour and the
// like itself.
QTextCharFormat Format(const QString& family, double size)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(size);
    return f;
}

// The character format of the first character of block n.
QTextCharFormat CharAt(const QTextDocument& doc, int n, int offset = 1)
{
    QTextCursor c(doc.findBlockByNumber(n));
    // charFormat() describes the character before the cursor, so offset 1 reads the first
    // character of the block and offset k the k-th.
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, offset);
    return c.charFormat();
}

// Writes a document of three blocks, reads it into an empty one and compares property by property,
// because equal plain text would not show a lost format.
TEST(RtfRoundTripTest, KeepsTextAndCharacterFormats)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat heading = Format(QStringLiteral("Arial"), 20);
    heading.setFontWeight(QFont::Bold);
    heading.setForeground(QColor(0, 0, 255));
    cursor.insertText(QStringLiteral("Retrato natal"), heading);
    QTextCharFormat courier = Format(QStringLiteral("Courier New"), 10);
    courier.setFontItalic(true);
    courier.setForeground(QColor(128, 0, 0));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertText(QStringLiteral("año {1} \\ Ω"), courier);
    QTextCharFormat sub = Format(QStringLiteral("Arial"), 9);
    sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    sub.setFontUnderline(true);
    sub.setFontStrikeOut(true);
    sub.setBackground(QColor(0x40, 0x80, 0x80));
    cursor.insertText(QStringLiteral("2"), sub);
    QTextBlockFormat broken;
    broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    broken.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(broken);
    // U+2028 is a line break inside one paragraph, so it must come back as such and not as a new
    // block.
    cursor.insertText(QStringLiteral("línea\u2028segunda\tfin"),
                      Format(QStringLiteral("Times New Roman"), 12));

    QTextDocument back;
    ReadRtf(DocumentToRtf(doc), back);
    // The count tells a line break from a paragraph: toPlainText() gives a newline for both, so
    // the text comparison that follows could not see one turned into the other.
    ASSERT_EQ(back.blockCount(), 3);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());

    const QTextCharFormat h = CharAt(back, 0);
    EXPECT_EQ(h.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_EQ(h.fontPointSize(), 20);
    EXPECT_EQ(h.fontWeight(), QFont::Bold);
    EXPECT_EQ(h.foreground().color(), QColor(0, 0, 255));

    // The alignment value can hold vertical flags as well, and the mask leaves the horizontal part
    // to compare.
    EXPECT_EQ(back.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextCharFormat c = CharAt(back, 1);
    EXPECT_EQ(c.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
    EXPECT_TRUE(c.fontItalic());
    // The heading was bold and this run is not, so the bold of an earlier run must not carry over.
    EXPECT_NE(c.fontWeight(), QFont::Bold);
    EXPECT_EQ(c.foreground().color(), QColor(128, 0, 0));
    // length() counts the paragraph separator too, so length() - 1 is the number of characters,
    // and that offset reads the last one, the subscript "2".
    const QTextCharFormat s = CharAt(back, 1, back.findBlockByNumber(1).length() - 1);
    EXPECT_EQ(s.verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_TRUE(s.fontUnderline());
    EXPECT_TRUE(s.fontStrikeOut());
    EXPECT_EQ(s.background().color(), QColor(0x40, 0x80, 0x80));
    EXPECT_EQ(s.fontPointSize(), 9);

    const QTextBlock third = back.findBlockByNumber(2);
    EXPECT_TRUE(third.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(third.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Sends a table, a picture, a link, a header and a footer through RtfWriter and ReadRtf. The
// header and footer travel as documents of their own and come back through the two optional
// arguments of ReadRtf.
TEST(RtfRoundTripTest, KeepsTablesPicturesLinksAndHeaderAndFooter)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("antes"));
    cursor.insertBlock();
    QTextTable* table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Sol"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Aries"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("Casa 10"));
    cursor = table->lastCursorPosition();
    // The last cursor position of the table is still inside its last cell. The next block is the
    // one after the table, where the picture and the link go.
    cursor.movePosition(QTextCursor::NextBlock);
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(QColor(0, 128, 0));
    QTextImageFormat picture;
    picture.setName(AddDocumentImage(doc, image));
    // The shown size is twice the 40 x 20 pixels of the image, so a reader that mixed up the two
    // sizes would fail one of the checks below.
    picture.setWidth(80);
    picture.setHeight(40);
    cursor.insertImage(picture);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/"));
    cursor.insertText(QStringLiteral("enlace"), link);

    QTextDocument header, footer;
    QTextCursor(&header).insertText(QStringLiteral("Cabecera"));
    QTextCursor(&footer).insertText(QStringLiteral("Pie"));
    RtfWriter writer;
    writer.writeHeader(header);
    writer.writeFooter(footer);
    writer.writeDocument(doc);

    QTextDocument back, backHeader, backFooter;
    ReadRtf(writer.toRtf(), back, &backHeader, &backFooter);
    EXPECT_EQ(backHeader.toPlainText(), QStringLiteral("Cabecera"));
    EXPECT_EQ(backFooter.toPlainText(), QStringLiteral("Pie"));

    QTextTable* t = nullptr;
    // Tables are frames too, so the child frames hold them. The first table found is kept and
    // later frames do not replace it.
    for (QTextFrame* f : back.rootFrame()->childFrames())
        t = t ? t : qobject_cast<QTextTable*>(f);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    auto cellText = [&](int r, int c) {
        QTextCursor cc = t->cellAt(r, c).firstCursorPosition();
        // In an empty cell the first and last positions are the same, so nothing is selected and
        // the text is empty.
        cc.setPosition(t->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
        return cc.selectedText();
    };
    EXPECT_EQ(cellText(0, 0), QStringLiteral("Sol"));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Aries"));
    // This cell was left empty in the source. It must keep its place, or "Casa 10" would slide
    // into the wrong column.
    EXPECT_EQ(cellText(1, 0), QString());
    EXPECT_EQ(cellText(1, 1), QStringLiteral("Casa 10"));

    // The picture keeps its pixels and shown size; the link its target.
    const QTextBlock last = back.lastBlock();
    // The checks in the loop run only when a fragment of their kind turns up. These flags make a
    // missing picture or link fail instead of passing unseen.
    bool sawPicture = false, sawLink = false;
    for (auto it = last.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.isImageFormat()) {
            sawPicture = true;
            const QTextImageFormat imf = f.toImageFormat();
            EXPECT_EQ(imf.width(), 80);
            EXPECT_EQ(imf.height(), 40);
            const QImage img = back.resource(QTextDocument::ImageResource, QUrl(imf.name())).value<QImage>();
            ASSERT_EQ(img.size(), QSize(40, 20));
            EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 128, 0));
        } else if (f.isAnchor()) {
            sawLink = true;
            EXPECT_EQ(f.anchorHref(), QStringLiteral("https://example.org/"));
            EXPECT_EQ(it.fragment().text(), QStringLiteral("enlace"));
        }
    }
    EXPECT_TRUE(sawPicture);
    EXPECT_TRUE(sawLink);
}

// The RTF is UTF-8 and the expected text UTF-16. Both are read up to their terminating zero, so a
// case cannot hold a zero character.
struct PlainCase {
    const char* name;
    const char* rtf;
    const char16_t* plain;
};

// GoogleTest finds this overload through the argument's type and prints the case name in its
// messages instead of the struct's raw contents.
void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class RtfPlainTextTest : public ::testing::TestWithParam<PlainCase> {};

// RtfPlainText takes a string and gives back text that is not RTF unchanged, as the NotRtf case
// expects, whereas ReadRtf throws on such input.
TEST_P(RtfPlainTextTest, ReadsTheTextOfRtfFromOtherWriters)
{
    EXPECT_EQ(RtfPlainText(QString::fromUtf8(GetParam().rtf)), QString::fromUtf16(GetParam().plain));
}

// Texts as word processors and rich-edit controls write them, each read by
// hand: optional destinations, style sheets and information are skipped,
// "\'hh" is Windows-1252, "\uN" skips its replacement character.
INSTANTIATE_TEST_SUITE_P(
    Table, RtfPlainTextTest,
    ::testing::Values(
        PlainCase{"RichEditCondition",
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans "
                  "Serif;}}\r\n{\\colortbl "
                  ";\\red255\\green0\\blue255;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"
                  "\r\n\\viewkind4\\uc1\\pard\\cf1\\b\\f0\\fs16  Sol \\cf2 =\\cf3  Ari \\cf0\\b0\\par\r\n}",
                  u" Sol = Ari "},
        PlainCase{"CodePageAndUnicode", "{\\rtf1\\ansi\\uc1 Casa en Sagitario: a\\'f1o \\u937?mega\\par}",
                  u"Casa en Sagitario: año Ωmega"},
        PlainCase{"UnicodeSkipsTwo", "{\\rtf1\\uc2 x\\u8364\\'80\\'80 y}", u"x€ y"},
        // The skip after "\u" ends with its group.
        PlainCase{"UnicodeSkipEndsWithItsGroup", "{\\rtf1 {\\u8364}X}", u"€X"},
        PlainCase{"SkippedDestinations",
                  "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\generator W;}"
                  "{\\*\\unknown{\\nested x}}Texto}",
                  u"Texto"},
        PlainCase{"FieldResult",
                  "{\\rtf1 ver {\\field{\\*\\fldinst HYPERLINK \"http://a\"}{\\fldrslt sitio}} hoy}",
                  u"ver sitio hoy"},
        PlainCase{"ParagraphsAndSymbols", "{\\rtf1 uno\\par dos\\line tres\\tab\\emdash\\~\\{\\}\\\\\\par}",
                  u"uno\ndos\ntres\t—\u00A0{}\\"},
        PlainCase{"TableCells",
                  "{\\rtf1\\trowd\\cellx1000\\cellx2000 \\intbl a\\cell b\\cell\\row\\pard fin\\par}",
                  u"a\tb\nfin"},
        PlainCase{"CutShort", "{\\rtf1 sin final {\\b negrita", u"sin final negrita"},
        PlainCase{"NotRtf", "Sol = Ari", u"Sol = Ari"},
        PlainCase{"BinaryPictureSkipped", "{\\rtf1 a{\\pict\\pngblip\\bin3 }}}}b}", u"ab"}));

// Raw 8-bit text is read in the file's code page, as "\'hh" bytes are.
TEST(RtfReaderTest, ReadsRawBytesInTheFilesCodePage)
{
    // Under code page 1251 the bytes E4 and E0 are "д" and "а", whether they stand raw or as
    // "\'e4\'e0", so both halves of the text must read the same.
    QTextDocument doc;
    ReadRtf(QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xe4\xe0 \\'e4\\'e0}"), doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("да да"));
    // Without "\ansicpg" the byte F1 reads as "ñ", its Windows-1252 letter. The same document is
    // used again, and the expected text holds nothing of the first read, so ReadRtf replaces what
    // was there.
    ReadRtf(QByteArray("{\\rtf1\\ansi a\xf1o}"), doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("año"));
}

TEST(RtfReaderTest, RefusesWhatIsNotRtfAndNestingTooDeep)
{
    QTextDocument doc;
    EXPECT_THROW(ReadRtf("hola", doc), KestruneError);
    // A well-formed group is not enough: its first word has to be "\rtf".
    EXPECT_THROW(ReadRtf("{\\foo}", doc), KestruneError);
    // With the outer group this makes 1001 open levels, which must be refused. The 301 levels
    // further down must be read, so the reader's limit has to lie between the two.
    QByteArray deep = "{\\rtf1 ";
    deep += QByteArray(1000, '{');
    deep += "x";
    EXPECT_THROW(ReadRtf(deep, doc), KestruneError);
    // Nesting within the limit reads.
    QByteArray fine = "{\\rtf1 " + QByteArray(300, '{') + "x" + QByteArray(300, '}') + "}";
    ReadRtf(fine, doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("x"));
}

// InsertRtf works at a cursor in an existing document, so the text around it must stay and the
// picture's image must reach the target's resources.
TEST(RtfReaderTest, InsertsAtTheCursorWithItsPictures)
{
    QTextDocument source;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QTextCursor s(&source);
    s.insertText(QStringLiteral("Texto "));
    QTextImageFormat f;
    f.setName(AddDocumentImage(source, image));
    s.insertImage(f);

    QTextDocument target;
    QTextCursor t(&target);
    t.insertText(QStringLiteral("[[v:x]] fin"));
    t.setPosition(0);
    // The placeholder "[[v:x]]" is seven characters long, so positions 0 to 7 select exactly that.
    // The insertion replaces the selection and leaves " fin" behind it.
    t.setPosition(7, QTextCursor::KeepAnchor);
    InsertRtf(t, DocumentToRtf(source));
    // Qt stores an inline picture as the single character U+FFFC.
    EXPECT_EQ(target.toPlainText(), QStringLiteral("Texto \uFFFC fin"));
    // The image is looked up in the target under the name it had in the source, so the reader must
    // register the same picture under the same name.
    EXPECT_EQ(target.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().pixelColor(1, 1),
              QColor(Qt::red));
}

// The pictures of a document, in order, with their images.
struct ShownPicture {
    // The size is the one set in the picture's format, in pixels, and is independent of the
    // image's own size. The image is null when the document has no resource under the picture's
    // name.
    QSizeF shown;
    QImage image;
};

std::vector<ShownPicture> PicturesOf(const QTextDocument& doc)
{
    std::vector<ShownPicture> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            // Pictures side by side in one format share a fragment.
            const QTextImageFormat imf = f.toImageFormat();
            // Each picture is one character, so the fragment's length is their number: a fragment
            // of length 12 gives twelve entries with the same size and image.
            for (int i = 0; i < it.fragment().length(); ++i)
                out.push_back({QSizeF(imf.width(), imf.height()),
                               doc.resource(QTextDocument::ImageResource, QUrl(imf.name())).value<QImage>()});
        }
    return out;
}

// Each case gives the number of pictures expected and the one size that all of them must be shown
// at.
struct PictureCase {
    const char* name;
    QByteArray rtf;
    size_t count;
    QSizeF shown;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class RtfPictureSizeTest : public ::testing::TestWithParam<PictureCase> {};

// A picture that cannot be decoded is a small fixed image shown at the size
// the text declares (goal sizes in twips, 15 to the pixel, before "\picw" in
// pixels, times the scale in percent), made to fit within 2000 x 2000 pixels
// with its shape kept: reading costs what the text is long, never what it
// declares.
TEST_P(RtfPictureSizeTest, ShowsTheDeclaredSizeOfASmallPlaceholder)
{
    QTextDocument doc;
    ReadRtf(GetParam().rtf, doc);
    const auto pictures = PicturesOf(doc);
    // Checked before the loop, which would pass without a word over an empty list.
    ASSERT_EQ(pictures.size(), GetParam().count);
    for (const ShownPicture& p : pictures) {
        EXPECT_EQ(p.shown, GetParam().shown);
        ASSERT_FALSE(p.image.isNull());
        // At most 256 pixels may be held for a picture, however large it is shown.
        EXPECT_LE(p.image.width() * p.image.height(), 16 * 16);
    }
}

// The opening takes 8 bytes, the eleven groups 29 each and the last part 31, which makes the 358
// of the case name. Each picture declares 100 million pixels; eleven of them carry a single hex
// digit, not even a whole byte.
QByteArray TwelvePictures()
{
    QByteArray rtf = "{\\rtf1 a";
    for (int i = 0; i < 11; ++i)
        rtf += "{\\pict\\picw10000\\pich10000 0}";
    return rtf + "{\\pict\\picw10000\\pich10000 00}}";
}

// GoalSizeInTwips: 1500 / 15 = 100 and 750 / 15 = 50, and the "\picw" and "\pich" values are not
// used. Scaled: 300 at 200% is 600 and 150 at 50% is 75. WideKeepsItsShape: 30000 x 15000 is
// divided by 15 to fit, giving 2000 x 1000. ScaleAtTheLimit: the width becomes 2147483647, and
// shrinking it to 2000 would leave far less than one pixel of the height 100, so the height is
// held at 1. NoSize gives the same minimum of 1 both ways.
INSTANTIATE_TEST_SUITE_P(
    Table, RtfPictureSizeTest,
    ::testing::Values(
        PictureCase{"DeclaredHuge", "{\\rtf1 a{\\pict\\picw10000\\pich10000 00}}", 1, QSizeF(2000, 2000)},
        PictureCase{"TwelveIn358Bytes", TwelvePictures(), 12, QSizeF(2000, 2000)},
        PictureCase{"GoalSizeInTwips",
                    "{\\rtf1{\\pict\\wmetafile8\\picw2647\\pich1323\\picwgoal1500\\pichgoal750 0102}}", 1,
                    QSizeF(100, 50)},
        PictureCase{"Scaled", "{\\rtf1{\\pict\\picw300\\pich150\\picscalex200\\picscaley50 00}}", 1,
                    QSizeF(600, 75)},
        PictureCase{"WideKeepsItsShape", "{\\rtf1{\\pict\\picw30000\\pich15000 00}}", 1, QSizeF(2000, 1000)},
        PictureCase{"ScaleAtTheLimit", "{\\rtf1{\\pict\\picw100\\pich100\\picscalex2147483647 00}}", 1,
                    QSizeF(2000, 1)},
        PictureCase{"NoSize", "{\\rtf1{\\pict 00}}", 1, QSizeF(1, 1)}));

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    // The buffer writes straight into the byte array and has to be open for writing before the
    // image is saved to it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG decodes to its pixels unless it would hold far more pixels than its
// bytes (a few hundred bytes that unpack to millions of pixels): then it is
// the placeholder, at its declared size.
TEST(RtfReaderTest, DecodesPicturesWithinWhatTheirBytesCanHold)
{
    QImage green(40, 20, QImage::Format_RGB32);
    green.fill(QColor(0, 128, 0));
    // One bit a pixel and all of one value, so nine million pixels compress to very little.
    QImage blank(3000, 3000, QImage::Format_Mono);
    blank.fill(0);
    const QByteArray flood = PngBytes(blank);
    // Guards the test itself: if the PNG were not small, the second picture would no longer show
    // what happens to a short text that unpacks to a huge image.
    ASSERT_LT(flood.size(), 8000); // 9 million pixels in a few kilobytes

    QTextDocument doc;
    // The goal sizes are 600 / 15 = 40 by 300 / 15 = 20 pixels for the first picture and 1500 / 15
    // = 100 each way for the second.
    ReadRtf("{\\rtf1{\\pict\\pngblip\\picwgoal600\\pichgoal300 " + PngBytes(green).toHex() +
                "}{\\pict\\pngblip\\picwgoal1500\\pichgoal1500 " + flood.toHex() + "}}",
            doc);
    const auto pictures = PicturesOf(doc);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].shown, QSizeF(40, 20));
    ASSERT_EQ(pictures[0].image.size(), QSize(40, 20));
    EXPECT_EQ(pictures[0].image.pixelColor(3, 3), QColor(0, 128, 0));
    // The shown size follows the declared 100 x 100, not the 3000 x 3000 written in the PNG.
    EXPECT_EQ(pictures[1].shown, QSizeF(100, 100));
    EXPECT_LE(pictures[1].image.width() * pictures[1].image.height(), 16 * 16);
}

// A row has the columns its "\cellx" words declare up to RTF's own 63, or
// as many as the cells it holds: declared columns that every later row
// repeats cannot make a short text into millions of cells.
TEST(RtfReaderTest, BoundsTheDeclaredColumnsOfATable)
{
    QByteArray rtf = "{\\rtf1\\trowd";
    // Declares a hundred right edges at 100, 200 and so on to 10000 twips, which is 37 more than a
    // row may have from its declaration alone.
    for (int i = 0; i < 100; ++i)
        rtf += "\\cellx" + QByteArray::number(100 * (i + 1));
    // The second row has no "\trowd" and takes over the columns of the first, so both belong to
    // one table. "\pard" then ends that table, and the new "\trowd" starts another that declares a
    // single column.
    rtf += " \\intbl a\\cell\\row\\intbl b\\cell\\row\\pard\\trowd\\cellx100";
    // Seventy real cells against one declared column: the cells count in full, even beyond 63,
    // because dropping them would lose text.
    for (int i = 0; i < 70; ++i)
        rtf += "\\intbl c\\cell";
    rtf += "\\row}";
    QTextDocument doc;
    ReadRtf(rtf, doc);
    std::vector<QTextTable*> tables;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tables.push_back(t);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->rows(), 2);
    EXPECT_EQ(tables[0]->columns(), 63);
    // The text of the second row must land in its first cell and not be pushed along by the
    // columns that were cut.
    EXPECT_EQ(tables[0]->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("b"));
    EXPECT_EQ(tables[1]->columns(), 70);
}

// Indents and spacing keep RTF's own bound of 22 inches (31680 twips,
// 2112 pixels), so a few bytes cannot push thousands of blank pages into a
// print.
TEST(RtfReaderTest, BoundsIndentsAndSpacing)
{
    QTextDocument doc;
    // "\sa30000000" and the two negative values are cut to the bound on their own side, "\ri31680"
    // lies exactly on it and stays, and "\sb1440" is well inside, giving 1440 / 15 = 96 pixels.
    ReadRtf("{\\rtf1\\sa30000000\\sb1440\\li-2000000000\\ri31680\\fi-40000 a\\par}", doc);
    const QTextBlockFormat f = doc.begin().blockFormat();
    EXPECT_EQ(f.bottomMargin(), 2112);
    EXPECT_EQ(f.topMargin(), 96);
    EXPECT_EQ(f.leftMargin(), -2112);
    EXPECT_EQ(f.rightMargin(), 2112);
    EXPECT_EQ(f.textIndent(), -2112);
}

} // namespace
