/*
 * Builds a small RTF document by passing finished control strings and pictures to an RtfWriter.
 * Text refers to fonts by number, so the name list kept here and the writer's table must be filled
 * in the same order, and a font must be added before the text that uses it. An unknown font falls
 * back to entry 0, and an unknown colour writes no colour word.
 */
#include "drawing/KSTR_ToRtf.h"

#include "drawing/Metafile.h"
#include "platform/FileUtil.h"
#include "platform/Numbers.h"

#include <array>

namespace {

// The fixed colour table, as 0x00BBGGRR.
constexpr std::array<int, 16> kColorTable = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// Hundredths of a millimetre per pixel of the picture's own size.
constexpr double kPicUnitsPerPixel = 26.46875;

QByteArray AlignmentWord(int alignment)
{
    switch (alignment) {
    case kRtfCentre: return "\\qc";
    case kRtfRight: return "\\qr";
    // Left and unknown values need no word, since \pard already resets the paragraph to left.
    default: return {};
    }
}

QByteArray Number(qint64 n) { return QByteArray::number(n); }

} // namespace

int RtfColorIndex(int color)
{
    for (size_t i = 0; i < kColorTable.size(); ++i)
        if (kColorTable[i] == color)
            return int(i);
    return -1;
}

void TCtrlToRTF::AddFont(const RtfFont& font)
{
    if (m_fonts.contains(font.Name, Qt::CaseInsensitive))
        return;
    m_fonts << font.Name;
    m_writer.fontIndex(font.Name);
}

void TCtrlToRTF::WriteHeader()
{
    std::vector<QColor> colours;
    // Red is the low byte: 0x000080 becomes red 128, green 0, blue 0.
    for (const int c : kColorTable)
        colours.push_back(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    m_writer.setColorTable(colours);
}

void TCtrlToRTF::AddText(const QString& text, const RtfFont& font, int alignment)
{
    int entry = 0; // the first entry of the font's name, else the first
    for (int i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].compare(font.Name, Qt::CaseInsensitive) == 0) {
            entry = i;
            break;
        }
    }
    // \fs counts half points, so 10 points are written as \fs20. \plain drops the character styles
    // of the paragraph before, so only those appended below apply.
    QByteArray rtf = "\\par \\pard" + AlignmentWord(alignment) + "\\plain\\f" + Number(entry) + "\\fs" +
                     Number(2 * qint64(font.Size));
    if (font.Bold)
        rtf += "\\b";
    if (font.Italic)
        rtf += "\\i";
    if (font.Underline)
        rtf += "\\ul";
    if (font.StrikeOut)
        rtf += "\\strike";
    if (const int colour = RtfColorIndex(font.Color); colour >= 0)
        rtf += "\\cf" + Number(colour);
    m_writer.writeControl(rtf + " " + RtfWriter::escapeText(text));
}

void TCtrlToRTF::AddPicture(int pixelsPerInch, const QImage& bitmap, int alignment)
{
    const double ppi = pixelsPerInch > 0 ? pixelsPerInch : 96;
    const int w = bitmap.width();
    const int h = bitmap.height();
    m_writer.writeControl("\\par \\pard" + AlignmentWord(alignment) + "\\plain\\cgrid ");
    // The first size is the picture's own, the second the shown one in twips, 1440 to the inch: at
    // 96 pixels per inch, 480 pixels give 12705 units and 7200 twips.
    m_writer.writeMetafilePicture(ImageToWmf(bitmap),
                                  QSize(int(Round(w * kPicUnitsPerPixel)), int(Round(h * kPicUnitsPerPixel))),
                                  QSize(int(Round(w / ppi * 1440)), int(Round(h / ppi * 1440))));
}

void TCtrlToRTF::SaveToFile(const QString& fileName) const { WriteFileAtomically(fileName, Document()); }
