#pragma once

#include "drawing/Canvas.h"
#include "drawing/DrawContext.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// Aspect lines inside a wheel and the aspect grid beside the wheels.
//
// An aspect is drawn (and listed and counted by the tables) when it passes,
// in order: the options' filter of its kind of pair, the shown items of the
// chart setup and of the views, its definition's shown flag and the
// strength threshold AspectStrengthMin.

// One end of an aspect, read from its key ("1p040c00": ring digit, "p" or
// "c", two-digit index, for the first and then the second end).
struct AspectEnd {
    int Ring = 0;      // wheel digit of the key
    bool Cusp = false; // the end is a cusp (else a point)
    int Index = 0;     // point index or cusp index
};
// The two ends of an aspect from its key; ends of a key too short to hold
// them are point 0 of ring 0.
std::array<AspectEnd, 2> AspectEnds(const TAspecto& aspect);

// The options' filter of the aspect's group (0 point-point, 1 and 2
// point-cusp, 3 cusp-cusp): with AspectFilterShown the check boxes "I I",
// "I C" and "CC" (AspectFilter3-5); without it the house options
// (occupants or rulers for point-point, cusps for point-cusp) and never
// cusp-cusp.
bool AspectKindAllowed(const TAppOpciones& options, int group);

// The shown items: the point ends must be shown in the chart setup (for a
// point-cusp pair only the point end; for a cusp-cusp pair the cusps), and
// both ends marked in the views' lists with the option "OS"
// (AspectFilter2), at least one without it.
bool AspectEndsShown(const TAspecto& aspect, const TAppOpciones& options, const TParametrosCfgRdx& setup,
                     const DrawContext& context);

// Every filter of a drawn aspect: kind, shown items, the definition's shown
// flag (or, with activeDefinition, its active flag, as the statistics count)
// and the strength threshold (Exactness not below AspectStrengthMin).
bool AspectPassesFilters(const TAspecto& aspect, const TAppOpciones& options, const TParametrosCfgRdx& setup,
                         const DrawContext& context, bool activeDefinition = false);

// True when an end of the aspect is the selected object of a ring: for
// point-point a selected point whose ring and index equal an end's; for
// point-cusp a selected point matching the point end or a selected cusp
// matching the cusp end, the ring compared only when the ends lie on
// different wheels; for cusp-cusp a selected cusp matching either end.
bool AspectIsSelected(const TAspecto& aspect, const ResaltAspecto& selection);

// The dash lengths in pixels of an aspect pen of style 1-4 and width w
// (w / 2 in whole pixels, rounded down): styles 1 and 3 dashes {4w, 2w, 4w,
// 2w}, style 2 dots {w / 2, 2w, w / 2, 2w}, style 4 dash-dot {w / 2, 2w, 4w,
// 2w}. Style 0 and styles outside 1-4 are solid (an empty pattern).
DashPattern AspectDashPattern(int style, int width);

// One aspect line from p1 to p2 in colour (through the options' colour
// mode), style and width (a width of 0 or below draws one pixel wide), with
// the aspect glyph icon at its middle when the options' DrawIconAspect is on
// and the colour is not silver: "KSTRFont" at 0.6 x (glyphSize + 4w)
// points, truncated. Returns the glyph's rectangle (empty when none was drawn).
QRect DrawAspectLine(const TAppOpciones& options, Canvas& canvas, QPoint p1, QPoint p2, int colour, int style,
                     int width, int glyphSize, const QString& icon);

// What the aspects of one ring are drawn with.
struct RingAspectInputs {
    std::vector<std::unique_ptr<TDataRadix>>* Charts = nullptr; // the four charts; chart 0 gives wheel-0 ends
    const TAppOpciones* Options = nullptr;
    const std::array<TRadixView, kRadixCount>* Views = nullptr; // view 0's table sizes the glyphs
    const TParametrosCfgRdx* Setup = nullptr;
    const DrawContext* Context = nullptr;
    int Ring = 0;                // wheel number 0-3
    int Table = 0;               // the ring's chart-setup table
    RingFrame Frame;             // the ring's centre and radius
    double Rotation = 0;         // the ring's rotation, degrees
    TDataRadix* Chart = nullptr; // the ring's chart
    bool ShowFlag = true;        // the options' ShowRing flag of the ring
};

// The aspects of a ring in three passes (point-point, point-cusp,
// cusp-cusp), each over the chart's aspect list in order. Each aspect's
// Drawn flag is set in the pass of its own group: true when it passed every
// filter and its line was drawn. With the options' HighlightAspect the
// aspects of the ring's selected object are drawn in their colour at width 2
// and all others silver at width 1.
void DrawRingAspects(Canvas& canvas, const RingAspectInputs& in);

// What the aspect grid is drawn with.
struct AspectGridInputs {
    std::vector<std::unique_ptr<TDataRadix>>* Charts = nullptr;
    const TAppOpciones* Options = nullptr;
    const TParametrosCfgRdx* Setup = nullptr;
    const DrawContext* Context = nullptr;
    int LastColumn = 0; // columns 0 .. LastColumn, one per drawn chart
    int Table = 0;      // the first wheel's table
    int SizePct = 100;  // the last wheel's size (not used by the layout)
    QRect GridRect;     // the grid's area (edges as RectFromEdges)
    int BackColour = 0xFFFFFF;
    int HeaderWidth = 0; // width of the glyph column
    int ColumnWidth = 0; // width of a chart's column
};

// The aspect grid (when the table's Prm::CBViewTablePos and the options'
// ViewTable are on): a column of the shown points' glyphs and house numbers
// and one column per chart with their positions and sign glyphs.
void DrawAspectGrid(Canvas& canvas, const AspectGridInputs& in);

// The glyph of point index for the tables and the grid: the text, the face
// and the size for a base size: points 0-20 "KSTRFont" at size + glyphExtra;
// user points with the options' DrawGlifoPuntoFijo their glyph in
// "KSTRArabiga" at size + userPointExtra, else the first three letters of their
// name in "Arial Narrow" at size.
struct PointGlyph {
    QString Text;
    QString Face;
    int Size = 0;
};
PointGlyph PointGlyphFor(int index, const TAppOpciones& options, const DrawContext& context, int size,
                         int glyphExtra, int userPointExtra);
