#pragma once

#include "drawing/Canvas.h"
#include "drawing/DrawContext.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QRect>
#include <QSize>

#include <array>
#include <memory>
#include <vector>

// The information panel of a point or cusp picked on the wheel: its own row
// followed by its aspects that pass the filters, each with its number, the
// aspect glyph, the other element and, in the wide form, separation,
// deviation and exactness. A panel of one ring, or one over all rings. The
// panel returns the size its tool window takes; it stores the selected
// row's aspect key and the element shown in the chart.

struct InfoPanelInputs {
    std::vector<std::unique_ptr<TDataRadix>>* Charts = nullptr;
    const TParametrosCfgRdx* Setup = nullptr; // the chart setup of the rows
    const TAppOpciones* Options = nullptr;
    const std::array<TRadixView, kRadixCount>* Views = nullptr;
    const DrawContext* Context = nullptr;
    const TParametrosCfgRdx* Setup2 = nullptr; // gives the font size and the glyph colour switch
    int ViewIndex = 0;    // the view whose table Setup2 reads (and the partner wheel with Between)
    int Ring = 0;         // the wheel of the element
    bool Between = false; // the ring's aspects were sought against the first wheel
    bool Wide = false;    // the wide form with separation texts
    TInfoRectDraw Region; // the hit region of the element
    QRect Area;           // the area cleared first (edges as RectFromEdges)
};

// The panel of one ring; returns the tool window's size (width 420 wide or
// 280, height the last row's y + 30).
QSize DrawInfoPanel(Canvas& canvas, const InfoPanelInputs& in);
// The panel over all rings (the element on the first wheel, its aspects to
// wheels 2 .. the options' wheels + 1); height the last row's y + 40.
QSize DrawInfoPanelAll(Canvas& canvas, const InfoPanelInputs& in);
