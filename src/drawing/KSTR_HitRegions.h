#pragma once

#include "model/KSTR_AppOptions.h"
#include "model/KSTR_Records.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

// Hit regions: while a page is drawn, every point glyph and every house
// number leaves the rectangle it was drawn in (TInfoRectDraw), named by
// "p%dr%d" or "c%dr%d" of its element and wheel. The wheel interaction asks
// which region lies under the mouse and turns canvas points into zodiac
// longitudes.

inline constexpr int kHitPoint = 0; // TInfoRectDraw::Kind of a point glyph
inline constexpr int kHitCusp = 1;  // TInfoRectDraw::Kind of a house number

// "p<element>r<ring>" for a point, "c<element>r<ring>" for a cusp.
QString HitIdText(int kind, int element, int ring);

// Appends a region: Number its position in list, HitId from kind, element
// and ring, Rect rect.
void AddHitRegion(std::vector<TInfoRectDraw>& list, int kind, int element, int ring, const QRect& rect);

// Which regions contain p (half-open: the right and bottom edges are
// outside). Every entry of selectedIndex becomes -1 first (also when store
// is false); with store, for each region that contains p, in list order,
// selectedIndex[ring] := its position and selectedId[ring] := its id text,
// so a later region of the same wheel wins. True when any region contains p.
bool HitTestWheel(const std::vector<TInfoRectDraw>& regions, QPoint p, bool store,
                  std::array<int, kRadixCount>& selectedIndex, std::array<QString, kRadixCount>& selectedId);
// The same on the chart data unit's RectDrawList, SelectedHitIndex and
// SelectedHitId (reads and writes DMRdx()).
bool HitTestWheel(QPoint p, bool store);

// The zodiac longitude (0-360) under canvas point p of a wheel drawn in
// wheelArea (edges as RectFromEdges) with the options' rotation for chart:
// the angle of p about the wheel's centre (WheelCentre), counter-clockwise
// from the positive x axis, less the rotation.
double PointToLongitude(const TAppOpciones& options, const TDataRadix& chart, const QRect& wheelArea,
                        QPoint p);
// The same with the chart data unit's WheelArea (reads DMRdx()).
double PointToLongitude(const TAppOpciones& options, const TDataRadix& chart, QPoint p);

// True below the 30-pixel header of an information panel (p.y > 30).
bool IsBelowInfoHeader(QPoint p);
