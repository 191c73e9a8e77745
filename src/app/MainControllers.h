#pragma once

#include <type_traits>

// The areas of the main window. Each is a controller that owns its panels,
// the connections of their controls and its state; the handlers of those
// controls are its methods, named after the control and its event. The window makes them
// and hands each the others: an area calls another's public methods and
// never reaches into its panels' controls.

// The panels, windows and Qt classes the areas name.
class AspectTable;
class AspectTableModel;
class AspectTablePanel;
class ColorDrawPanel;
class ContactsPanel;
class DataPanel;
class DatePanel;
class DignityPanel;
class DispositorsPanel;
class FixedPointPanel;
class InfoToolWindow;
class NumerologyPanel;
class OrbsPanel;
class PlacePanel;
class ProgTableGrid;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPrinter;
class QToolBar;
class QToolButton;
class RadioGroup;
class ReturnsPanel;
class SetupPanel;
class SlotsPanel;
class StatGraphs;
class StatisticsPanel;
class SymbolicKeyPanel;
class TFormKSTRSetUp;
class TFormModTxt;
class TFormReporte;
class TFormSetupAspects;
class TFormTransitGraphics;
class TemplateSetsPanel;
class WheelArea;
class ZodiacPanel;
enum class RecordKind : int;
struct PointMatrixPanels;

// The areas.
class ChartToolsController;
class CommandsController;
class EventController;
class HostedWindowsController;
class OutputController;
class RecordListController;
class SlotsController;
class TemplateController;
class TFormMain;
class ViewFiltersController;
class ViewsController;
class WheelController;

struct MainControllers {
    SlotsController* eventSlots = nullptr;     // contacts file, person and event slots
    EventController* events = nullptr;         // date, time, place, steps, animation
    RecordListController* records = nullptr;   // record list, filter window
    ViewFiltersController* filters = nullptr;  // what the charts show
    TemplateController* templates = nullptr;   // template sets and chart setups
    WheelController* wheel = nullptr;          // wheel interaction, info windows, pen
    ViewsController* views = nullptr;          // refresh, view modes, panel layout
    ChartToolsController* charts = nullptr;    // chart tool windows
    CommandsController* commands = nullptr;    // the window's own commands
    OutputController* output = nullptr;        // printing and exports
    HostedWindowsController* hosted = nullptr; // windows of the other folders
};

// The area of class C among areas (for tables of handlers).
template <class C>
C* areaOf(const MainControllers& areas)
{
    if constexpr (std::is_same_v<C, SlotsController>)
        return areas.eventSlots;
    else if constexpr (std::is_same_v<C, EventController>)
        return areas.events;
    else if constexpr (std::is_same_v<C, RecordListController>)
        return areas.records;
    else if constexpr (std::is_same_v<C, ViewFiltersController>)
        return areas.filters;
    else if constexpr (std::is_same_v<C, TemplateController>)
        return areas.templates;
    else if constexpr (std::is_same_v<C, WheelController>)
        return areas.wheel;
    else if constexpr (std::is_same_v<C, ViewsController>)
        return areas.views;
    else if constexpr (std::is_same_v<C, ChartToolsController>)
        return areas.charts;
    else if constexpr (std::is_same_v<C, CommandsController>)
        return areas.commands;
    else if constexpr (std::is_same_v<C, OutputController>)
        return areas.output;
    else
        return areas.hosted;
}
