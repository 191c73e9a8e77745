/*
 * Turns Qt rich text into the bytes of an RTF file. Writing a document walks its frames in order:
 * tables go out row by row, other frames are flattened into their surroundings, and each block
 * becomes its paragraph words, its runs and an end mark. Font and colour numbers are handed out
 * while the content is written, so the body, header and footer collect in separate buffers and
 * toRtf puts the finished tables in front of them at the end. Callers that compose content piece
 * by piece append to the same body buffer and share the same tables.
 */
#include "drawing/RtfWriter.h"

#include "platform/TextCodec.h"

#include <QBuffer>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <cmath>

namespace {

// Twips (1/1440 inch) per pixel of the documents' 96 pixels per inch.
constexpr double kTwipsPerPx = 15.0;
// The text width a table without fixed widths shares out, twips (A4 less
// margins of 15 mm).
constexpr int kDefaultTableWidth = 9638;

// Rounds to the nearest twip: 40 px give 600, and 0.5 px gives 8.
int twips(double px) { return static_cast<int>(std::lround(px * kTwipsPerPx)); }

// The 64-bit parameter takes int, long and qsizetype alike, so callers need no casts.
QByteArray number(qint64 n) { return QByteArray::number(n); }

// The Windows-1252 byte of each character outside ASCII that the code page has.
const QHash<char16_t, unsigned char>& Cp1252Bytes()
{
    // Built on the first call and then shared by all later ones; the initialisation of a local
    // static runs once even with several threads.
    static const QHash<char16_t, unsigned char> bytes = [] {
        QHash<char16_t, unsigned char> map;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t c = Cp1252ToUnicode(static_cast<unsigned char>(b));
            if (c >= 0xA0 || (c != b))
                map.insert(c, static_cast<unsigned char>(b));
        }
        return map;
    }();
    return bytes;
}

// The family word of the font table for a font name.
QByteArray FamilyWord(const QString& name)
{
    // The tests run from the special to the general and match parts of the name, so their order
    // decides: "DejaVu Sans Mono" is caught by "mono" and becomes \fmodern.
    const QString n = name.toLower();
    if (n.contains(QLatin1String("symbol")) || n.contains(QLatin1String("wingdings")))
        return "\\ftech";
    if (n.contains(QLatin1String("courier")) || n.contains(QLatin1String("mono")) ||
        n.contains(QLatin1String("consolas")))
        return "\\fmodern";
    // "serif" counts only without "sans"; otherwise "Microsoft Sans Serif" would be filed as a
    // roman face.
    if (n.contains(QLatin1String("times")) || n.contains(QLatin1String("roman")) ||
        n.contains(QLatin1String("georgia")) || (n.contains(QLatin1String("serif")) && !n.contains("sans")))
        return "\\froman";
    return "\\fswiss";
}

// The family list comes first, then the older single-family property, then the document's default
// font. Without a document, as in writeText, the last resort is Arial.
QString FontFamilyOf(const QTextCharFormat& format, const QTextDocument* doc)
{
    const QVariant families = format.property(QTextFormat::FontFamilies);
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty() && !list.first().isEmpty())
            return list.first();
    }
    if (format.hasProperty(QTextFormat::FontFamily)) {
        const QString family = format.stringProperty(QTextFormat::FontFamily);
        if (!family.isEmpty())
            return family;
    }
    return doc ? doc->defaultFont().family() : QStringLiteral("Arial");
}

// Tries the format's point size, its pixel size and the document's default font in turn, and ends
// at 12. Pixels are converted at 96 to the inch, so 16 px give 12 points. A default font sized in
// pixels reports a point size of -1 and therefore also falls through to 12.
double FontPointSizeOf(const QTextCharFormat& format, const QTextDocument* doc)
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
        return format.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0;
    if (doc && doc->defaultFont().pointSizeF() > 0)
        return doc->defaultFont().pointSizeF();
    return 12;
}

// A document resource may hold a decoded image or the bytes of an image file. Anything else, and
// bytes that cannot be decoded, give a null image, for which pictureGroup writes nothing.
QImage ImageOf(const QVariant& resource)
{
    if (resource.canConvert<QImage>())
        return resource.value<QImage>();
    if (resource.canConvert<QByteArray>())
        return QImage::fromData(resource.toByteArray());
    return {};
}

