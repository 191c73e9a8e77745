#pragma once

// The program's RTF reader: everything RtfWriter.h writes, and the ordinary
// text formatting of RTF written by word processors, into a QTextDocument.
//
// Read: fonts, sizes, bold, italic, underline, strike-out, colours and
// backgrounds, sub- and superscript; paragraph alignment, indents, spacing
// and page breaks; line breaks, tabs and the special characters; tables;
// PNG and JPEG pictures and the bitmaps of Windows metafiles (other picture
// kinds, and pictures that would unpack to far more pixels than their bytes,
// become a small grey box shown at their size); hyperlink fields (their
// result text, linked); the page header and footer into documents of their
// own. Declared sizes are bounded (shown pictures to 2000 pixels a side,
// table rows to 63 declared columns, indents and spacing to 22 inches), so
// reading costs what the text is long, not what it declares. Style sheets, document information,
// embedded objects and every destination marked as optional are skipped.
// Text in "\'hh" bytes is read in the file's code page (Windows-1252 unless
// the file names another that the system knows).

#include <QByteArray>
#include <QImage>
#include <QString>

class QTextCursor;
class QTextDocument;

// True when text is RTF (it starts, after blanks, with "{\rtf").
bool LooksLikeRtf(const QByteArray& bytes);
bool LooksLikeRtf(const QString& text);

// Replaces the content of body with the RTF document rtf; the page header
// and footer go into header and footer when given (else they are skipped).
// KestruneError when rtf is not RTF or is nested too deeply; a file cut
// short keeps what was read.
void ReadRtf(const QByteArray& rtf, QTextDocument& body, QTextDocument* header = nullptr,
             QTextDocument* footer = nullptr);

// Inserts the RTF document rtf at cursor, replacing its selection; its
// pictures become resources of the cursor's document.
void InsertRtf(QTextCursor& cursor, const QByteArray& rtf);

// The plain text of a text stored either as RTF or as plain text: RTF is
// read and its paragraphs joined with line feeds; anything else (broken
// RTF too) comes back unchanged.
QString RtfPlainText(const QString& text);

// Adds image to doc's resources under a name made from its content (the
// same picture gets the same name, so resources of two documents never
// clash) and returns the name.
QString AddDocumentImage(QTextDocument& doc, const QImage& image);
