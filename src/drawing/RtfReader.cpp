/*
 * Turns RTF bytes into Qt documents or plain text in two stages. Parser walks the bytes once and
 * collects paragraphs, table rows and pictures in a Story for the body and, when wanted, for
 * header and footer; DocumentBuilder or PlainTextOf then replays the finished Story. Formats and
 * the current destination live in a State that an opening brace saves and a closing brace
 * restores, while fonts, colours, open fields and the picture being read belong to the parser
 * itself. Text that is nested too deeply or is no RTF raises KestruneError before a target
 * document is changed.
 */
#include "drawing/RtfReader.h"

#include "drawing/Metafile.h"
#include "platform/KestruneError.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUrl>

#include <map>
#include <optional>
#include <vector>

namespace {

// Each open brace keeps a whole State on the stack; one group more than this ends the reading with
// an error.
constexpr int kMaxDepth = 512;
// Counted in decoded bytes; the hexadecimal form may therefore be twice as long.
constexpr qsizetype kMaxPictureBytes = 32 * 1024 * 1024;
// An inch has 1440 twips and is taken as 96 pixels, so 720 twips are 48 pixels.
constexpr double kTwipsPerPx = 15.0;

// What a text declares costs nothing by itself: reading grows with the
// text's length. A picture is shown at most this many pixels wide or high
// (about 53 cm at 96 pixels per inch, beyond any page), its shape kept.
constexpr double kMaxShownPx = 2000.0;
// A PNG or JPEG is decoded only when it holds no more pixels than 1024 per
// byte of its data (any picture up to 512 x 512 pixels decodes) and no more
// than 4096 x 4096: a few hundred bytes that would unpack to millions of
// pixels are shown as the placeholder.
constexpr qint64 kPixelsPerByte = 1024;
constexpr qint64 kFreePixels = 512 * 512;
constexpr qint64 kMaxPicturePixels = 4096 * 4096;
// RTF's own bounds: 63 columns to a row and 22 inches of indent or spacing.
constexpr int kMaxDeclaredColumns = 63;
constexpr int kMaxSpacingTwips = 31680;

// ---------------------------------------------------------------------------
// What the file holds, before it becomes a document

struct Run {
    QString text;
    QTextCharFormat format;
    bool isPicture = false;
    QByteArray pictureData; // PNG or JPEG bytes; empty for a kind we cannot show
    QImage pictureImage;    // the picture of a metafile, already decoded
    QSizeF shownPx;         // the picture's shown size
};

// charFormat is the character format in force at the paragraph mark. The builder gives it to the
// block itself, so an empty paragraph has a font too.
struct Para {
    QTextBlockFormat format;
    QTextCharFormat charFormat;
    std::vector<Run> runs;
};

// columns is at least the number of cells; it is larger when the row declared cells that never
// came.
struct Row {
    int columns = 0;
    std::vector<std::vector<Para>> cells;
};

// One entry of a story in reading order; Story fills either para or row and leaves the other
// empty.
struct Item {
    std::optional<Para> para;
    std::optional<Row> row;
};

// Content moves up in steps: runs gather in current, a finished paragraph goes to cell or items, a
// finished cell to row, and a finished row to items. The consumers read items alone, so finish has
// to run before a story is used.
struct Story {
    std::vector<Item> items;
    Para current;
    bool currentUsed = false;           // the paragraph being read holds something
    std::vector<Para> cell;             // paragraphs of the table cell being read
    std::vector<std::vector<Para>> row; // finished cells of the row being read
    int rowColumns = 0;                 // cells defined for the row ("\cellx")
    bool pageBreakPending = false;

    void addRun(Run run)
    {
        currentUsed = true;
        // The parser delivers text in small pieces, down to single escaped bytes. Neighbours of
        // equal format are joined into one run; a picture in between keeps them apart.
        if (!run.isPicture && !current.runs.empty() && !current.runs.back().isPicture &&
            current.runs.back().format == run.format) {
            current.runs.back().text += run.text;
            return;
        }
        current.runs.push_back(std::move(run));
    }
    void endParagraph(const QTextBlockFormat& format, const QTextCharFormat& charFormat, bool inTable)
    {
        // The formats come in at the end because RTF lets the properties in force at the paragraph
        // mark decide for the whole paragraph.
        Para p = std::move(current);
        p.format = format;
        p.charFormat = charFormat;
        // A page break waits here until the next paragraph is finished and becomes part of that
        // paragraph's format.
        if (pageBreakPending) {
            p.format.setPageBreakPolicy(p.format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
            pageBreakPending = false;
        }
        current = Para();
        currentUsed = false;
        if (inTable)
            cell.push_back(std::move(p));
        else
            items.push_back(Item{std::move(p), std::nullopt});
    }
    void endCell(const QTextBlockFormat& format, const QTextCharFormat& charFormat)
    {
        // Cell text counts as table text whether or not the paragraph was marked as such, and an
        // empty cell still gets one empty paragraph.
        endParagraph(format, charFormat, true);
        row.push_back(std::move(cell));
        cell.clear();
    }
    void endRow()
    {
        if (currentUsed || !cell.empty()) {
            row.push_back(std::move(cell));
            cell.clear();
            current = Para();
            currentUsed = false;
        }
        if (row.empty())
            return;
        Row r;
        // Three declared cells with two filled give 3 columns; no declared cells with two filled
        // give 2.
        r.columns = std::max<int>(rowColumns, static_cast<int>(row.size()));
        r.cells = std::move(row);
        row.clear();
        items.push_back(Item{std::nullopt, std::move(r)});
    }
    // At the end of the text: a paragraph without its end mark still counts.
    void finish(const QTextBlockFormat& format, const QTextCharFormat& charFormat)
    {
        if (!row.empty() || !cell.empty())
            endRow();
        if (currentUsed)
            endParagraph(format, charFormat, false);
    }
};

// ---------------------------------------------------------------------------
// The parser

enum class Dest { Normal, Skip, FontTable, ColorTable, Picture, FieldInstruction };

// The instruction is gathered as text; href is worked out when the instruction's group closes, so
// that the result group after it can use it.
struct Field {
    QString instruction;
    QString href;
};

// The first argument of a field instruction: a quoted text (in which \"
// stands for a quotation mark and \\ for a backslash) or the first word.
QString FieldArgument(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('"')))
        return t.section(QLatin1Char(' '), 0, 0);
    QString out;
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('\\') && i + 1 < t.size() &&
            (t[i + 1] == QLatin1Char('"') || t[i + 1] == QLatin1Char('\\'))) {
            out += t[++i];
            continue;
        }
        // Without a closing quotation mark the argument runs to the end of the text.
        if (c == QLatin1Char('"'))
            break;
        out += c;
    }
    return out;
}