// A field argument's text: a quotation mark and a backslash escaped with a
// backslash, so that the quoted argument ends where it should.
QString FieldText(QString text)
{
    // Backslashes must be doubled first; done second, this would also double the ones put before
    // the quotation marks. The result is still plain text and needs escapeText afterwards: a"b
    // becomes a\"b here and a\\"b in the file.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return text;
}

// The character set of a font: 2 (symbol) for the fonts whose characters
// are pictures (the glyph font among them), 0 (ANSI) for text fonts.
int FontCharset(const QString& family)
{
    static const QStringList symbolFonts = {QStringLiteral("Symbol"), QStringLiteral("Wingdings"),
                                            QStringLiteral("Webdings"), QStringLiteral("Marlett"),
                                            QStringLiteral("KSTRFont")};
    // The whole name must match, unlike in FamilyWord: "Segoe UI Symbol" is \ftech there but keeps
    // character set 0 here.
    for (const QString& f : symbolFonts)
        if (family.compare(f, Qt::CaseInsensitive) == 0)
            return 2;
    return 0;
}

} // namespace

RtfWriter::RtfWriter() { m_colours.push_back(QColor(Qt::black)); }

// The index is the position in m_fonts, which only grows at its end, so an \fN already written
// stays valid. Names are compared without regard to case and the first spelling is the one kept;
// an empty name counts as Arial.
int RtfWriter::fontIndex(const QString& family)
{
    const QString name = family.isEmpty() ? QStringLiteral("Arial") : family;
    for (int i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    m_fonts << name;
    return static_cast<int>(m_fonts.size()) - 1;
}

// Only red, green and blue are compared and stored. A half-transparent red therefore shares the
// entry of the opaque one.
int RtfWriter::colorIndex(const QColor& colour)
{
    const QRgb rgb = colour.rgb() & 0xFFFFFF;
    for (size_t i = 0; i < m_colours.size(); ++i)
        if ((m_colours[i].rgb() & 0xFFFFFF) == rgb)
            return static_cast<int>(i);
    m_colours.push_back(QColor::fromRgb(rgb));
    return static_cast<int>(m_colours.size()) - 1;
}

// Replaces the table and moves the colours collected so far behind the given ones. Positions
// change, so any \cfN written earlier would then point at another colour.
void RtfWriter::setColorTable(const std::vector<QColor>& colours)
{
    std::vector<QColor> rest;
    for (const QColor& c : m_colours) {
        bool listed = false;
        for (const QColor& f : colours)
            listed = listed || (f.rgb() & 0xFFFFFF) == (c.rgb() & 0xFFFFFF);
        // The first old entry is dropped even when it is not listed; on a new writer that is the
        // constructor's black. After setting red and blue there, colour 0 is red, and black gets
        // index 2 only when something asks for it.
        if (!listed && &c != &m_colours.front())
            rest.push_back(c);
    }
    m_colours = colours;
    m_colours.insert(m_colours.end(), rest.begin(), rest.end());
}

QByteArray RtfWriter::escapeText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    const auto& cp1252 = Cp1252Bytes();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // In this switch "continue" moves on to the next character, while "break" leads to the
        // general cases below. The space after a control word such as \tab ends the word and is
        // swallowed by the reader; without it a following letter would become part of the word.
        switch (c) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        case u'\t': out += "\\tab "; continue;
        case u'\n':
        case 0x2029: out += "\\par "; continue;
        case 0x2028:
        case 0x000B: out += "\\line "; continue;
        case 0x00A0: out += "\\~"; continue;
        case 0x00AD: out += "\\-"; continue;
        case 0x2011: out += "\\_"; continue;
        case 0xFFFC: // an object's place: pictures are written on their own
            continue;
        default: break;
        }
        // Tab, line feed and vertical tab were handled above; the other control characters are
        // dropped. A carriage return is among them, so CR LF yields one \par, not two.
        if (c < 0x20)
            continue;
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const auto byte = cp1252.constFind(c);
        // Two hex digits follow the quote, high half first: é is byte E9 and becomes \'e9.
        if (byte != cp1252.cend()) {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[*byte >> 4];
            out += hex[*byte & 0xF];
            continue;
        }
        out += "\\u" + number(c > 32767 ? static_cast<int>(c) - 65536 : static_cast<int>(c)) + "?";
    }
    return out;
}

