#pragma once

// The rich-text documents of the report module: report templates (".rvf"),
// finished reports, the page header and footer. A ReportDocument is a
// QTextDocument that takes pictures only from its own resources or from
// pictures embedded in its text (never from files or the network).
//
// Template files (".rvf", also ".rvs") are UTF-8 text: the first line
// "<!--kestrune-rvf 1-->" (the format's version), then the document as the
// HTML that QTextDocument writes, each picture embedded as a
// "data:image/png;base64," address. Templates of the older binary format
// cannot be read: they give "unknown file format".
//
// The style sheet of the report window: twelve text styles and eight
// paragraph styles; the page header and footer add a thirteenth text style
// for their generated line.

#include "platform/KestruneError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

class QTextCursor;

class ReportDocument : public QTextDocument {
    Q_OBJECT

public:
    // Empty, in the style "Normal" ("Arial" 10).
    explicit ReportDocument(QObject* parent = nullptr);

protected:
    // Pictures embedded as "data:" addresses (PNG, JPEG, GIF, BMP); any
    // other address gives nothing.
    QVariant loadResource(int type, const QUrl& name) override;
};

// A template that cannot be read: "Error during loading" and the reason in
// brackets, as the report window shows it.
class RvfFormatError : public KestruneError {
public:
    explicit RvfFormatError(const QString& reason)
        : KestruneError(QStringLiteral("Error during loading (%1)").arg(reason)), m_reason(reason)
    {}
    const QString& reason() const noexcept { return m_reason; }

private:
    QString m_reason;
};

// The first line of a template file.
inline const QString kRvfMagic = QStringLiteral("<!--kestrune-rvf 1-->");

// The template file text of doc (its pictures embedded).
QByteArray RvfBytes(const QTextDocument& doc);
// Writes the template file atomically (a failure leaves the old file).
void SaveRvfFile(const QTextDocument& doc, const QString& path);
// Replaces doc's content with the template bytes. RvfFormatError with the
// reason "unknown file format;" for anything without the first line, and
// "newer format;" for a later version.
void ReadRvf(const QByteArray& bytes, ReportDocument& doc);
// Inserts the template bytes at cursor, pictures included.
void InsertRvf(QTextCursor& cursor, const QByteArray& bytes);

// Copies every picture resource that doc's text uses from source (used
// after a fragment of source was inserted into doc).
void CopyImageResources(const QTextDocument& source, QTextDocument& doc);

// ---------------------------------------------------------------------------
// Styles

inline constexpr int kReportTextStyleCount = 12;     // the document's text styles 0-11
inline constexpr int kReportHeaderTextStyle = 12;    // "Verdana" bold, the generated header and footer line
inline constexpr int kReportParagraphStyleCount = 8; // paragraph styles 0-7

// The font of the Unicode text style: the first installed of "Arial Unicode
// MS", "Lucida Sans Unicode" and "DejaVu Sans" (the Unicode font every
// Debian desktop has), else "Arial".
QString ReportUnicodeFamily();

// Names: "Normal", "Heading", "Subheading", "Courier", "Jump Arial",
// "Colored Jump Times", "Symbols", "Subscript", "Superscript", "Vector",
// "Window Caption", "Unicode" (and 12 "Header").
const QStringList& ReportTextStyleNames();
// "Left", "Left Indent", "Centered", "Right", "Justify", "Framed",
// "Window Caption", "Window Workspace".
const QStringList& ReportParagraphStyleNames();
// Text style n (0-12) as a complete character format; style 11 takes
// unicodeFamily.
QTextCharFormat ReportTextStyle(int n, const QString& unicodeFamily = ReportUnicodeFamily());
QTextBlockFormat ReportParagraphStyle(int n);
// The paragraph style closest to format (alignment and indents).
int NearestParagraphStyle(const QTextBlockFormat& format);

// The style conversions of the composition: 1 bold, 2 italic, 3 underline,
// 4 font "Tahoma", 6 size 8, 7 size 14, 8 size 10, 9 the colour given; merged
// into format.
void ApplyTextConversion(QTextCharFormat& format, int code, const QColor& colour = QColor());