// The raw material of one picture; nothing is decoded or measured until its group closes. A size
// of 0 means not given, and the scales are per cent.
struct Picture {
    QByteArray hex;
    QByteArray binary;
    bool png = false;
    bool jpeg = false;
    bool wmf = false;
    int picw = 0, pich = 0, goalw = 0, goalh = 0;
    int scalex = 100, scaley = 100;
};

// What a group inherits from the one around it. The owns flags are the exception: they are cleared
// at the opening brace, so that just the group that read the word does the closing work.
struct State {
    Dest dest = Dest::Normal;
    Story* story = nullptr;
    QTextCharFormat cf;
    QTextBlockFormat pf;
    bool inTable = false;
    int uc = 1;
    int field = -1;         // index into fields of the field this group belongs to
    bool ownsField = false; // this group opened the field
    bool ownsPicture = false;
    bool ownsStory = false;   // header or footer group: its last paragraph ends with it
    bool starPending = false; // "\*" seen: an unknown destination word is skipped
    bool groupStart = true;   // no word or text yet in this group
};

// Reads one text in one call of parse(). The bytes and the stories belong to the caller and must
// outlive the parser; a null header or footer means that this part is skipped.
class Parser {
public:
    Parser(const QByteArray& data, Story* body, Story* header, Story* footer)
        : m_data(data), m_header(header), m_footer(footer)
    {
        m_state.story = body;
        // No font table has been read at this point, so the starting format is Arial at 12 points.
        m_state.cf = plainFormat();
    }

    void parse()
    {
        qsizetype i = 0;
        const qsizetype n = m_data.size();
        while (i < n) {
            const char c = m_data[i];
            if (c == '{') {
                if (m_stack.size() >= kMaxDepth)
                    throw KestruneError(QStringLiteral("RTF nested too deeply"));
                m_stack.push_back(m_state);
                m_skip = 0; // the characters skipped after "\u" belong to its group
                m_state.ownsField = m_state.ownsPicture = m_state.ownsStory = false;
                m_state.starPending = false;
                m_state.groupStart = true;
                ++i;
            } else if (c == '}') {
                m_skip = 0;
                popGroup();
                ++i;
                // The brace that closes the outermost group ends the document; bytes after it are
                // ignored.
                if (m_stack.empty() && m_started)
                    break;
            } else if (c == '\\') {
                i = controlAt(i);
            } else if (c == '\r' || c == '\n') {
                // Line breaks in the source are layout of the file, not text.
                ++i;
            } else {
                // A run of text up to the next special character.
                qsizetype j = i;
                while (j < n && m_data[j] != '{' && m_data[j] != '}' && m_data[j] != '\\' &&
                       m_data[j] != '\r' && m_data[j] != '\n')
                    ++j;
                textBytes(m_data.mid(i, j - i));
                i = j;
            }
        }
        // Groups left open at the end are closed as if their braces were there, so that a picture,
        // a font name or a header still gets finished.
        while (!m_stack.empty())
            popGroup();
        m_state.story->finish(m_state.pf, m_state.cf);
    }

private:
    // The default font is looked up at each call, because its number may be read before the font
    // table that names it.
    QTextCharFormat plainFormat() const
    {
        QTextCharFormat f;
        f.setFontFamilies({fontName(m_defaultFont)});
        f.setFontPointSize(12);
        return f;
    }

    QString fontName(int n) const
    {
        const auto it = m_fonts.find(n);
        return it != m_fonts.end() && !it->second.isEmpty() ? it->second : QStringLiteral("Arial");
    }

