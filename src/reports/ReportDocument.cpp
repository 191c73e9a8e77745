/*
 * Stores report texts as versioned HTML with their pictures embedded, and defines the styles those
 * texts are built from. On saving, picture names in the HTML are replaced by the picture data; on
 * reading, the first line is checked, the HTML is loaded and embedded pictures are turned back
 * into document resources. Inserting a template reads it into a temporary document first, then
 * copies its pictures and its text to the cursor. The style functions work on plain style numbers
 * and keep no state between calls.
 */
#include "reports/ReportDocument.h"

#include "drawing/RtfReader.h"
#include "platform/FileUtil.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

#include <QSet>

namespace {

// A picture embedded in the text: "data:image/<kind>;base64,<data>".
QImage DataImage(const QString& address)
{
    // The data may run over several lines, so the dot must match line breaks too. The kind only
    // admits the address: the decoder recognises the format from the bytes themselves. An address
    // that does not match, or bytes that do not decode, give a null image.
    static const QRegularExpression re(QStringLiteral("^data:image/(png|jpeg|jpg|gif|bmp);base64,(.*)$"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(address);
    if (!m.hasMatch())
        return {};
    return QImage::fromData(QByteArray::fromBase64(m.captured(2).toLatin1()));
}

QByteArray PngBase64(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toBase64();
}

QImage ResourceImage(const QTextDocument& doc, const QString& name)
{
    // For a name not stored in the document, resource() falls back on loadResource(), so a
    // ReportDocument can also answer for a "data:" address here.
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (v.canConvert<QImage>())
        return v.value<QImage>();
    return {};
}

// Pictures read from a template become resources named by their content.
void AdoptEmbeddedImages(QTextDocument& doc, int from = 0, int to = -1)
{
    QTextCursor cursor(&doc);
    // Work goes by whole blocks: the first is the one containing from, even if from lies in its
    // middle, and a block starting exactly at to is still included. A negative to means up to the
    // end of the document.
    for (QTextBlock b = doc.findBlock(from); b.isValid(); b = b.next()) {
        if (to >= 0 && b.position() > to)
            break;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            if (!f.isImageFormat())
                continue;
            QTextImageFormat imf = f.toImageFormat();
            if (!imf.name().startsWith(QLatin1String("data:")))
                continue;
            const QImage image = DataImage(imf.name());
            // A picture that cannot be decoded keeps its "data:" name, so its text is not lost on
            // the next save.
            if (image.isNull())
                continue;
            // Only the name changes. The rest of imf comes from the fragment, so width, height and
            // other properties survive setCharFormat(), which replaces the whole format.
            imf.setName(AddDocumentImage(doc, image));
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(imf);
        }
    }
}

QString HtmlOf(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    if (!text.startsWith(QLatin1String("<!--kestrune-rvf ")))
        throw RvfFormatError(QStringLiteral("unknown file format;"));
    // The opening text is 17 characters long, so the version lies between position 17 and the
    // closing mark. For "<!--kestrune-rvf 1-->" end is 18, one character is taken, and the HTML
    // starts at 21.
    const qsizetype end = text.indexOf(QLatin1String("-->"));
    bool ok = false;
    const int version = text.mid(17, end - 17).trimmed().toInt(&ok);
    if (end < 0 || !ok)
        throw RvfFormatError(QStringLiteral("unknown file format;"));
    // This limit and the number in kRvfMagic belong together: raising only the latter would make
    // files written here unreadable here.
    if (version > 1)
        throw RvfFormatError(QStringLiteral("newer format;"));
    return text.mid(end + 3);
}

} // namespace

ReportDocument::ReportDocument(QObject* parent) : QTextDocument(parent)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setDefaultFont(font);
}

QVariant ReportDocument::loadResource(int type, const QUrl& name)
{
    // The base class is deliberately not called, since its version would go on to look for the
    // address as a file. An invalid QVariant tells the document that there is no such picture.
    if (type != QTextDocument::ImageResource)
        return {};
    const QImage image = DataImage(name.toString());
    return image.isNull() ? QVariant() : QVariant(image);
}

