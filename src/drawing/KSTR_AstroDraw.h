#pragma once

#include "drawing/DrawContext.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// The chart page: one to four wheels, side by side or one inside the other,
// with the aspect grid beside them, a watermark and a footer, drawn on any
// painter (the screen's image, a printer, a PDF, an export picture).

// The build's product texts shown by the footer and the watermark.
inline const QString kProductName = QStringLiteral("Kestrune");
inline const QString kVersionText = QStringLiteral("v.9.00.135");
inline const QString kWebAddress = QStringLiteral("www.kestrune.org");

// The message of a chart setup without tables.
inline const QString kNoTemplateText =
    QStringLiteral("No hay PLANTILLA para la configuración seleccionada !");

// The page mode: the number of wheels - 1 (0-3), plus 4 when the wheels are
// concentric (any Layout but 0).
int PageMode(const TAppOpciones& options);

// Where the parts of a page go (all rectangles by their edges, right and
// bottom exclusive).
struct PageLayout {
    QRect Grid;                  // the aspect grid, empty when none is shown
    QRect WheelArea;             // the area beside the grid (less the footer's room)
    std::array<QRect, 4> Wheels; // the area of each wheel drawn (modes 0-3 tiled, 4-7 all WheelArea)
    int WheelCount = 1;          // wheels drawn
    int FooterBottom = 0;        // the Bottom the footer is placed against
};

// The placement of a page of mode 0-7 between the edges: the grid of width
// gridWidth on the left or the right when shown; footerRoom pixels taken off
// the bottom of the wheels' area when footer is on. Tiled modes split the
// area into halves (two wheels stacked) or quarters (three or four wheels);
// the right-hand wheels end at the grid when it stands on the right. The
// quarters' vertical split follows the setting gridLeft alone, shown grid or
// not: the middle of the wheels' area with it, half of its right edge
// without.
PageLayout PlaceChartPage(int mode, bool grid, bool gridLeft, int gridWidth, bool footer, int footerRoom,
                          int left, int top, int right, int bottom);

// Draws a whole page between the edges (right and bottom exclusive) at zoom
// per cent: wheel k draws chart k with the table of view k (an index beyond
// the file's tables draws with the last, a negative one with the first).
// charts' display positions are spread and their aspects' Drawn flags set.
// A chart setup without tables gives a white page with a red message.
// Hit regions of the glyphs and house numbers and the area of the last
// wheel go to sink (the screen's page only); they are cleared first.
// Raises what reading the chart setup raises (a parameter that is not a
// number).
void DrawChartWheel(std::vector<std::unique_ptr<TDataRadix>>& charts, TAppOpciones options,
                    std::array<TRadixView, kRadixCount> views, const TParametrosCfgRdx& setup,
                    const DrawContext& context, QPainter& painter, int left, int top, int right, int bottom,
                    int zoom, bool footer, bool watermark, const HitRegionSink& sink = {});

// Where a page drawn from the chart data unit goes.
enum class PageTarget {
    Screen, // the wheel paint box: its hit regions and wheel area are kept
    Other,  // printer, export, report picture
};

// The same with the main window's charts, options, wheel settings and chart
// setup (reads DMRdx(); counts the page in the contacts unit's first usage
// counter when it exists).
void DrawChartWheel(QPainter& painter, int left, int top, int right, int bottom, int zoom, bool footer,
                    bool watermark, PageTarget target);

// The off-screen images of the main window's wheel paint box and of the
// information panels (24-bit, grown by their users; they live as long as
// the program).
QImage& WheelBitmap();
QImage& InfoBitmap();

// The two keys of the watermark's text transform (XorText).
inline constexpr quint8 kWatermarkKeyA = 0x4B;
inline constexpr quint8 kWatermarkKeyB = 0x4B;