    // Closes a group in three steps: what its text means (a link, a font name) is stored, the
    // outer state comes back, and then the picture, story or field the group owns is finished.
    void popGroup()
    {
        if (m_stack.empty())
            return;
        State closing = m_state;
        // The word HYPERLINK has nine letters, and the argument follows: HYPERLINK "a b" gives a
        // b. A group nested in the instruction comes through here as well, with the text so far;
        // the outer one then sets the link again from the whole.
        if (closing.dest == Dest::FieldInstruction && closing.field >= 0) {
            Field& f = m_fields[closing.field];
            const QString inst = f.instruction.trimmed();
            if (inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
                f.href = FieldArgument(inst.mid(9));
            }
        }
        // Catches the last name of a font table that has no semicolon after it.
        if (closing.dest == Dest::FontTable && m_fontNumber >= 0 && !m_fontText.trimmed().isEmpty()) {
            storeFontName();
        }
        m_state = m_stack.back();
        m_stack.pop_back();
        // Must follow the restoring of the state: the picture takes the character format of the
        // text around its group.
        if (closing.ownsPicture)
            finishPicture(m_state.story ? m_state.story : closing.story, closing);
        // The story is ended with the closing group's own formats, which the restored state no
        // longer has.
        if (closing.ownsStory && closing.story)
            closing.story->finish(closing.pf, closing.cf);
        if (closing.ownsField && !m_fields.empty())
            m_fields.pop_back();
    }

    void storeFontName()
    {
        QString name = m_fontText.trimmed();
        // The semicolon ends an entry and is not part of the name. Setting the number back to -1
        // keeps later text from being stored before the next "\f" names a font.
        if (name.endsWith(QLatin1Char(';')))
            name.chop(1);
        m_fonts[m_fontNumber] = name.trimmed();
        m_fontText.clear();
        m_fontNumber = -1;
    }