QByteArray RvfBytes(const QTextDocument& doc)
{
    QString html = doc.toHtml();
    // Group 1 is the address between the quotes; only that part is exchanged, so the size
    // attributes after it stay as written.
    static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]*)\""));
    QString out;
    out.reserve(html.size());
    qsizetype last = 0;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Copies everything from the end of the previous address to the start of this one. In
        // <p><img src="x" /> the address starts at 13 and ends at 14: characters 0 to 12 are
        // copied, the replacement follows, and copying resumes at 14.
        out += QStringView(html).mid(last, m.capturedStart(1) - last);
        const QString name = m.captured(1);
        // Addresses that already hold their data, and names without a picture behind them, are
        // written back unchanged. Everything else is stored as PNG, whatever format it came from.
        const QImage image = name.startsWith(QLatin1String("data:")) ? QImage() : ResourceImage(doc, name);
        if (image.isNull())
            out += name;
        else
            out += QStringLiteral("data:image/png;base64,") + QString::fromLatin1(PngBase64(image));
        last = m.capturedEnd(1);
    }
    out += QStringView(html).mid(last);
    return (kRvfMagic + QLatin1Char('\n') + out).toUtf8();
}

void SaveRvfFile(const QTextDocument& doc, const QString& path) { WriteFileAtomically(path, RvfBytes(doc)); }

void ReadRvf(const QByteArray& bytes, ReportDocument& doc)
{
    // HtmlOf() throws before setHtml() is reached, so a file that is refused leaves the document's
    // old content in place.
    doc.setHtml(HtmlOf(bytes));
    AdoptEmbeddedImages(doc);
}

void InsertRvf(QTextCursor& cursor, const QByteArray& bytes)
{
    ReportDocument source;
    // Reading into a separate document means that a format error is thrown before the target has
    // been touched.
    ReadRvf(bytes, source);
    QTextDocument* doc = cursor.document();
    // A fragment carries only the names of its pictures. The resources go first so that the names
    // can already be resolved when the text arrives.
    if (doc)
        CopyImageResources(source, *doc);
    cursor.insertFragment(QTextDocumentFragment(&source));
}

void CopyImageResources(const QTextDocument& source, QTextDocument& doc)
{
    // A picture used many times is looked up and copied once.
    QSet<QString> done;
    for (QTextBlock b = source.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            if (done.contains(name))
                continue;
            done.insert(name);
            const QVariant v = source.resource(QTextDocument::ImageResource, QUrl(name));
            if (v.isValid())
                doc.addResource(QTextDocument::ImageResource, QUrl(name), v);
        }
}

// ---------------------------------------------------------------------------
// Styles

const QStringList& ReportTextStyleNames()
{
    // The position in the list is the style number that ReportTextStyle() takes, so the two must
    // be changed together. The last name, at 12, lies beyond kReportTextStyleCount.
    static const QStringList names = {
        "Normal",  "Heading",   "Subheading",  "Courier", "Jump Arial",     "Colored Jump Times",
        "Symbols", "Subscript", "Superscript", "Vector",  "Window Caption", "Unicode",
        "Header"};
    return names;
}

const QStringList& ReportParagraphStyleNames()
{
    // Same order as the cases of ReportParagraphStyle(), with "Left" as its default case.
    static const QStringList names = {"Left",    "Left Indent", "Centered",       "Right",
                                      "Justify", "Framed",      "Window Caption", "Window Workspace"};
    return names;
}

QString ReportUnicodeFamily()
{
    const QStringList installed = QFontDatabase::families();
    // The order of the list is the order of preference, not that of the installed fonts.
    for (const char* family : {"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans"})
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive))
            return QString::fromLatin1(family);
    return QStringLiteral("Arial");
}

// Without a second argument the installed fonts are queried again on each call, even for styles
// that ignore the family; code that asks for many styles should find the family once and pass it.
QTextCharFormat ReportTextStyle(int n, const QString& unicodeFamily)
{
    QTextCharFormat f;
    auto font = [&f](const QString& family, double size) {
        f.setFontFamilies({family});
        f.setFontPointSize(size);
    };
    // The base of all styles: each case below states only what differs from Arial 10 in black.
    // Style 0 and unknown numbers keep it as it is.
    font(QStringLiteral("Arial"), 10);
    f.setForeground(QColor(Qt::black));
    switch (n) {
    case 1: // Heading
        font(QStringLiteral("Arial"), 20);
        f.setFontWeight(QFont::Bold);
        f.setForeground(QColor(0, 0, 255));
        break;
    case 2: // Subheading
        font(QStringLiteral("Arial"), 14);
        f.setFontWeight(QFont::Bold);
        f.setForeground(QColor(0, 0, 128));
        break;
    case 3: // Courier
        font(QStringLiteral("Courier New"), 10);
        f.setFontItalic(true);
        f.setForeground(QColor(128, 0, 0));
        break;
    case 4: // Jump Arial: a link
        f.setFontUnderline(true);
        f.setForeground(QColor(0, 128, 0));
        // Marks the text as a link but gives it no target address.
        f.setAnchor(true);
        break;
    case 5: // Colored Jump Times: a link, white on teal
        font(QStringLiteral("Times New Roman"), 12);
        f.setFontUnderline(true);
        f.setForeground(QColor(Qt::white));
        f.setBackground(QColor(0x40, 0x80, 0x80));
        f.setAnchor(true);
        break;
    case 6: // Symbols
        font(QStringLiteral("Symbol"), 10);
        f.setFontWeight(QFont::Bold);
        f.setForeground(QColor(0x80, 0x40, 0x00));
        break;
    case 7: // Subscript
        font(QStringLiteral("Arial"), 9);
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        break;
    case 8: // Superscript
        font(QStringLiteral("Arial"), 9);
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case 9: // Vector
        font(QStringLiteral("Arial"), 12);
        f.setFontWeight(QFont::Bold);
        f.setFontOverline(true);
        break;
    case 10: // Window Caption
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        f.setForeground(QColor(Qt::white));
        f.setBackground(QColor(0, 0, 128));
        break;
    case 11: // Unicode
        font(unicodeFamily, 10);
        break;
    case 12: // the generated header and footer line
        font(QStringLiteral("Verdana"), 10);
        f.setFontWeight(QFont::Bold);
        break;
    default: break;
    }
    return f;
}