// \pard resets the paragraph to its defaults, so only what differs from them has to follow. The
// result ends without a delimiter, so the caller must continue with another control word or a
// space.
QByteArray RtfWriter::paragraphWords(const QTextBlockFormat& format, bool inTable)
{
    QByteArray w = "\\pard";
    if (inTable)
        w += "\\intbl";
    const Qt::Alignment h = format.alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        w += "\\qc";
    else if (h & Qt::AlignRight)
        w += "\\qr";
    else if (h & Qt::AlignJustify)
        w += "\\qj";
    // An indent level counts as 40 px, Qt's default indent width, on top of the margin: level 1
    // with a 10 px margin gives 50 px, written as \li750.
    const double left = format.leftMargin() + format.indent() * 40.0;
    if (left > 0)
        w += "\\li" + number(twips(left));
    if (format.rightMargin() > 0)
        w += "\\ri" + number(twips(format.rightMargin()));
    // Unlike the margins, the first-line indent may be negative, which makes a hanging indent, so
    // the test is for nonzero.
    if (format.textIndent() != 0)
        w += "\\fi" + number(twips(format.textIndent()));
    if (format.topMargin() > 0)
        w += "\\sb" + number(twips(format.topMargin()));
    if (format.bottomMargin() > 0)
        w += "\\sa" + number(twips(format.bottomMargin()));
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        w += "\\pagebb";
    return w;
}

// Not a mere query: looking up the font and the colours can add entries to both tables. That is
// why the tables can be written only after all content. As with paragraphWords, the caller adds
// the closing space.
QByteArray RtfWriter::charWords(const QTextCharFormat& format, const QTextDocument* doc)
{
    QByteArray w = "\\f" + number(fontIndex(FontFamilyOf(format, doc)));
    // \fs counts half points, so 10.5 points are written as \fs21.
    w += "\\fs" + number(std::lround(FontPointSizeOf(format, doc) * 2));
    // RTF knows only bold or not bold, so every weight from DemiBold up becomes \b.
    if (format.fontWeight() >= QFont::DemiBold)
        w += "\\b";
    if (format.fontItalic())
        w += "\\i";
    if (format.fontUnderline())
        w += "\\ul";
    if (format.fontStrikeOut())
        w += "\\strike";
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        w += "\\cf" + number(colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush) {
        const QByteArray i = number(colorIndex(format.background().color()));
        // The same index goes into both background words, so a reader that knows just one of them
        // still finds the colour.
        w += "\\chcbpat" + i + "\\cb" + i;
    }
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        w += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        w += "\\sub";
    return w;
}

QByteArray RtfWriter::pictureGroup(const QImage& image, const QSizeF& shownSizePx)
{
    if (image.isNull())
        return {};
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // A missing or empty size falls back to the pixel size of the image. The goal words are in
    // twips while \picw and \pich stay in pixels: a picture shown 200 px wide gets \picwgoal3000.
    const QSizeF shown = shownSizePx.isValid() && !shownSizePx.isEmpty() ? shownSizePx : QSizeF(image.size());
    QByteArray g = "{\\pict\\pngblip\\picw" + number(image.width()) + "\\pich" + number(image.height()) +
                   "\\picwgoal" + number(twips(shown.width())) + "\\pichgoal" +
                   number(twips(shown.height())) + "\r\n";
    const QByteArray hex = png.toHex();
    // Each line holds 128 hex digits, or 64 bytes of the PNG; readers ignore line breaks between
    // the digits.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        g += hex.mid(i, 128);
        g += "\r\n";
    }
    g += "}";
    return g;
}