    // Reads the control word or symbol at i and returns the position after it.
    qsizetype controlAt(qsizetype i)
    {
        const qsizetype n = m_data.size();
        ++i; // the backslash
        if (i >= n)
            return i;
        const char c = m_data[i];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++i;
            controlSymbol(c, i);
            // For "\'hh" the symbol takes two more characters; m_afterSymbol carries the position
            // after them and is reset as it is read.
            return m_afterSymbol >= 0 ? std::exchange(m_afterSymbol, -1) : i;
        }
        qsizetype j = i;
        // A word is cut at 32 letters, and what follows is read as text.
        while (j < n && j - i < 32 && std::isalpha(static_cast<unsigned char>(m_data[j])))
            ++j;
        const QByteArray word = m_data.mid(i, j - i);
        bool hasParam = false;
        int param = 0;
        qsizetype k = j;
        if (k < n && (m_data[k] == '-' || std::isdigit(static_cast<unsigned char>(m_data[k])))) {
            const bool negative = m_data[k] == '-';
            if (negative)
                ++k;
            qsizetype d = k;
            long long value = 0;
            // Ten digits fit a long long without overflow; the value is then limited to the range
            // of int.
            while (d < n && d - k < 10 && std::isdigit(static_cast<unsigned char>(m_data[d]))) {
                value = value * 10 + (m_data[d] - '0');
                ++d;
            }
            if (d > k) {
                hasParam = true;
                value = std::min<long long>(value, std::numeric_limits<int>::max());
                param = static_cast<int>(negative ? -value : value);
                k = d;
            } else {
                // A minus sign without digits is no parameter: in "\b-x" the word is b and "-x" is
                // text.
                k = j;
            }
        }
        // One space after a word only ends it; a second one is text.
        if (k < n && m_data[k] == ' ')
            ++k;
        // Binary data may contain braces and backslashes, so it is jumped over by its count before
        // anything can interpret it. The count is cut to the bytes left, and data beyond the
        // picture limit is skipped without being kept.
        if (word == "bin" && hasParam) {
            const qsizetype count = std::max(0, param);
            const qsizetype available = std::min<qsizetype>(count, n - k);
            if (m_state.dest == Dest::Picture && m_picture &&
                m_picture->binary.size() + available <= kMaxPictureBytes)
                m_picture->binary += m_data.mid(k, available);
            return k + available;
        }
        controlWord(word, hasParam, param);
        return k;
    }

    void controlSymbol(char c, qsizetype after)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}': text(QString(QLatin1Char(c))); break;
        // The symbols stand for a no-break space, a soft hyphen and a non-breaking hyphen.
        case '~': text(QString(QChar(0x00A0))); break;
        case '-': text(QString(QChar(0x00AD))); break;
        case '_': text(QString(QChar(0x2011))); break;
        // Only noted here; the control word that follows decides whether its group is skipped.
        case '*': m_state.starPending = true; break;
        case '\'': {
            if (after + 1 < m_data.size()) {
                bool ok = false;
                const int byte = m_data.mid(after, 2).toInt(&ok, 16);
                // The two characters are used up even when they are no hexadecimal digits; no text
                // comes out then.
                m_afterSymbol = after + 2;
                if (ok)
                    codePageByte(static_cast<unsigned char>(byte));
            }
            break;
        }
        case '\r':
        // A backslash before a line break ends the paragraph. Of a CR LF pair this takes the CR,
        // and parse() passes over the LF.
        case '\n': controlWord("par", false, 0); break;
        case '\t': text(QStringLiteral("\t")); break;
        default: break;
        }
    }

    void codePageByte(unsigned char b)
    {
        if (m_state.dest == Dest::Normal && m_skip > 0) {
            --m_skip;
            return;
        }
        QString s;
        // The decoder keeps its state between calls, so a double-byte character may arrive as two
        // escapes. A call that yields no character yet gives an empty text, which rawText ignores.
        if (m_decoder && m_decoder->isValid()) {
            const char byte = static_cast<char>(b);
            s = m_decoder->decode(QByteArrayView(&byte, 1));
        } else {
            s = QString(QChar(Cp1252ToUnicode(b)));
        }
        rawText(s);
    }

    void textBytes(const QByteArray& bytes)
    {
        QByteArray kept;
        for (const char ch : bytes) {
            // Substitutes are counted in bytes and only in document text; names, instructions and
            // picture data are left whole.
            if (m_skip > 0 && m_state.dest == Dest::Normal) {
                --m_skip;
                continue;
            }
            kept += ch;
        }
        // Raw 8-bit text is in the file's code page, like "\'hh" bytes.
        QString s;
        if (m_decoder && m_decoder->isValid()) {
            s = m_decoder->decode(kept);
        } else {
            for (const char ch : kept) {
                const auto b = static_cast<unsigned char>(ch);
                s += b < 0x80 ? QChar(QLatin1Char(static_cast<char>(b))) : QChar(Cp1252ToUnicode(b));
            }
        }
        rawText(s);
    }

    // For characters that a control word or symbol stands for. They end a pending skip, unlike the
    // bytes of plain text.
    void text(const QString& s)
    {
        m_skip = 0;
        rawText(s);
    }

    // All text arrives here, whatever its source, and the group's destination decides what it
    // becomes.
    void rawText(const QString& s)
    {
        if (s.isEmpty())
            return;
        m_state.groupStart = false;
        switch (m_state.dest) {
        case Dest::Normal: {
            if (!m_state.story)
                return;
            Run run;
            run.text = s;
            run.format = m_state.cf;
            m_state.story->addRun(std::move(run));
            break;
        }
        case Dest::FontTable:
            // A name may come in several pieces, so it is gathered until a semicolon shows that it
            // is complete.
            m_fontText += s;
            if (m_fontText.contains(QLatin1Char(';')) && m_fontNumber >= 0)
                storeFontName();
            break;
        case Dest::ColorTable:
            for (const QChar c : s)
                if (c == QLatin1Char(';')) {
                    // A semicolon ends a colour, also one without components, which is stored as
                    // an invalid QColor and means the default. In ";\red255;" index 0 is the
                    // default and index 1 is red.
                    m_colours.push_back(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
                    m_red = m_green = m_blue = 0;
                    m_colourSet = false;
                }
            break;
        case Dest::Picture:
            // A piece that would pass the limit is dropped; two digits make one byte.
            if (m_picture && m_picture->hex.size() + s.size() <= 2 * kMaxPictureBytes)
                m_picture->hex += s.toLatin1();
            break;
        case Dest::FieldInstruction:
            if (m_state.field >= 0)
                m_fields[m_state.field].instruction += s;
            break;
        case Dest::Skip: break;
        }
    }

    QColor colour(int index) const
    {
        // An index outside the table gives the invalid colour, which the callers treat as no
        // colour.
        return index >= 0 && static_cast<size_t>(index) < m_colours.size() ? m_colours[index] : QColor();
    }

    void destination(Dest dest) { m_state.dest = dest; }

    // The tests run in a fixed order: skipped groups first, then the required opening word, then
    // words that set a destination, and at last the words that have a meaning inside the current
    // destination.
    void controlWord(const QByteArray& w, bool hasParam, int p)
    {
        // The mark applies to the next control word alone, so it is taken and cleared in one step.
        const bool star = std::exchange(m_state.starPending, false);
        m_state.groupStart = false;
        // Nothing in a skipped group is interpreted; the state restored at its closing brace ends
        // the skipping.
        if (m_state.dest == Dest::Skip)
            return;
        if (!m_started) {
            // A text such as "{\rtfx" passes LooksLikeRtf, which compares five characters, but is
            // refused here, where the whole word counts.
            if (w != "rtf")
                throw KestruneError(QStringLiteral("Not an RTF document"));
            m_started = true;
            return;
        }
        // Destinations.
        if (w == "fonttbl") {
            destination(Dest::FontTable);
            return;
        }
        if (w == "colortbl") {
            destination(Dest::ColorTable);
            return;
        }
        if (w == "pict") {
            // Skipping the inner picture keeps its data from mixing with that of the outer one.
            if (m_picture) { // a picture inside a picture
                destination(Dest::Skip);
                return;
            }
            destination(Dest::Picture);
            m_picture.emplace();
            m_state.ownsPicture = true;
            return;
        }
        if (w == "field") {
            m_fields.push_back(Field());
            // Open fields form a stack, so the new field is the last one; groups inside it inherit
            // the index.
            m_state.field = static_cast<int>(m_fields.size()) - 1;
            m_state.ownsField = true;
            return;
        }
        if (w == "fldinst") {
            destination(Dest::FieldInstruction);
            return;
        }
        if (w == "fldrslt") {
            // The instruction group has closed by now, so the link is known. It is set in this
            // group's format and therefore ends with the result.
            if (m_state.field >= 0 && !m_fields[m_state.field].href.isEmpty()) {
                m_state.cf.setAnchor(true);
                m_state.cf.setAnchorHref(m_fields[m_state.field].href);
            }
            return;
        }
        if (w == "header" || w == "headerl" || w == "headerr" || w == "headerf" || w == "footer" ||
            w == "footerl" || w == "footerr" || w == "footerf") {
            // The variants for left, right and first pages share one story and follow each other
            // there in reading order.
            Story* story = w.startsWith("header") ? m_header : m_footer;
            if (!story) {
                destination(Dest::Skip);
                return;
            }
            m_state.story = story;
            m_state.ownsStory = true;
            // The header starts with paragraph settings of its own; those of the body return with
            // the closing brace.
            m_state.pf = QTextBlockFormat();
            m_state.inTable = false;
            return;
        }
        // Groups whose content is read as part of the text around them, such as the written-out
        // number of a list entry.
        if (w == "shppict" || w == "result" || w == "pntext" || w == "listtext")
            return;
        // This has to come after the words handled above: field instructions usually carry "\*"
        // and would otherwise be skipped with the unknown destinations.
        if (star || w == "stylesheet" || w == "info" || w == "nonshppict" || w == "object" ||
            w == "footnote" || w == "listtable" || w == "listoverridetable" || w == "revtbl" ||
            w == "rsidtbl" || w == "xe" || w == "tc" || w == "pn" || w == "generator" || w == "filetbl" ||
            w == "themedata" || w == "colorschememapping" || w == "latentstyles" || w == "datastore" ||
            w == "xmlnstbl" || w == "annotation" || w == "atnid" || w == "atnauthor") {
            destination(Dest::Skip);
            return;
        }

        switch (m_state.dest) {
        case Dest::FontTable:
            if (w == "f" && hasParam) {
                // A new font number also closes the entry before it if that one had no semicolon.
                if (m_fontNumber >= 0 && !m_fontText.trimmed().isEmpty())
                    storeFontName();
                m_fontNumber = p;
                m_fontText.clear();
            }
            return;
        case Dest::ColorTable:
            // m_colourSet tells a colour that was given as black, with all components 0, from an
            // entry without components.
            if (w == "red")
                m_red = std::clamp(p, 0, 255), m_colourSet = true;
            else if (w == "green")
                m_green = std::clamp(p, 0, 255), m_colourSet = true;
            else if (w == "blue")
                m_blue = std::clamp(p, 0, 255), m_colourSet = true;
            return;
        case Dest::Picture:
            if (!m_picture)
                return;
            if (w == "pngblip")
                m_picture->png = true;
            else if (w == "jpegblip")
                m_picture->jpeg = true;
            else if (w == "wmetafile")
                m_picture->wmf = true;
            else if (w == "picw")
                m_picture->picw = p;
            else if (w == "pich")
                m_picture->pich = p;
            else if (w == "picwgoal")
                m_picture->goalw = p;
            else if (w == "pichgoal")
                m_picture->goalh = p;
            else if (w == "picscalex")
                m_picture->scalex = p;
            else if (w == "picscaley")
                m_picture->scaley = p;
            return;
        case Dest::FieldInstruction:
        case Dest::Skip: return;
        case Dest::Normal: break;
        }
        normalWord(w, hasParam, p);
    }

    void normalWord(const QByteArray& w, bool hasParam, int p)
    {
        // References into the current state, so a change made here ends with the group.
        QTextCharFormat& cf = m_state.cf;
        QTextBlockFormat& pf = m_state.pf;
        Story* story = m_state.story;
        // A switch word is on without a parameter or with one other than 0: "\b" and "\b1" turn
        // bold on, "\b0" turns it off.
        const bool on = !hasParam || p != 0;
        // Limited first, then turned into pixels: 720 gives 48, and 40000 is cut to 31680 and
        // gives 2112.
        const double spacing = std::clamp(p, -kMaxSpacingTwips, kMaxSpacingTwips) / kTwipsPerPx;
        if (w == "ansicpg" && hasParam) {
            // Code page 1252 needs no decoder, since it is what the text functions fall back to. A
            // page the decoder does not know ends in the same fallback.
            if (p != 1252) {
                m_decoder.emplace(QByteArray("windows-" + QByteArray::number(p)).constData());
                if (!m_decoder->isValid())
                    m_decoder.reset();
            }
        } else if (w == "deff" && hasParam) {
            m_defaultFont = p;
        } else if (w == "uc" && hasParam) {
            m_state.uc = std::max(0, p);
        } else if (w == "u" && hasParam) {
            // The parameter is a signed 16-bit number: -3913 becomes 61623. A character beyond 16
            // bits comes as two such words, whose halves meet again in the joined run.
            const char16_t c = static_cast<char16_t>(p < 0 ? p + 65536 : p);
            text(QString(QChar(c)));
            // Must come after text(), which sets the count to 0.
            m_skip = m_state.uc;
        } else if (w == "par") {
            if (story)
                story->endParagraph(pf, cf, m_state.inTable);
        } else if (w == "cell") {
            if (story)
                story->endCell(pf, cf);
        } else if (w == "row") {
            if (story)
                story->endRow();
        } else if (w == "trowd") {
            // A row definition starts its count of cells anew; each "\cellx" then adds one, up to
            // the limit.
            if (story)
                story->rowColumns = 0;
        } else if (w == "cellx") {
            if (story && story->rowColumns < kMaxDeclaredColumns)
                ++story->rowColumns;
        } else if (w == "intbl") {
            m_state.inTable = true;
        } else if (w == "pard") {
            pf = QTextBlockFormat();
            m_state.inTable = false;
        } else if (w == "plain") {
            // A link belongs to its field, not to the character formats.
            const bool anchor = cf.isAnchor();
            const QString href = cf.anchorHref();
            cf = plainFormat();
            if (anchor) {
                cf.setAnchor(true);
                cf.setAnchorHref(href);
            }
        } else if (w == "page") {
            if (story) {
                // A page break inside a paragraph ends it there; the break itself goes to the
                // paragraph that comes next.
                if (story->currentUsed)
                    story->endParagraph(pf, cf, m_state.inTable);
                story->pageBreakPending = true;
            }
        } else if (w == "pagebb") {
            pf.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        } else if (w == "line") {
            // The line separator breaks the line within the block; PlainTextOf turns it into a
            // newline.
            text(QString(QChar(0x2028)));
        } else if (w == "tab") {
            text(QStringLiteral("\t"));
        } else if (w == "emdash") {
            text(QString(QChar(0x2014)));
        } else if (w == "endash") {
            text(QString(QChar(0x2013)));
        } else if (w == "lquote") {
            text(QString(QChar(0x2018)));
        } else if (w == "rquote") {
            text(QString(QChar(0x2019)));
        } else if (w == "ldblquote") {
            text(QString(QChar(0x201C)));
        } else if (w == "rdblquote") {
            text(QString(QChar(0x201D)));
        } else if (w == "bullet") {
            text(QString(QChar(0x2022)));
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            text(QStringLiteral(" "));
        } else if (w == "ql") {
            pf.setAlignment(Qt::AlignLeft);
        } else if (w == "qc") {
            pf.setAlignment(Qt::AlignHCenter);
        } else if (w == "qr") {
            pf.setAlignment(Qt::AlignRight);
        } else if (w == "qj") {
            pf.setAlignment(Qt::AlignJustify);
        } else if (w == "li") {
            pf.setLeftMargin(spacing);
        } else if (w == "ri") {
            pf.setRightMargin(spacing);
        } else if (w == "fi") {
            pf.setTextIndent(spacing);
        } else if (w == "sb") {
            pf.setTopMargin(spacing);
        } else if (w == "sa") {
            pf.setBottomMargin(spacing);
        } else if (w == "f" && hasParam) {
            // The name is looked up at once, so the font table has to come before the text that
            // uses it.
            cf.setFontFamilies({fontName(p)});
        } else if (w == "fs" && hasParam) {
            // The size is given in half points: 24 means 12 points. A value of 0 or less leaves
            // the size as it is.
            if (p > 0)
                cf.setFontPointSize(p / 2.0);
        } else if (w == "b") {
            cf.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (w == "i") {
            cf.setFontItalic(on);
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw") {
            cf.setFontUnderline(on);
        } else if (w == "ulnone") {
            cf.setFontUnderline(false);
        } else if (w == "strike" || w == "striked") {
            cf.setFontStrikeOut(on);
        } else if (w == "cf" && hasParam) {
            const QColor c = colour(p);
            if (c.isValid())
                cf.setForeground(c);
            else
                cf.clearForeground();
        } else if ((w == "cb" || w == "chcbpat" || w == "highlight") && hasParam) {
            const QColor c = colour(p);
            // Index 0 removes the background even when the table has a colour there, whereas the
            // text colour above uses such an entry.
            if (c.isValid() && p != 0)
                cf.setBackground(c);
            else
                cf.clearBackground();
        } else if (w == "super") {
            // Superscript and subscript are values of one property, so the later word wins and
            // switching either off returns to the normal position.
            cf.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        } else if (w == "sub") {
            cf.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        } else if (w == "nosupersub") {
            cf.setVerticalAlignment(QTextCharFormat::AlignNormal);
        }
    }

    void finishPicture(Story* story, const State& closing)
    {
        if (!m_picture)
            return;
        // Taken out and reset before the tests below, so that an early return does not leave a
        // picture open, which would make the next one count as nested.
        Picture pic = std::move(*m_picture);
        m_picture.reset();
        // The group may have turned into a skipped one through an unknown "\*" word of its own;
        // its picture is then dropped.
        if (!story || closing.dest != Dest::Picture)
            return;
        Run run;
        run.isPicture = true;
        run.format = m_state.cf;
        QByteArray bytes = pic.binary;
        // Binary data wins over hexadecimal text. From the latter only the digits are kept, as the
        // data is usually broken into lines.
        if (bytes.isEmpty()) {
            QByteArray hex;
            hex.reserve(pic.hex.size());
            for (const char c : pic.hex)
                if (std::isxdigit(static_cast<unsigned char>(c)))
                    hex += c;
            bytes = QByteArray::fromHex(hex);
        }
        // PNG and JPEG bytes are kept as they are and decoded when a document is built, so reading
        // plain text does not decode them. A metafile is decoded here.
        if (pic.png || pic.jpeg)
            run.pictureData = bytes;
        else if (pic.wmf)
            run.pictureImage = WmfToImage(bytes);
        // The wanted size is in twips; without one, the picture's own size is taken as pixels.
        double w = pic.goalw > 0 ? pic.goalw / kTwipsPerPx : pic.picw;
        double h = pic.goalh > 0 ? pic.goalh / kTwipsPerPx : pic.pich;
        // A wanted width of 1440 at 50 per cent gives 96 pixels, then 48. The lower bound of 1
        // also covers missing and negative sizes and keeps the divisions below from meeting a
        // zero.
        w = std::max(1.0, w * pic.scalex / 100.0);
        h = std::max(1.0, h * pic.scaley / 100.0);
        // One factor for both sides keeps the shape: 4000 by 1000 gives 0.5 and is shown as 2000
        // by 500.
        const double fit = std::min({1.0, kMaxShownPx / w, kMaxShownPx / h});
        run.shownPx = QSizeF(std::max(1.0, w * fit), std::max(1.0, h * fit));
        story->addRun(std::move(run));
    }

    const QByteArray& m_data;
    Story* m_header;
    Story* m_footer;
    State m_state;
    std::vector<State> m_stack;
    // The fields open at the moment, the innermost last; State.field points into it.
    std::vector<Field> m_fields;
    std::optional<Picture> m_picture;
    std::map<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontNumber = -1;
    QString m_fontText;
    std::vector<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
    int m_skip = 0;
    qsizetype m_afterSymbol = -1;
    bool m_started = false;
    std::optional<QStringDecoder> m_decoder;
};

// ---------------------------------------------------------------------------
// From the stories to documents

// The image of PNG or JPEG bytes; a null image when they do not decode or
// declare more pixels than their length can honestly hold.
QImage DecodePicture(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is read from the picture's header, so the limits are tested before pixels are
    // unpacked.
    const QSize size = reader.size();
    if (size.isEmpty())
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    // At 1000 bytes the limit is 1024000 pixels; at 100 bytes the free 262144 apply, being more
    // than 102400.
    if (pixels > kMaxPicturePixels || pixels > std::max(kFreePixels, kPixelsPerByte * bytes.size()))
        return {};
    return reader.read();
}

// What stands for a picture that cannot be shown: a small flat box, which
// the document stretches to the picture's shown size.
QImage PlaceholderImage()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    return image;
}

