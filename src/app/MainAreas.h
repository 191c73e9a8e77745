#pragma once

// The panels of the main window: each a widget that holds the controls of its
// .ui file, under the program's control names. The area (controller) that
// owns a panel connects its controls and is the only one to read or write
// them (app/MainControllers.h).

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

class ChartToolsController;
class EventController;
class RecordListController;
class SlotsController;
class TemplateController;
class ViewFiltersController;
class ViewsController;
class WheelController;
struct PanelControls;

// Declares an area class over its Ui class of the same name. Its controls
// are private to the area that owns the panel (Owner): the other areas go
// through that area's methods. Tests and benchmarks reach them through
// PanelControls (tests/app/PanelControls.h).
#define KESTRUNE_PANEL_BODY(Name)                                                                            \
public:                                                                                                      \
    explicit Name(QWidget* parent = nullptr) : QWidget(parent) { ui.setupUi(this); }                         \
                                                                                                             \
private:                                                                                                     \
    friend struct PanelControls;                                                                             \
    Ui::Name ui;
#define KESTRUNE_AREA(Name, Owner)                                                                           \
    class Name : public QWidget {                                                                            \
        friend class Owner;                                                                                  \
        KESTRUNE_PANEL_BODY(Name)                                                                            \
    };

// The record list (dock TWData).
KESTRUNE_AREA(DataPanel, RecordListController)
// The person and event slots (top of dock TWControlDate).
KESTRUNE_AREA(SlotsPanel, SlotsController)
// Date, time and time steps of the current event slot (dock TWControlDate).
KESTRUNE_AREA(DatePanel, EventController)
// The place of the current event slot (dock TWLugarGeo).
KESTRUNE_AREA(PlacePanel, EventController)
// Templates, wheels and view filters (dock TWSetUpAstrologia): the template
// tab belongs to the templates, the filter tabs to the view filters.
class SetupPanel : public QWidget {
    friend class TemplateController;
    friend class ViewFiltersController;
    KESTRUNE_PANEL_BODY(SetupPanel)
};
// The wheel, the author panel and the positions list (central widget).
KESTRUNE_AREA(WheelArea, WheelController)
// One information window of the wheel (docks TWInfo00 .. TWInfo04).
KESTRUNE_AREA(InfoToolWindow, WheelController)
// Orb settings (dock TWOrbes).
KESTRUNE_AREA(OrbsPanel, ChartToolsController)
// Solar and lunar returns (dock TWRevolution).
KESTRUNE_AREA(ReturnsPanel, ChartToolsController)
// Zodiac of each chart (dock TWTipCalculateRadix).
KESTRUNE_AREA(ZodiacPanel, ViewsController)
// Template sets (dock TWManageTemplates).
KESTRUNE_AREA(TemplateSetsPanel, TemplateController)
// Freehand pen colours (dock TWColorDraw).
KESTRUNE_AREA(ColorDrawPanel, WheelController)
// Dispositors of the first chart (dock TWDispositores).
KESTRUNE_AREA(DispositorsPanel, ChartToolsController)
// Dignity matrix and point values (dock TWPtoDig).
KESTRUNE_AREA(DignityPanel, ChartToolsController)
// The aspect table of a chart (dock TWAspectario).
KESTRUNE_AREA(AspectTablePanel, ChartToolsController)
// The statistics graphs of a chart (dock TWGraph).
KESTRUNE_AREA(StatisticsPanel, ChartToolsController)

#undef KESTRUNE_AREA
#undef KESTRUNE_PANEL_BODY
