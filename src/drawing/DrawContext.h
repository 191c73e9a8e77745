#pragma once

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Records.h"

#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// What a chart drawing reads besides its charts, options, wheel settings
// and chart setup: the program-wide lists of the chart side. The drawing
// takes it as an input, so that a page can be drawn from explicit values
// (tests, previews); CurrentDrawContext() gives the chart data unit's.
// Every pointer may be null (an empty list).
struct DrawContext {
    const std::vector<TInfoAspecto>* Aspects = nullptr;         // aspect definitions (InfoAspectos)
    const std::vector<TInfoPlanetaFijo>* FixedPoints = nullptr; // user points; the first 12 are points 21-32
    const std::vector<TDataRoot>* ItemsView = nullptr;          // points marked in the views
    const std::vector<TDataRoot>* CuspsView = nullptr;          // cusps marked in the views
    std::array<ResaltAspecto, kRadixCount> Highlight{}; // per ring, the object whose aspects are highlighted
    const std::vector<std::unique_ptr<TDataEvent>>* EventSlots = nullptr; // event slots (progressed events)
    bool MidPointMode = false;                                            // chart 0 is a midpoint chart
    const DignityMatrix* Dignities = nullptr;                             // dignity codes [point][sign]
    QString WatermarkText; // the contacts side's text 2 as stored (the watermark's third line)

    const std::vector<TInfoAspecto>& aspects() const;
    const std::vector<TInfoPlanetaFijo>& fixedPoints() const;
    // The definition of an aspect, nullptr when out of range.
    const TInfoAspecto* definition(int index) const;
    // Shown flag of point (or cusp) index in ItemsView (CuspsView).
    bool itemInView(int index) const;
    bool cuspInView(int index) const;
    // The user point of point index 21-32, nullptr when there is none.
    const TInfoPlanetaFijo* userPoint(int index) const;
    // The event slot at index, nullptr when there is none.
    const TDataEvent* eventSlot(int index) const;
};

// The chart data unit's lists (reads DMRdx()).
DrawContext CurrentDrawContext();

// Where a page leaves what the wheel interaction reads: the hit regions of
// its glyphs and house numbers and the area of its last wheel. Only the
// screen's page supplies one, so that a printed or exported page never
// replaces the screen's regions.
struct HitRegionSink {
    std::vector<TInfoRectDraw>* Regions = nullptr; // RectDrawList
    QRect* WheelArea = nullptr;                    // WheelArea (edges as RectFromEdges)
};

// The chart data unit's RectDrawList and WheelArea (reads DMRdx()).
HitRegionSink ScreenHitRegionSink();