// Writes one Story into a document at m_cursor. While m_fresh is set, the cursor stands in an
// unused block that the next paragraph or table takes over instead of adding one.
class DocumentBuilder {
public:
    explicit DocumentBuilder(QTextDocument& doc) : m_doc(doc), m_cursor(&doc) {}

    void build(const Story& story)
    {
        // What the document held before is lost; the cursor is made anew for the emptied document.
        m_doc.clear();
        m_cursor = QTextCursor(&m_doc);
        m_fresh = true;
        // The table the last row went into. A paragraph sets it back to null, so rows on either
        // side of it form separate tables.
        QTextTable* table = nullptr;
        for (const Item& item : story.items) {
            if (item.para) {
                table = nullptr;
                paragraph(*item.para);
            } else if (item.row) {
                table = row(*item.row, table);
            }
        }
    }

private:
    void paragraph(const Para& p)
    {
        // An empty document already has one block; inserting another would leave an empty line at
        // the top.
        if (m_fresh) {
            m_cursor.setBlockFormat(p.format);
            m_cursor.setBlockCharFormat(p.charFormat);
            m_fresh = false;
        } else {
            m_cursor.insertBlock(p.format, p.charFormat);
        }
        runs(p.runs);
    }

    void runs(const std::vector<Run>& runs)
    {
        for (const Run& r : runs) {
            if (!r.isPicture) {
                m_cursor.insertText(r.text, r.format);
                continue;
            }
            QImage image = r.pictureImage.isNull() ? DecodePicture(r.pictureData) : r.pictureImage;
            if (image.isNull())
                image = PlaceholderImage();
            QTextImageFormat f;
            // Takes over the character format of the run, so that a picture inside a link stays a
            // link.
            f.merge(r.format);
            // The text holds only the name; the image itself is stored as a resource of the
            // document.
            f.setName(AddDocumentImage(m_doc, image));
            f.setWidth(r.shownPx.width());
            f.setHeight(r.shownPx.height());
            m_cursor.insertImage(f);
        }
    }

