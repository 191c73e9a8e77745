// The RTF writer: escaping, the font and colour tables, paragraph and run
// formatting, tables and pictures, as RTF readers expect them.
#include "drawing/RtfWriter.h"

#include "drawing/RtfReader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The text is UTF-16 and the expected RTF plain bytes, both read up to the terminating zero.
struct EscapeCase {
    const char16_t* text;
    const char* rtf;
};

class RtfEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

// In "\'805" the escape takes exactly two hex digits, so the 5 is text again. The surrogate D834
// is 55348, less 65536 gives -10188, and DD1E is 56606, giving -8930; each has its own "?" for
// readers without Unicode. The space after "\tab" and "\line" ends the word and is not text. A
// control character such as U+0001 is left out.
TEST_P(RtfEscapeTest, QuotesWhatRtfReservesAndEncodesTheRest)
{
    EXPECT_EQ(RtfWriter::escapeText(QString::fromUtf16(GetParam().text)), QByteArray(GetParam().rtf));
}

// Expected bytes worked out from the Windows-1252 table and UTF-16 code units
// (U+1D11E is the pair D834 DD1E, written as signed 16-bit numbers).
INSTANTIATE_TEST_SUITE_P(
    Table, RtfEscapeTest,
    ::testing::Values(EscapeCase{u"plain text", "plain text"}, EscapeCase{u"a\\b{c}", "a\\\\b\\{c\\}"},
                      EscapeCase{u"año", "a\\'f1o"}, EscapeCase{u"Géminis €5", "G\\'e9minis \\'805"},
                      EscapeCase{u"Ω", "\\u937?"}, EscapeCase{u"\U0001D11E", "\\u-10188?\\u-8930?"},
                      EscapeCase{u"a\tb", "a\\tab b"}, EscapeCase{u"a\u2028b", "a\\line b"},
                      EscapeCase{u"\u00A0\u00AD\u2011", "\\~\\-\\_"}, EscapeCase{u"a\u0001b", "ab"}));

TEST(RtfWriterTest, WritesTablesOfTheFontsAndColoursTheTextUses)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    f.setFontWeight(QFont::Bold);
    f.setFontItalic(true);
    f.setForeground(QColor(255, 0, 0));
    cursor.insertText(QStringLiteral("Sol en Aries"), f);
    QTextCharFormat g;
    g.setFontFamilies({QStringLiteral("Times New Roman")});
    g.setFontPointSize(14);
    g.setFontUnderline(true);
    g.setBackground(QColor(0x40, 0x80, 0x80));
    // Without a format of its own the new block takes over the centred alignment of the one
    // before.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Luna"), g);
    QTextCharFormat symbols;
    symbols.setFontFamilies({QStringLiteral("Symbol")});
    cursor.insertText(QStringLiteral("W"), symbols);

    const QByteArray rtf = DocumentToRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(rtf.endsWith("\r\n}"));
    // Arial is number 0 and Times New Roman number 1, and the runs checked below refer to the
    // fonts by these numbers.
    EXPECT_TRUE(
        rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"));
    // Each font its own character set: the symbol font's is 2.
    EXPECT_TRUE(rtf.contains("\\fcharset2 Symbol;}}")) << rtf.constData();
    // Black first, then the colours in the order the text uses them.
    EXPECT_TRUE(rtf.contains(
        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red64\\green128\\blue128;}"));
    EXPECT_TRUE(rtf.contains("\\pard\\qc"));
    // "\fs" counts half points, so 10 points is 20 and 14 points is 28. "\plain" clears the
    // character formatting first, so each run has to state all of its own. The number after "\cf"
    // is a place in the colour table, where black is 0 and red 1.
    EXPECT_TRUE(rtf.contains("{\\plain\\f0\\fs20\\b\\i\\cf1 Sol en Aries}"));
    EXPECT_TRUE(rtf.contains("{\\plain\\f1\\fs28\\ul\\chcbpat2\\cb2 Luna}"));
    // One "\par" for each of the two paragraphs; the symbol run shares the second with "Luna".
    EXPECT_EQ(rtf.count("\\par\r\n"), 2);
}

TEST(RtfWriterTest, WritesParagraphSpacingPageBreaksLinksAndTables)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("uno"));
    QTextBlockFormat b;
    b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    b.setLeftMargin(20);  // 300 twips
    b.setTextIndent(-10); // -150 twips
    b.setBottomMargin(4); // 60 twips
    b.setAlignment(Qt::AlignJustify);
    cursor.insertBlock(b);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/a?q=\"b\""));
    cursor.insertText(QStringLiteral("dos"), link);
    // An explicit empty format keeps the page break and the indents of the paragraph before from
    // passing on to this block.
    cursor.insertBlock(QTextBlockFormat());
    QTextTable* table = cursor.insertTable(2, 3);
    table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("c"));

    const QByteArray rtf = DocumentToRtf(doc);
    // The words are compared as one string, so their order counts as well as their values. One
    // pixel is 15 twips.
    EXPECT_TRUE(rtf.contains("\\pard\\qj\\li300\\fi-150\\sa60\\pagebb")) << rtf.constData();
    // A quotation mark in the target is escaped and comes back.
    EXPECT_TRUE(rtf.contains(
        "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a?q=\\\\\"b\\\\\"\"}{\\fldrslt {"))
        << rtf.constData();
    // The field instruction puts a backslash before a quotation mark inside the quoted target, and
    // RTF text doubles each backslash, hence the two before each mark. Reading must undo both
    // steps.
    QTextDocument back;
    ReadRtf(rtf, back);
    QTextCursor dos(back.findBlockByNumber(1));
    // One step to the right, since charFormat() looks at the character before the cursor.
    dos.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(dos.charFormat().anchorHref(), QStringLiteral("https://example.org/a?q=\"b\""));
    EXPECT_EQ(rtf.count("\\trowd"), 2);
    EXPECT_EQ(rtf.count("\\cellx"), 6);
    // Three equal columns over the text width of 9638 twips.
    for (const char* edge : {"\\cellx3213", "\\cellx6425", "\\cellx9638"})
        EXPECT_EQ(rtf.count(edge), 2) << edge;
    // The space after the word keeps "\cellx" out of the count. Empty cells are written too, so
    // two rows of three give six.
    EXPECT_EQ(rtf.count("\\cell "), 6);
    EXPECT_EQ(rtf.count("\\row"), 2);
    EXPECT_TRUE(rtf.contains("\\pard\\intbl"));
}

