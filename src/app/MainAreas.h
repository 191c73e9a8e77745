#pragma once

// The areas of the main window: each a widget that owns the controls of its
// .ui file, under the program's control names. The main window
// connects them to its handlers and moves values between them and the core
// (app/App_Main.h); an area itself only holds its controls.

#include "ui_AspectTablePanel.h"
#include "ui_ColorDrawPanel.h"
#include "ui_DataPanel.h"
#include "ui_DatePanel.h"
#include "ui_DignityPanel.h"
#include "ui_DispositorsPanel.h"
#include "ui_InfoToolWindow.h"
#include "ui_OrbsPanel.h"
#include "ui_PlacePanel.h"
#include "ui_ReturnsPanel.h"
#include "ui_SetupPanel.h"
#include "ui_SlotsPanel.h"
#include "ui_StatisticsPanel.h"
#include "ui_TemplateSetsPanel.h"
#include "ui_WheelArea.h"
#include "ui_ZodiacPanel.h"

#include <QWidget>

// Declares an area class over its Ui class of the same name.
#define KESTRUNE_AREA(Name)                                                                                  \
    class Name : public QWidget {                                                                            \
    public:                                                                                                  \
        explicit Name(QWidget* parent = nullptr) : QWidget(parent) { ui.setupUi(this); }                     \
        Ui::Name ui;                                                                                         \
    };

// The record list (dock TWData).
KESTRUNE_AREA(DataPanel)
// The person and event slots (top of dock TWControlDate).
KESTRUNE_AREA(SlotsPanel)
// Date, time and time steps of the current event slot (dock TWControlDate).
KESTRUNE_AREA(DatePanel)
// The place of the current event slot (dock TWLugarGeo).
KESTRUNE_AREA(PlacePanel)
// Templates, wheels and view filters (dock TWSetUpAstrologia).
KESTRUNE_AREA(SetupPanel)
// The wheel, the author panel and the positions list (central widget).
KESTRUNE_AREA(WheelArea)
// One information window of the wheel (docks TWInfo00 .. TWInfo04).
KESTRUNE_AREA(InfoToolWindow)
// Orb settings (dock TWOrbes).
KESTRUNE_AREA(OrbsPanel)
// Solar and lunar returns (dock TWRevolution).
KESTRUNE_AREA(ReturnsPanel)
// Zodiac of each chart (dock TWTipCalculateRadix).
KESTRUNE_AREA(ZodiacPanel)
// Template sets (dock TWManageTemplates).
KESTRUNE_AREA(TemplateSetsPanel)
// Freehand pen colours (dock TWColorDraw).
KESTRUNE_AREA(ColorDrawPanel)
// Dispositors of the first chart (dock TWDispositores).
KESTRUNE_AREA(DispositorsPanel)
// Dignity matrix and point values (dock TWPtoDig).
KESTRUNE_AREA(DignityPanel)
// The aspect table of a chart (dock TWAspectario).
KESTRUNE_AREA(AspectTablePanel)
// The statistics graphs of a chart (dock TWGraph).
KESTRUNE_AREA(StatisticsPanel)

#undef KESTRUNE_AREA