    QTextTable* row(const Row& r, QTextTable* table)
    {
        const int columns = std::max(1, r.columns);
        // A following row joins the table when its number of columns is the same; otherwise a new
        // table begins.
        if (table && table->columns() == columns) {
            table->appendRows(1);
        } else {
            if (!m_fresh)
                m_cursor.insertBlock();
            QTextTableFormat tf;
            tf.setBorder(1);
            tf.setCellPadding(2);
            tf.setCellSpacing(0);
            table = m_cursor.insertTable(1, columns, tf);
        }
        const int rowIndex = table->rows() - 1;
        // Columns that were declared but not filled keep their empty cells.
        for (int c = 0; c < columns && c < static_cast<int>(r.cells.size()); ++c) {
            QTextCursor cellCursor = table->cellAt(rowIndex, c).firstCursorPosition();
            bool first = true;
            for (const Para& p : r.cells[c]) {
                // A new cell already contains one block, which the first paragraph uses.
                if (first) {
                    cellCursor.setBlockFormat(p.format);
                    cellCursor.setBlockCharFormat(p.charFormat);
                    first = false;
                } else {
                    cellCursor.insertBlock(p.format, p.charFormat);
                }
                // runs() writes at m_cursor, so the cell's cursor takes its place for the call.
                // The second swap hands back the advanced position for the cell's next paragraph.
                std::swap(m_cursor, cellCursor);
                runs(p.runs);
                std::swap(m_cursor, cellCursor);
            }
        }
        // Text after the table goes into the block that follows it.
        m_cursor = table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_fresh = true;
        return table;
    }

