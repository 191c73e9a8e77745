/*
 * Records where glyphs and house numbers were drawn and answers mouse queries about them.
 * AddHitRegion fills the list during drawing, and HitTestWheel later searches it and stores one
 * selection per wheel. PointToLongitude needs no regions: it reverses the drawing's rotation about
 * the wheel's centre.
 */
#include "drawing/KSTR_HitRegions.h"

#include "drawing/Canvas.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"

#include <cmath>

QString HitIdText(int kind, int element, int ring)
{
    return (kind == kHitCusp ? QStringLiteral("c%1r%2") : QStringLiteral("p%1r%2")).arg(element).arg(ring);
}

void AddHitRegion(std::vector<TInfoRectDraw>& list, int kind, int element, int ring, const QRect& rect)
{
    TInfoRectDraw region;
    // Taken before the append, so it equals the index that HitTestWheel stores.
    region.Number = int(list.size());
    region.Ring = ring;
    region.Element = element;
    region.Kind = kind;
    region.HitId = HitIdText(kind, element, ring);
    region.Rect = rect;
    list.push_back(region);
}

bool HitTestWheel(const std::vector<TInfoRectDraw>& regions, QPoint p, bool store,
                  std::array<int, kRadixCount>& selectedIndex, std::array<QString, kRadixCount>& selectedId)
{
    bool found = false;
    // Only the indexes are reset; a wheel without a hit keeps its earlier id text, so check for -1
    // first.
    selectedIndex.fill(-1);
    for (size_t i = 0; i < regions.size(); ++i) {
        const TInfoRectDraw& region = regions[i];
        if (!PtInRect(region.Rect, p))
            continue;
        found = true;
        if (store && region.Ring >= 0 && region.Ring < kRadixCount) {
            selectedIndex[size_t(region.Ring)] = int(i);
            selectedId[size_t(region.Ring)] = HitIdText(region.Kind, region.Element, region.Ring);
        }
    }
    return found;
}

bool HitTestWheel(QPoint p, bool store)
{
    TDMRdx& unit = DMRdx();
    return HitTestWheel(unit.RectDrawList, p, store, unit.SelectedHitIndex, unit.SelectedHitId);
}

double PointToLongitude(const TAppOpciones& options, const TDataRadix& chart, const QRect& wheelArea,
                        QPoint p)
{
    const QPoint centre = WheelCentre(wheelArea);
    const double dx = p.x() - centre.x();
    const double dy = centre.y() - p.y();
    double angle;
    // Avoids dividing by zero; the centre itself gets -90.
    if (dx == 0) {
        angle = dy > 0 ? 90.0 : -90.0;
    } else {
        angle = std::atan(dy / dx) * 180.0 / M_PI;
        // atan covers only the right half, so the left half is turned by 180: dx = -1, dy = 1
        // gives -45 + 180 = 135.
        if (dx < 0)
            angle += 180.0;
        else if (dy < 0)
            angle += 360.0;
    }
    // With rotation 150, a point at the left (180) gives longitude 30.
    return NormalizeDeg(angle - GetWheelRotation(options, 0, chart));
}

double PointToLongitude(const TAppOpciones& options, const TDataRadix& chart, QPoint p)
{
    return PointToLongitude(options, chart, DMRdx().WheelArea, p);
}

bool IsBelowInfoHeader(QPoint p) { return p.y() > 30; }
