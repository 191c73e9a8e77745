#pragma once

#include "drawing/Canvas.h"
#include "drawing/DrawContext.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QPainterPath>
#include <QRect>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// One wheel (ring) of a chart page: its circles, sign and house divisions
// and fills, degree ticks, axes, sign glyphs, aspect lines, point glyphs with
// their position columns, cusp labels, the chart's data block and the
// centre marks. Every element is switched, placed and sized by the ring's
// chart-setup table (drawing/KSTR_CfgParams.h); positions are a percentage
// of the ring radius and a longitude, turned into canvas points by
// PolarToPoint.
//
// Regions that are filled (signs, houses, centre) are filled as ring
// sectors and discs underneath the lines, so they look the same on every
// target; on a page of concentric wheels they spread, as the page's
// background would be flood-filled, only beyond the wheels drawn before.
// A point the chart's ephemeris could not compute is drawn nowhere.

// What a ring is drawn with.
struct WheelRingInputs {
    std::vector<std::unique_ptr<TDataRadix>>* Charts =
        nullptr; // the four charts (chart 0 gives wheel-0 aspect ends)
    const TAppOpciones* Options = nullptr;
    const std::array<TRadixView, kRadixCount>* Views = nullptr;
    const TParametrosCfgRdx* Setup = nullptr;
    const DrawContext* Context = nullptr;
    int Ring = 0;                  // wheel number 0-3
    int Table = 0;                 // this wheel's chart-setup table
    int SizePct = 100;             // the ring size, per cent of the area
    double Rotation = 0;           // the wheel's rotation, degrees
    QRect Area;                    // the wheel area (edges as RectFromEdges)
    TDataRadix* Chart = nullptr;   // this wheel's chart (its DrawPos and aspect Drawn flags are written)
    bool ShowFlag = true;          // the options' ShowRing flag of this wheel
    int PageBackground = 0xFFFFFF; // the page's background (arrow heads are filled with it)
    std::vector<TInfoRectDraw>* Regions =
        nullptr; // where glyphs and house numbers leave hit regions (none: null)
    // On a page of concentric wheels: the discs of the wheels drawn before
    // on the same area, which this ring's fills leave alone (as a flood fill
    // of the page's background would); the ring adds its own disc. Null on
    // other pages.
    QPainterPath* Covered = nullptr;
};

// Draws one ring (see the file comment). A ring that is not shown (the
// options' ViewRadix with its ShowFlag off, or without ViewRadix the table's
// Prm::CBViewRadix off) draws only its data block and centre marks.
void DrawWheelRing(Canvas& canvas, const WheelRingInputs& in);

// The longitudes of the degree ticks of the enabled sets, with the outer
// radius parameter of each: a tick where a coarser enabled set has one is
// left to that set, so every degree has at most one tick.
struct DegreeTick {
    int Longitude = 0;  // 0-359
    int OuterParam = 0; // Prm::RBPosLineGrade30 .. RBPosLineGrade1
};
std::vector<DegreeTick> DegreeTicks(bool each1, bool each5, bool each10, bool each30);

// The lines of a chart's data block, in their order (see DrawWheelRing).
QStringList DataBlockLines(const TDataRadix& chart, const TRadixView& view, const TParametrosCfgRdx& setup,
                           int table, int ring, const DrawContext& context);

// The longitude of a house number: midway to the next cusp along the
// shorter arc (not normalised: 350 and 10 give 360).
double HouseNumberLongitude(double cusp, double nextCusp);

// The step, in per cent of the ring radius, between two entries of a
// point's position column for a text size in points: the text's pixel
// height at dpi (less the allowance of the glyph entries), as a percentage
// of the radius, scaled by the table's ring size. Never negative inputs to
// the square root.
int PositionColumnStep(int size, int dpi, bool glyphEntry, int ringRadius, int ringScale);