    QTextDocument& m_doc;
    QTextCursor m_cursor;
    bool m_fresh = true; // the cursor's block is empty and not yet used
};

// A paragraph gives one line and a table row another, with tabs between its cells and spaces
// between the paragraphs of a cell. Pictures leave no trace, and declared cells without content
// add no tab.
QString PlainTextOf(const Story& story)
{
    QStringList lines;
    auto paraText = [](const Para& p) {
        QString s;
        for (const Run& r : p.runs)
            if (!r.isPicture)
                s += r.text;
        s.replace(QChar(0x2028), QLatin1Char('\n'));
        return s;
    };
    for (const Item& item : story.items) {
        if (item.para) {
            lines << paraText(*item.para);
        } else if (item.row) {
            QStringList cells;
            for (const auto& cell : item.row->cells) {
                QStringList texts;
                for (const Para& p : cell)
                    texts << paraText(p);
                cells << texts.join(QLatin1Char(' '));
            }
            lines << cells.join(QLatin1Char('\t'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

bool LooksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i])))
        ++i;
    // Empty or short input gives fewer than five bytes here and so compares unequal.
    return bytes.mid(i, 5) == "{\\rtf";
}

bool LooksLikeRtf(const QString& text) { return text.trimmed().startsWith(QLatin1String("{\\rtf")); }