// Writes one paragraph in the order RTF needs: paragraph words, list marker, runs, end mark. The
// end mark must come last because the paragraph words in force at that point are the ones that
// apply.
void RtfWriter::writeBlock(QByteArray& out, const QTextDocument& doc, const QTextBlock& block, bool inTable,
                           bool lastInCell)
{
    const QTextBlockFormat bf = block.blockFormat();
    out += paragraphWords(bf, inTable);
    // Runs carry their own formats; an empty paragraph keeps its height
    // through the paragraph's character format.
    out +=
        block.length() > 1 ? QByteArray("\\plain ") : "\\plain" + charWords(block.charFormat(), &doc) + " ";
    // A list item starts with its bullet or number, indented.
    if (QTextList* list = block.textList()) {
        // itemNumber counts from 0, so the third item reads "3.". The marker is written as
        // ordinary text with a tab; every style other than the three bullet shapes gets a decimal
        // number.
        const int index = list->itemNumber(block);
        const QString marker = list->format().style() == QTextListFormat::ListDisc ||
                                       list->format().style() == QTextListFormat::ListCircle ||
                                       list->format().style() == QTextListFormat::ListSquare
                                   ? QString(QChar(0x2022))
                                   : QString::number(index + 1) + QLatin1Char('.');
        out += "{" + escapeText(marker) + "\\tab}";
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat cf = fragment.charFormat();
        if (cf.isImageFormat()) {
            const QTextImageFormat imf = cf.toImageFormat();
            const QImage image = ImageOf(doc.resource(QTextDocument::ImageResource, QUrl(imf.name())));
            // Each side falls back on its own to the pixel size of the image when the format gives
            // none.
            const QSizeF shown(imf.width() > 0 ? imf.width() : image.width(),
                               imf.height() > 0 ? imf.height() : image.height());
            // One picture per object character of the fragment.
            for (const QChar c : fragment.text())
                if (c == QChar::ObjectReplacementCharacter)
                    out += pictureGroup(image, shown);
            continue;
        }
        // The braces confine the run's formatting, and \plain clears whatever the paragraph set
        // before, so no run depends on the one ahead of it.
        const QByteArray run = "{\\plain" + charWords(cf, &doc) + " " + escapeText(fragment.text()) + "}";
        // The address is escaped twice, first as a quoted field argument and then as RTF text. The
        // linked run stands in the result group, which a reader shows as the field's visible text.
        if (cf.isAnchor() && !cf.anchorHref().isEmpty())
            out += "{\\field{\\*\\fldinst HYPERLINK \"" + escapeText(FieldText(cf.anchorHref())) +
                   "\"}{\\fldrslt " + run + "}}";
        else
            out += run;
    }
    // \cell ends the paragraph as well as the cell; a \par before it would leave an empty
    // paragraph at the bottom of the cell.
    out += lastInCell ? "\\cell " : "\\par\r\n";
    // The break follows the finished paragraph and is written only outside tables.
    if (!inTable && (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter))
        out += "\\page\r\n";
}

// Column widths are reduced to shares in per cent and then scaled so that the last edge falls on
// kDefaultTableWidth. Only their ratio counts: fixed columns of 200 and 100 px give the edges 6425
// and 9638.
void RtfWriter::writeTable(QByteArray& out, const QTextDocument& doc, QTextTable* table)
{
    const QTextTableFormat tf = table->format();
    const int columns = table->columns();
    std::vector<int> edges(columns);
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    double total = 0;
    std::vector<double> shares(columns, 1.0);
    for (int c = 0; c < columns; ++c) {
        // A fixed width is turned into per cent of the default width so that it can be added to
        // percentage columns: 200 px are 3000 twips, about 31.1. Columns without a constraint get
        // an even share.
        if (c < widths.size() && widths[c].type() == QTextLength::PercentageLength)
            shares[c] = widths[c].rawValue();
        else if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
            shares[c] = widths[c].rawValue() * kTwipsPerPx * 100.0 / kDefaultTableWidth;
        else
            shares[c] = 100.0 / columns;
        total += shares[c];
    }
    double edge = 0;
    for (int c = 0; c < columns; ++c) {
        // Rounding the running sum, not each width, keeps errors from adding up: three equal
        // columns end at 3213, 6425 and 9638. The test on total avoids a division by zero when all
        // shares are 0.
        edge += shares[c] / (total > 0 ? total : 1) * kDefaultTableWidth;
        edges[c] = static_cast<int>(std::lround(edge));
    }
    const bool borders = tf.border() > 0;
    for (int r = 0; r < table->rows(); ++r) {
        // \trowd clears the previous row's definition, so the cell borders and edges are repeated
        // for every row.
        out += "\\trowd\\trgaph108";
        for (int c = 0; c < columns; ++c) {
            // Border words apply to the cell whose \cellx comes next, so they have to precede it.
            // The format's border width only switches them on; the line itself has a fixed width.
            if (borders)
                out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                       "\\clbrdrr\\brdrs\\brdrw10";
            out += "\\cellx" + number(edges[c]);
        }
        out += "\r\n";
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // For a merged cell, cellAt returns the same cell at every position it covers. Its
            // content is written at the top left position only, and the others get an empty cell,
            // because a row needs as many \cell as it has \cellx.
            if (!cell.isValid() || cell.row() != r || cell.column() != c) {
                out += "\\pard\\intbl\\cell ";
                continue;
            }
            std::vector<QTextBlock> blocks;
            // The blocks are collected first because the last one has to be known: it ends with
            // \cell, the ones before it with \par.
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    blocks.push_back(it.currentBlock());
            if (blocks.empty()) {
                out += "\\pard\\intbl\\cell ";
                continue;
            }
            for (size_t b = 0; b < blocks.size(); ++b)
                writeBlock(out, doc, blocks[b], true, b + 1 == blocks.size());
        }
        out += "\\row\r\n";
    }
}