// Unknown numbers give the plain left-aligned style, as 0 does.
QTextBlockFormat ReportParagraphStyle(int n)
{
    QTextBlockFormat b;
    b.setAlignment(Qt::AlignLeft);
    switch (n) {
    case 1: b.setLeftMargin(50); break;
    case 2: b.setAlignment(Qt::AlignHCenter); break;
    case 3: b.setAlignment(Qt::AlignRight); break;
    case 4:
        b.setAlignment(Qt::AlignJustify);
        b.setTextIndent(30);
        break;
    case 5:
        b.setAlignment(Qt::AlignHCenter);
        b.setLeftMargin(20);
        b.setRightMargin(20);
        b.setTopMargin(5);
        b.setBottomMargin(5);
        break;
    // The two window styles share their layout and differ only in background colour.
    case 6:
    case 7:
        b.setAlignment(Qt::AlignHCenter);
        b.setLeftMargin(10);
        b.setRightMargin(10);
        b.setTopMargin(10);
        b.setBottomMargin(10);
        b.setBackground(n == 6 ? QColor(0, 0, 128) : QColor(0xF0, 0xF0, 0xF0));
        break;
    default: break;
    }
    return b;
}

// Scores each style by its distance from format and returns the lowest. For left-aligned text with
// a left margin of 30 and nothing else set, "Left" scores 30 and "Left Indent" 20, so 1 is
// returned.
int NearestParagraphStyle(const QTextBlockFormat& format)
{
    int best = 0;
    double bestScore = 1e9;
    for (int n = 0; n < kReportParagraphStyleCount; ++n) {
        const QTextBlockFormat s = ReportParagraphStyle(n);
        double score = 0;
        // A different alignment costs 1000, far more than ordinary margin differences add up to.
        // The mask leaves vertical flags out of the comparison.
        if ((s.alignment() & Qt::AlignHorizontal_Mask) != (format.alignment() & Qt::AlignHorizontal_Mask))
            score += 1000;
        score += std::abs(s.leftMargin() - format.leftMargin()) +
                 std::abs(s.rightMargin() - format.rightMargin()) +
                 std::abs(s.textIndent() - format.textIndent()) +
                 std::abs(s.topMargin() - format.topMargin());
        if (s.background().style() != format.background().style())
            score += 100;
        // Strictly less, so a tie goes to the lower number: a left margin of 25 is equally far
        // from styles 0 and 1 and gives 0.
        if (score < bestScore) {
            bestScore = score;
            best = n;
        }
    }
    return best;
}

// Each code sets one property and leaves the others, so successive conversions add up. Codes
// without a case change nothing.
void ApplyTextConversion(QTextCharFormat& format, int code, const QColor& colour)
{
    switch (code) {
    case 1: format.setFontWeight(QFont::Bold); break;
    case 2: format.setFontItalic(true); break;
    case 3: format.setFontUnderline(true); break;
    case 4: format.setFontFamilies({QStringLiteral("Tahoma")}); break;
    case 6: format.setFontPointSize(8); break;
    case 7: format.setFontPointSize(14); break;
    case 8: format.setFontPointSize(10); break;
    case 9:
        // The default argument is an invalid colour; code 9 without a colour therefore keeps the
        // present one.
        if (colour.isValid())
            format.setForeground(colour);
        break;
    default: break;
    }
}
