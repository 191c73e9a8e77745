#pragma once

// What the main window's printing and exports share.

#include "drawing/ChartExports.h"

// The main window's chart page (its charts, options, wheels and chart
// setup) drawn for a printer or an export; the screen's hit regions stay.
PageDraw MainPageDraw();
