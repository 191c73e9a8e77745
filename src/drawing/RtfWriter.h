#pragma once

// The program's RTF writer: finished reports and the chart exports are
// written through it, and RtfReader.h reads back everything it writes.
//
// A document is written as RTF 1 in the Windows-1252 code page: a font table
// and a colour table built from what the content uses, then one paragraph
// per text block (alignment, indents and spacing in twips, a page break
// before it), each text run as a group of its own with font, size, bold,
// italic, underline, strike-out, colour, background, sub- and superscript,
// hyperlinks as HYPERLINK fields, tables row by row, and pictures as PNG
// (or as Windows metafiles for the chart exports).
// Text is escaped: "\", "{" and "}" are quoted, characters outside ASCII
// are written as code-page bytes or as Unicode characters.
//
//     RtfWriter rtf;
//     rtf.writeDocument(document);
//     WriteFileAtomically(path, rtf.toRtf());

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <vector>

class QTextDocument;
class QTextFrame;
class QTextTable;
class QTextBlock;

class RtfWriter {
public:
    // The table of document fonts starts empty; colour 0 is black.
    RtfWriter();

    // The index of family in the font table, added when it is not there.
    int fontIndex(const QString& family);
    // The index of colour in the colour table, added when it is not there.
    int colorIndex(const QColor& colour);
    // Puts colours first in the colour table, in this order (a writer with a
    // fixed table of its own calls it before writing anything).
    void setColorTable(const std::vector<QColor>& colours);

    // Writes every block, table and picture of document. Pictures are the
    // document's image resources, written as PNG at their shown size.
    void writeDocument(const QTextDocument& document);
    // The same into the page header or footer group of the file.
    void writeHeader(const QTextDocument& header);
    void writeFooter(const QTextDocument& footer);

    // Low-level pieces for writers that compose their own content: a
    // paragraph start with its format, a text run, a picture and the end of
    // the paragraph.
    void beginParagraph(const QTextBlockFormat& format = QTextBlockFormat());
    void writeText(const QString& text, const QTextCharFormat& format = QTextCharFormat());
    void writePicture(const QImage& image, const QSizeF& shownSizePx = QSizeF());
    void endParagraph();
    // A picture as a Windows metafile (Metafile.h), its bytes written
    // binary after "\bin": picSize is the picture's size in hundredths of a
    // millimetre, goalTwips the size it is shown at.
    void writeMetafilePicture(const QByteArray& wmf, QSize picSize, QSize goalTwips);
    // RTF control words and groups appended to the body as they are, for a
    // writer that composes its own paragraph words (text in them must come
    // from escapeText).
    void writeControl(const QByteArray& rtf);

    // The whole file: header, font and colour tables, page header and
    // footer, then the body, ending with CR LF and the closing brace.
    QByteArray toRtf() const;

    // text with "\", "{", "}" quoted, tabs and line separators as control
    // words, characters outside ASCII as "\'hh" (Windows-1252) or "\uN?".
    static QByteArray escapeText(const QString& text);

private:
    void writeFrame(QByteArray& out, const QTextDocument& doc, QTextFrame* frame);
    void writeBlock(QByteArray& out, const QTextDocument& doc, const QTextBlock& block, bool inTable,
                    bool lastInCell);
    void writeTable(QByteArray& out, const QTextDocument& doc, QTextTable* table);
    QByteArray paragraphWords(const QTextBlockFormat& format, bool inTable);
    QByteArray charWords(const QTextCharFormat& format, const QTextDocument* doc);
    QByteArray pictureGroup(const QImage& image, const QSizeF& shownSizePx);

    QStringList m_fonts;
    std::vector<QColor> m_colours;
    QByteArray m_body;
    QByteArray m_header;
    QByteArray m_footer;
};

// The document as one RTF file (RtfWriter::writeDocument and toRtf).
QByteArray DocumentToRtf(const QTextDocument& document);
