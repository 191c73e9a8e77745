#pragma once

#include "drawing/RtfWriter.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// TCtrlToRTF: the small RTF document of the chart exports, written through
// the program's RTF writer: a font table of the fonts added, the fixed
// table of the sixteen standard colours, text paragraphs and pictures
// embedded as Windows metafiles.
//
// Calling order: AddFont for every font the text will use, WriteHeader,
// any sequence of AddText and AddPicture, SaveToFile.
//
//     TCtrlToRTF rtf;
//     rtf.AddFont(font);
//     rtf.WriteHeader();
//     rtf.AddPicture(96, wheel, kRtfCentre);
//     rtf.AddText(QString(), font, kRtfLeft);
//     rtf.SaveToFile(path);

// A font of the document's text.
struct RtfFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Color = 0; // Windows colour 0x00BBGGRR
};

// Paragraph alignments.
inline constexpr int kRtfLeft = 0;
inline constexpr int kRtfRight = 1;
inline constexpr int kRtfCentre = 2;

class TCtrlToRTF {
public:
    TCtrlToRTF() = default;

    // Adds the font to the font table unless a font of that name (in any
    // case) is there already.
    void AddFont(const RtfFont& font);
    // The document header: the font table and the fixed colour table
    // (black, maroon, green, olive, navy, purple, teal, grey, silver, red,
    // lime, yellow, blue, fuchsia, aqua, white).
    void WriteHeader();
    // One paragraph: "\par \pard", the alignment, "\plain", the font's
    // entry (the first of its name, else 0), its size in half points, its
    // styles, its colour's entry when the colour is one of the table's, a
    // blank and the text (escaped).
    void AddText(const QString& text, const RtfFont& font, int alignment);
    // One paragraph holding bitmap as a metafile picture, shown at its size
    // at pixelsPerInch (96 when not above 0).
    void AddPicture(int pixelsPerInch, const QImage& bitmap, int alignment);
    // Writes the document to fileName, replacing it atomically. Throws
    // KestruneError with the reason when it cannot be written.
    void SaveToFile(const QString& fileName) const;

    // The font names of the table, in order.
    const QStringList& Fonts() const { return m_fonts; }
    // The whole document as SaveToFile writes it.
    QByteArray Document() const { return m_writer.toRtf(); }

private:
    RtfWriter m_writer;
    QStringList m_fonts;
};

// The entry of colour (0x00BBGGRR) in the fixed colour table, -1 when the
// table does not hold it.
int RtfColorIndex(int color);
