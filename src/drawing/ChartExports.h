#pragma once

#include "drawing/KSTR_ToRtf.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The exports of the chart page: the square picture of the page, saved as
// a GIF picture or in an RTF document, the page's place on paper, and the
// author's text dumps of the computed charts.

// Draws the chart page between the edges (right and bottom exclusive) at
// zoom per cent, with or without the footer and the watermark (as
// DrawChartWheel does).
using PageDraw = std::function<void(QPainter& painter, int left, int top, int right, int bottom, int zoom,
                                    bool footer, bool watermark)>;

// The side of the square export picture: 840 pixels on a screen of fewer
// than 120 pixels per inch, else 1071.
int ExportWheelSide(int screenDpi);

// The export picture: a 24-bit square of ExportWheelSide(screenDpi) pixels
// at screenDpi, filled with pure red, then the page drawn over it from
// (0, 0) to (side, side) at zoom 100 without the watermark; the footer as
// given.
QImage DrawExportWheel(int screenDpi, bool footer, const PageDraw& draw);
// The picture of the GIF export: the footer only when the author mode is
// off.
QImage GifWheelPicture(int screenDpi, bool authorMode, const PageDraw& draw);
// The picture of the RTF export: always with the footer.
QImage RtfWheelPicture(int screenDpi, const PageDraw& draw);

// -- Paper ----------------------------------------------------------------------

// The left and right margins of every printed page: 1.95 % of its width
// (MulDiv(pageWidth, 195, 10000)).
int PrintSideMargin(int pageWidth);

// The edges of the printed chart page (right and bottom exclusive): the
// side margins, and above and below five times the height of "x" in Arial
// 8 on painter's device.
struct PageEdges {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};
PageEdges RadixPrintEdges(QPainter& painter, int pageWidth, int pageHeight);

// -- GIF ------------------------------------------------------------------------

// The 256 colours of the exported GIF: the desktop's 20 static colours, the
// 6 x 6 x 6 colour cube (levels 0, 51, ... 255) and grey steps.
const std::vector<QRgb>& WindowsPalette();

// image reduced to palette (at most 256 colours) with Stucki error
// diffusion: an 8-bit indexed image whose colour table is palette.
QImage DitherStucki(const QImage& image, const std::vector<QRgb>& palette);

// image as a GIF file (LZW, the Windows palette, Stucki dithering). Throws
// KestruneError with the reason when it cannot be encoded.
QByteArray EncodeGif(const QImage& image);

// The GIF of image written to path, replacing it atomically. Throws
// KestruneError when it cannot be written.
void SaveGifPicture(const QImage& image, const QString& path);

// -- RTF ------------------------------------------------------------------------

// The font of the RTF export: "MS Sans Serif", 10 points.
RtfFont ExportRtfFont();

// The narrowest text width of the pages the document is opened on, in
// twips: an A4 page (11906) less the usual side margins of 1800 each. A
// Letter page (12240) is wider.
inline constexpr int kRtfTextWidthTwips = 11906 - 2 * 1800;

// The pixels per inch at which a picture width pixels wide is shown in the
// document: the screen's (96 when not above 0), or more where that keeps it
// within kRtfTextWidthTwips.
int RtfPictureResolution(int width, int screenDpi);

// The wheel picture, centred, at the screen's pixels per inch or as much
// finer as fits it into the text width (RtfPictureResolution), followed by
// two empty paragraphs in font.
void AddWheelPictureToRtf(TCtrlToRTF& rtf, const QImage& wheel, int screenDpi, const RtfFont& font);

// The whole RTF document of the export: its font, the header, the picture
// and the two paragraphs.
QByteArray WheelRtfDocument(const QImage& wheel, int screenDpi);

// -- Author dumps ----------------------------------------------------------------
// Each appends its lines to lines. pointNames are the 33 point names
// (astrology texts 103-135); numbers are written with "." as separator.

// For each aspect (only the drawn ones when onlyDrawn), numbered from 1:
// "(n)<point> <angle>° casa <house>, <key>[<separation>][<deviation>][<orb>]"
// for an aspect to a cusp, "(n)<point> <angle>° <point>, <key>[...]"
// between two points; then a line of 34 backslashes.
void WriteAspectListDump(QStringList& lines, const std::vector<TAspecto>& list, bool onlyDrawn,
                         const std::vector<TInfoAspecto>& definitions, const QStringList& pointNames);

// For each point whose item the chart setup shows: its name, a tab, its
// ecliptic longitude, a tab, its mundane longitude (ten decimals); then an
// empty line.
void WritePositionDump(QStringList& lines, const TDataRadix& chart, const TParametrosCfgRdx& setup,
                       const QStringList& pointNames);

// "No. Aspectos Eclip/Asc <count of the model aspects>", then for each entry
// of the ecliptic model "(n)[<longitude>:<house>],[<longitude>:<house>]"
// with the same entry of the mundane model; then an empty line.
void WriteEclipticAspectDump(QStringList& lines, const TDataRadix& chart);
