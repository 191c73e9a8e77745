#pragma once

#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QPoint>
#include <QRect>

#include <vector>

// The small computations every drawing of a wheel shares: spreading crowded
// point glyphs apart, the wheel's rotation from the options' horizon, the
// colour mode, the colours of signs and points from a chart-setup table, and
// the conversion of a radius percentage and a longitude into a canvas point.

// The frame of the ring being drawn: its centre and radius in pixels.
struct RingFrame {
    QPoint C;    // centre, canvas pixels
    int Rpx = 0; // ring radius, pixels (0 for a ring of no size)
};

// The centre of a wheel area (edges as RectFromEdges): each coordinate
// MulDiv(extent - 3, 500, 1000) + start + 2.
QPoint WheelCentre(const QRect& area);

// The frame of a ring drawn at sizePct per cent of area: the area's edges
// scaled by sizePct give the extents W' and H' (less 3 pixels), the radius
// is MulDiv(min(W', H'), 500, 1000), the centre WheelCentre(area).
RingFrame RingFrameOf(const QRect& area, int sizePct);

// The canvas point at pct per cent of the ring radius (MulDiv(Rpx, pct,
// 100)) on the ray at angle degrees, counted counter-clockwise from the
// positive x axis; each coordinate is cut toward zero.
QPoint PolarToPoint(const RingFrame& frame, int pct, double angle);

// Sets DrawPos of every display entry: a point that the chart setup shows
// (and that its chart computed, when points is given) keeps its Position
// unless it crowds its neighbours, which are then moved apart to the
// minimum separation of the table (Prm::RBSizeAngleItemGlifo, whole
// degrees), across 0°/360° too; every other point gets DrawPos 0 and is left
// alone. DrawPos may end below 0 or at 360 and more: it is only used as an
// angle. When the shown points cannot keep the separation all round the
// circle, the separation becomes 360 / their number. The list ends in point
// order. Works in place and always ends.
void SpreadObjects(const TParametrosCfgRdx& setup, std::vector<TInfoPlanetaAstrologia>& display, int table,
                   const std::vector<TPlaneta>* points = nullptr);

// The wheel's rotation in degrees: horizon 0-11 puts that sign's 0° at the
// left (NormalizeDeg(180 - 30 s)); 12-23 puts cusp s - 12 of the chart at
// the left (NormalizeDeg(540 - cusp) in single precision); any other horizon
// turns nothing (0). A point of longitude L is drawn at canvas angle
// rotation + L. ring is not used.
double GetWheelRotation(const TAppOpciones& options, int ring, const TDataRadix& chart);

// Colour modes of TAppOpciones::ColorMode.
inline constexpr int kColorModeAsSet = 0;
inline constexpr int kColorModeInverted = 1;
inline constexpr int kColorModeGrey = 2;
inline constexpr int kColorModeBlackWhite = 3;

// A colour (0x00BBGGRR, system colours resolved) through the colour mode: 0
// unchanged, 1 each channel inverted, 2 each channel the mean (r + g + b) div
// 3, 3 white for fills and black for lines and texts; any other mode
// unchanged.
int ApplyColorMode(int color, int mode, bool isFill);

// Sign fill colour of sign 0-11 from table: by element (parameter
// Prm::SignFillByElement on) or by modality; not yet through the colour mode.
int GetSignFillColor(const TParametrosCfgRdx& setup, int table, int sign);
// The same for the sign glyphs.
int GetSignGlyphColor(const TParametrosCfgRdx& setup, int table, int sign);
// The colour of point index 0-33 (index clamped to that range).
int GetObjectColor(const TParametrosCfgRdx& setup, int table, int index);

// A chart-setup table index clamped to the file's tables (0 when it has none).
int ClampTable(const TParametrosCfgRdx& setup, int table);