// Each iterator position is either a child frame or a block, and following them keeps document
// order. Tables are frames too, so the cast has to be tried before the plain recursion.
void RtfWriter::writeFrame(QByteArray& out, const QTextDocument& doc, QTextFrame* frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                writeTable(out, doc, table);
            else
                writeFrame(out, doc, child);
        } else if (it.currentBlock().isValid()) {
            writeBlock(out, doc, it.currentBlock(), false, false);
        }
    }
}

// Appends, so several documents written in turn follow one another in the body; writeHeader and
// writeFooter replace their content instead.
void RtfWriter::writeDocument(const QTextDocument& document)
{
    writeFrame(m_body, document, document.rootFrame());
}

void RtfWriter::writeHeader(const QTextDocument& header)
{
    // A second call replaces the first header, though fonts and colours it added stay in the
    // tables.
    m_header.clear();
    writeFrame(m_header, header, header.rootFrame());
}

void RtfWriter::writeFooter(const QTextDocument& footer)
{
    m_footer.clear();
    writeFrame(m_footer, footer, footer.rootFrame());
}

// Opens no group; the paragraph lasts until endParagraph. The space after \plain ends the control
// word, so that what is appended next is not read as part of it.
void RtfWriter::beginParagraph(const QTextBlockFormat& format)
{
    m_body += paragraphWords(format, false) + "\\plain ";
}

// There is no document to supply defaults, so a format without a font and size is written as
// Arial, 12 points.
void RtfWriter::writeText(const QString& text, const QTextCharFormat& format)
{
    m_body += "{\\plain" + charWords(format, nullptr) + " " + escapeText(text) + "}";
}

void RtfWriter::writePicture(const QImage& image, const QSizeF& shownSizePx)
{
    m_body += pictureGroup(image, shownSizePx);
}

void RtfWriter::endParagraph() { m_body += "\\par\r\n"; }

// The sizes go out as given, without the pixel conversion of pictureGroup. The number after \bin
// tells the reader how many raw bytes to take unparsed, which is why the metafile may contain
// braces and backslashes.
void RtfWriter::writeMetafilePicture(const QByteArray& wmf, QSize picSize, QSize goalTwips)
{
    m_body += "{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw" +
              number(picSize.width()) + "\\pich" + number(picSize.height()) + "\\picwgoal" +
              number(goalTwips.width()) + "\\pichgoal" + number(goalTwips.height()) + "\\wmetafile8 \\bin" +
              number(wmf.size()) + wmf + "}";
}

// Braces in rtf must balance, and its font and colour numbers should come from fontIndex and
// colorIndex, since toRtf lists only what those tables hold.
void RtfWriter::writeControl(const QByteArray& rtf) { m_body += rtf; }

// Changes nothing in the writer, so more content may be added afterwards and the file built again.
QByteArray RtfWriter::toRtf() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\uc1\r\n{\\fonttbl";
    // \deff0 names font 0 as the default, so the table needs at least one entry even when no text
    // was written.
    const QStringList fonts = m_fonts.isEmpty() ? QStringList{QStringLiteral("Arial")} : m_fonts;
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + number(i) + FamilyWord(fonts[i]) + "\\fcharset" + number(FontCharset(fonts[i])) +
               " " + escapeText(fonts[i]) + ";}";
    out += "}\r\n{\\colortbl";
    // An entry's place in the list is its index, so the order of m_colours must be kept exactly.
    for (const QColor& c : m_colours)
        out += "\\red" + number(c.red()) + "\\green" + number(c.green()) + "\\blue" + number(c.blue()) + ";";
    out += "}\r\n";
    // The header and footer groups have to stand before the body text to apply from the first page
    // on; empty ones are left out.
    if (!m_header.isEmpty())
        out += "{\\header " + m_header + "}\r\n";
    if (!m_footer.isEmpty())
        out += "{\\footer " + m_footer + "}\r\n";
    out += m_body;
    out += "\r\n}";
    return out;
}

QByteArray DocumentToRtf(const QTextDocument& document)
{
    RtfWriter writer;
    writer.writeDocument(document);
    return writer.toRtf();
}