TEST(RtfWriterTest, WritesPicturesAsPngAtTheirShownSize)
{
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixel(3, 4, qRgb(255, 0, 0));
    QTextDocument doc;
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kimg:x")), image);
    QTextImageFormat f;
    f.setName(QStringLiteral("kimg:x"));
    // The format has no width or height, so the picture is shown at the image's own size.
    QTextCursor(&doc).insertImage(f);

    const QByteArray rtf = DocumentToRtf(doc);
    // 100 x 50 pixels at 96 per inch: 1500 x 750 twips.
    ASSERT_TRUE(rtf.contains("{\\pict\\pngblip\\picw100\\pich50\\picwgoal1500\\pichgoal750\r\n"));
    // The 14 is the length of the searched text with its line end, so the data starts right after
    // it and runs to the brace that closes the picture.
    const qsizetype start = rtf.indexOf("\\pichgoal750\r\n") + 14;
    const QByteArray hex = rtf.mid(start, rtf.indexOf('}', start) - start);
    const QImage back = QImage::fromData(QByteArray::fromHex(hex), "PNG");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), image.size());
    // One red pixel away from the middle shows that rows and columns are neither swapped nor
    // mirrored.
    EXPECT_EQ(back.pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(50, 20), qRgb(10, 200, 30));
}

TEST(RtfWriterTest, ColourTableSetFirstKeepsItsIndexes)
{
    RtfWriter writer;
    // A table set in advance keeps its places 0 to 2, and a colour not in it is added behind them
    // as number 3.
    writer.setColorTable({QColor(0, 0, 0), QColor(128, 0, 0), QColor(0, 128, 0)});
    EXPECT_EQ(writer.colorIndex(QColor(0, 128, 0)), 2);
    EXPECT_EQ(writer.colorIndex(QColor(1, 2, 3)), 3);
    EXPECT_EQ(writer.fontIndex(QStringLiteral("Arial")), 0);
    // Font names match whatever their case, so this asks for the entry already there and adds
    // none.
    EXPECT_EQ(writer.fontIndex(QStringLiteral("arial")), 0);
    EXPECT_EQ(writer.fontIndex(QStringLiteral("Courier New")), 1);
    writer.beginParagraph();
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Courier New")});
    f.setFontPointSize(9);
    // The run uses number 1, which fontIndex() gave Courier New above, and 9 points becomes
    // "\fs18".
    writer.writeText(QStringLiteral("x"), f);
    writer.endParagraph();
    const QByteArray rtf = writer.toRtf();
    EXPECT_TRUE(rtf.contains("{\\f1\\fmodern\\fcharset0 Courier New;}"));
    EXPECT_TRUE(rtf.contains("{\\plain\\f1\\fs18 x}\\par"));
}

} // namespace