void ReadRtf(const QByteArray& rtf, QTextDocument& body, QTextDocument* header, QTextDocument* footer)
{
    if (!LooksLikeRtf(rtf))
        throw KestruneError(QStringLiteral("Not an RTF document"));
    Story bodyStory, headerStory, footerStory;
    Parser parser(rtf, &bodyStory, header ? &headerStory : nullptr, footer ? &footerStory : nullptr);
    // Parsing is complete before the first document is cleared, so an error in the text leaves the
    // documents as they were.
    parser.parse();
    DocumentBuilder(body).build(bodyStory);
    if (header)
        DocumentBuilder(*header).build(headerStory);
    if (footer)
        DocumentBuilder(*footer).build(footerStory);
}

void InsertRtf(QTextCursor& cursor, const QByteArray& rtf)
{
    QTextDocument* target = cursor.document();
    QTextDocument source;
    // Text without a font of its own should be measured in the source as in the target.
    if (target)
        source.setDefaultFont(target->defaultFont());
    // Comes before the cursor is used: if the text cannot be read, the error leaves target and
    // selection unchanged.
    ReadRtf(rtf, source);
    // The pictures go with the text (the blocks include those of tables).
    if (target)
        for (QTextBlock b = source.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                // A fragment carries an image's name but not its pixels, so each image is
                // registered in the target under the same name.
                const QTextCharFormat f = it.fragment().charFormat();
                if (f.isImageFormat()) {
                    const QString name = f.toImageFormat().name();
                    target->addResource(QTextDocument::ImageResource, QUrl(name),
                                        source.resource(QTextDocument::ImageResource, QUrl(name)));
                }
            }
    // The selection goes also when the text is empty (inserting an empty
    // fragment leaves it in place).
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    cursor.insertFragment(QTextDocumentFragment(&source));
}

QString RtfPlainText(const QString& text)
{
    if (!LooksLikeRtf(text))
        return text;
    try {
        const QByteArray bytes = text.toUtf8();
        Story story;
        Parser parser(bytes, &story, nullptr, nullptr);
        // With no header or footer story given, the parser skips these parts and the result is the
        // body alone.
        parser.parse();
        return PlainTextOf(story);
    } catch (const KestruneError&) {
        // A text that begins like RTF but cannot be read is given back unchanged.
        return text;
    }
}

QString AddDocumentImage(QTextDocument& doc, const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Both accepted formats use four bytes per pixel, which the hashing of width * 4 bytes per
    // line relies on.
    const QImage img = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32);
    // Size and format go into the hash as well, since 2 by 8 and 4 by 4 pixels could hold the same
    // bytes.
    const int dims[3] = {img.width(), img.height(), static_cast<int>(img.format())};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(dims), sizeof dims));
    for (int y = 0; y < img.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4));
    // The name follows from the content: the same picture added twice shares one resource, and a
    // picture keeps its name when InsertRtf copies it to another document.
    const QString name = QStringLiteral("kimg:") + QString::fromLatin1(hash.result().toHex());
    doc.addResource(QTextDocument::ImageResource, QUrl(name), img);
    return name;
}
