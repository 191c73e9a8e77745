#pragma once

// The main window. Its areas (app/MainAreas.h) own the controls; this class
// connects them to its handlers, which keep their design names, and moves
// values between the controls and the two data units (TDMRdx: options,
// charts, slots; TDM: set-up, record lists, guard flags). The handlers are
// spread over files by topic: App_Main (creation, start-up, activation,
// close), App_Language, App_Slots, App_Views, App_Templates, App_Filters.

#include "app/App_Hosts.h"
#include "app/App_StartUp.h"
#include "contacts/forms/RLV_FilterData.h"
#include "drawing/DrawContext.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/CommandGuard.h"

#include <QImage>
#include <QKeyCombination>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AspectTable;
class AspectTableModel;
class AspectTablePanel;
class ProgTableGrid;
class ColorDrawPanel;
class ContactsPanel;
class FixedPointPanel;
class NumerologyPanel;
class SymbolicKeyPanel;
class TFormKSTRSetUp;
class TFormModTxt;
class TFormReporte;
class TFormSetupAspects;
class TFormTransitGraphics;
class DataPanel;
class DatePanel;
class DignityPanel;
class DispositorsPanel;
class InfoToolWindow;
class OrbsPanel;
class PlacePanel;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QToolBar;
class QToolButton;
class ReturnsPanel;
class SetupPanel;
class SlotsPanel;
class StatGraphs;
class StatisticsPanel;
class RadioGroup;
class TemplateSetsPanel;
class WheelArea;
class ZodiacPanel;
class QAbstractButton;
class QAction;
class QCheckBox;
class QMenu;
class QMouseEvent;
class QPrinter;
enum class RecordKind : int;
struct PointMatrixPanels;

// The modal questions of the main window's slot commands: the program's
// dialogs, or a test's answers.
class IMainDialogs {
public:
    virtual ~IMainDialogs() = default;
    // The stored event beside the edited one; 1 saves the edited one.
    virtual int compareEvents(const TEvento& stored, const TEvento& edited) = 0;
    // A person of the person slots; -1 when the user cancels.
    virtual int choosePerson(QWidget* parent) = 0;
    // A name typed by the user; empty (cancelled) or the text.
    virtual std::optional<QString> askText(QWidget* parent, const QString& title, const QString& prompt) = 0;
    // The current record's summary with OK and Cancel (the info box's
    // flags): 1, 3, or 2 when OK was pressed for a record still in use.
    virtual int showItemInfo(int flags) = 0;
};

// The event id that frees an event slot.
inline constexpr int kFreeSlotEvent = -10;

// One action of the main window: its name, its shortcuts, its tag (the
// direction of a date step).
struct TMainAction {
    const char* Name;
    std::vector<QKeyCombination> Keys;
    int Tag = 0;
};
// Every action of the main window, in one table.
const std::vector<TMainAction>& MainActionTable();

// The number of info windows: TWInfo00 (all rings) and TWInfo01-04 (one ring each).
inline constexpr int kInfoWindowCount = 5;

// Shows text to the user, or asks (kind 0), through the program's notifier
// (the message box): kinds 0 question, 1 information, 2 error, 3 warning.
// Returns 1 for OK, 3 otherwise, as the message box does.
int MainMessageBox(const QString& text, int kind);

// The main window's caption: "Kestrune - v.9.00.135  [<contacts file name>]".
QString MainWindowCaption(const QString& contactsPath);

class TFormMain : public QMainWindow, public ITemplateWheelRows, public IRecordListHost {
    Q_OBJECT

public:
    // Builds the window with every area and tool window (hidden until the
    // positions are restored); nothing is read yet. dialogs shows the
    // start-up's error boxes and the splash window.
    explicit TFormMain(IStartupDialogs& dialogs, QWidget* parent = nullptr);
    ~TFormMain() override;

    // -- Creation, activation, close (App_Main.cpp) ------------------------------
    // The creation: the start-up steps, then the tool-window positions, the
    // graphs window's place, the data panels' layout and the all-panels
    // flag. Returns how it ended; a failure shows nothing (the program block
    // shows the outcome).
    StartupOutcome FormCreate();
    // The labelled start-up steps.
    StartupOutcome StartUpMainForm();
    // Step 8: its sub-steps, each with its own label.
    void InitMainControls();
    // The windows the program makes after the main window's start-up, which
    // live as long as it: the filter window, the record editors.
    void CreateDependentWindows();
    TFormFilterData* filterWindow() const { return m_filter; }
    // The first activation fills the record list and sets the current event
    // slot to now; later activations do nothing.
    void FormActivate();
    // The close work: settings and tool-window positions (run by closeEvent).
    void FormClose();
    // The pictures of the buttons (App_Look.cpp); again after the tool
    // windows are hosted.
    void ApplyButtonGlyphs();
    // The owner-drawn look of the lists, combos and tabs (App_Look.cpp).
    void InstallOwnerDrawing();

    // -- Language (App_Language.cpp) ----------------------------------------------
    void ApplyLanguageToMainForm();
    void CBLanguageChange(int index);

    // -- Contacts file and slots (App_Slots.cpp) -------------------------------------
    void OpenDataFileAndSlots();
    void EnableDataControls();
    void UpdateEventButtons(const TEvento& event);
    // Person personId into the current person slot, its natal event into the
    // current event slot.
    void LoadEventIntoSlot(int personId);
    // A database event (kFreeSlotEvent frees the slot) into the current event
    // slot, asking first about a modified event there.
    void SelectEventForSlot(int eventId);
    void ReplaceSlotEvent(int eventId);
    // The record list's double click: the current row's person or event into the slots.
    void LoadListRowIntoSlot();
    void SelectEventSlot(int slot);  // 1-9
    void SelectPersonSlot(int slot); // 1-4
    void SelectSlotButton(QAbstractButton* sender, QWidget* panel);
    void MarkSlotButtons(QWidget* panel);
    void SaveChangedEvents();
    void SaveCurrentEvent();
    void SaveEventAs();
    void UndoEventChanges();
    // True when no event slot holds eventId; with warn, a slot holding it
    // shows the astrology text 66.
    bool EventNotInSlots(int eventId, bool warn);
    void ResetAllEventSlots();
    void ResetEventSlotsOfRecord(int personId);
    void SBFileOpenClick();
    void SBFileNewClick();
    void SBFileSaveAsClick();
    void SBFileCompactClick();
    void RBDataAClick(int slot);
    void RBE1Click(int slot);
    void SBCleanDataPersonClick();
    void SBEventFreeClick();
    void SBEventFreeAllClick();
    void SBEventAddFMClick();
    void SBEventSaveFMClick();
    void SGListRegDblClick();
    void ActionControlDataSelectPersonaExecute();
    void ActionSelectPersonInCurrentEventExecute();
    void ActionControlDataSelectEventNextExecute();
    void ActionControlDataSelectEventPrevExecute();
    void ActionSelectCBDataToEventExecute();
    void ActionEventUndoExecute();

    // -- Event editing, time steps, animation (App_Events.cpp) ---------------------------
    // The current event slot into the controls, the charts recomputed, the views refreshed.
    void ShowCurrentEvent();
    // The controls of the date and place panels into the current slot; tag
    // says which controls changed (1 date and time, 10 coordinates, 20 the
    // place combo, 0 daylight saving).
    void ApplyEventEdits(int tag);
    // The current slot to now (0), today at 0:00 (1) or its own day at 0:00 (2).
    void SetEventDateNow(int tag);
    // One step of the current kind and amount, in days (StepAmount of the routines).
    double StepAmount() const;
    // Adds one step to the current slot; false when nothing changed (no database).
    bool StepEventDate();
    void CheckTimeStepMenu();
    void RBHoraGMTFMClick(int tag);
    void DateEditFMChange();
    void EditSearchCityFMChange();
    // The place buttons: a new place from the panel's coordinates, the
    // selected place edited, places imported from a file; then the combos
    // refilled and the slot's place taken from the combo.
    void SBLGAddFMClick();
    void SBLGEditFMClick();
    void SBLGImportFMClick();
    // The place and country combos refilled from the database, their
    // choices kept (after any record editor or the place import closed).
    void RefillPlaceCombos();
    void SBDateNowFMClick(int tag);
    void ActionControlMoveDateExecute(int direction);
    void ActionControlMoveDateNextExecute();
    void ActionControlMoveDatePrevExecute();
    void ActionTimeNowExecute();
    void RBMD1Click(int kind);
    void ipat01Click(int kind);
    void ActionControlSelectTipFastMoveExecute();
    void CBAnoTropicalClick();
    void aortropical1Click();
    void RxSliderTimeChange(int value);
    void ActionSliderTiempoCeroExecute();
    void ActionViewSliderTimeExecute();
    void SBAnimationClick();
    void TimerAnimationTimer();
    void N100ms1Click(int interval);
    void ActionRotateEventExecute();
    // The progression table of the chosen slots, its summary into LabelInfoProg.
    void CalcProgressionsIntoLabel();
    QTimer& TimerAnimation() { return m_animation; }

    // -- Views (App_Views.cpp) ---------------------------------------------------------
    void ApplyAppColor();
    void ApplyViewMode();
    void ApplyMoveDateShortcuts();
    void LayoutDataToolWindows();
    // Keeps the window and its floating tool windows inside the available
    // screen area. On a first start (no saved layout) the main panels are
    // arranged for the screen first: the record list shares the set-up
    // panel's side as a tab when the side of the date panel has no room for
    // it, and so does the place panel with the date panel.
    void FitWindowToScreen(bool arrangePanels);
    // A tool window just shown that would make the window taller or wider
    // than the screen floats instead, inside the screen.
    void KeepToolWindowOnScreen(QDockWidget* dock);
    void RefreshMainViews(bool drawWheel);
    void PaintBoxRuedaPaint();
    void SBMViewRuedaClick(int mode);
    void ActionControlTipInfoAstroExecute();
    void SBColorInfo0Click(int mode);
    void ActionControlTipColorExecute();
    void ActionViewTBExecute(const QString& panel); // Ctrl+1 .. Ctrl+4
    void ActionViewAllShowHideExecute();
    void ActionTWModeViewJoinExecute();
    void ActionTWModeViewExecute();
    void ActionViewFloatExecute();
    void ActionFullScreenExecute();
    void ApplyFullScreen();
    void ActionViewTWMainExecute();
    void ActionChangeViewSizeExecute();
    void CBSizeWindowChange(int index);
    void SetWindowSizePreset(int index);
    // Docks window at dock area at the place position (the panels stack in
    // their order); position grows by the window's height + 5.
    void DockToolWindowAt(QDockWidget* window, Qt::DockWidgetArea dock, int& position);
    void RGRadixTipCalculateClick();
    void RGTipCalculateClick();
    void SBTipCalculateClick();

    // -- Wheel interaction (App_Wheel.cpp) -----------------------------------------------
    void PaintBoxRuedaMouseDown(QMouseEvent* event);
    void PaintBoxRuedaMouseMove(QMouseEvent* event);
    void PaintBoxRuedaMouseUp(QMouseEvent* event);
    // Information window 0 (all rings) or 1-4 (rings 0-3) for the glyph last
    // picked on ring: caption, place (at the mouse point at, or at the glyph),
    // visibility and panel.
    void ShowInfoToolWindow(int window, bool atMouse, QPoint at, int ring);
    QString InfoWindowCaption(const TInfoRectDraw& entry, bool allRings) const;
    void PaintBoxInfoPaint(int window);
    void PaintBoxInfo01MouseDown(int window, QMouseEvent* event);
    void PaintBoxInfo01MouseMove(int window, QMouseEvent* event);
    void TWInfo01Close(int ring);
    void ActionDrawExecute();
    void ColorGridClick(const QColor& colour);
    InfoToolWindow* infoWindow(int window) const { return m_info[window]; }

    // -- Chart tool windows (App_ToolWindows.cpp) ---------------------------------------
    // The chart the aspect table and the graphs show (0-3).
    int chosenChart() const;
    // The aspect table of the chosen chart, and its graphs when their window
    // is shown and they were computed once.
    void UpdateAspectStats();
    QString aspectTableCaption() const;
    const AspectTableModel& aspectTableModel() const;
    void ActionViewAspectTableExecute();
    void RGSelectListAsp1Click();
    void RGSelectListAsp2Click();
    // The aspect strength threshold (per cent) of the wheel and the tables.
    void RxSliderAspFuerzaChange();
    // The aspects of charts 1-4 shown on the wheel (R1-R4, all, none) and the
    // rings' visibility from the options (VR).
    void CBViewAspR1Click();
    void SBViewRxAllClick(bool all);
    void SBViewRadixClick();
    void ActionViewGraphExecute();
    void RGTipGraphClick();
    // The next item of a radio group (wrapping), then the graphs redrawn.
    void cycleRadioGroup(RadioGroup* group);
    int graphComputations() const { return m_graphComputations; }
    void RGModOrbeAspClick();
    void SBOrbeFix0Click(int orb);
    void RGTipModOrbClick();
    void CBTRadixChange();
    void SBCalcRevolutionClick();
    void SBPtoMedioClick();
    // The dispositors window: shown while SBDispo is down and the two chart
    // models are on; its picture from the first chart's cross aspects.
    void SBDispoClick();
    void TWDispositoresClose();
    void PBDispositoresPaint();
    // The detail of the aspect in a cell of the aspect table (column, row
    // of the grid) into PaintBoxAspectDetails and LabelInfoAsp; the cell is
    // remembered for the repaints.
    void ShowAspectCellInfo(int column, int row);
    void PaintBoxAspectDetailsPaint();
    // Selects the chart and the cell of the aspect last picked in its
    // information panel.
    void LocateAspectInTable(int chart);
    QPoint aspectCell() const { return m_aspectCell; }
    // The balance boxes of the graphs window: tag 0 chart 1's ecliptic
    // model, 1 its mundane model, 2 the chosen chart's drawn aspects.
    void PaintBoxGrapEclPaint(int tag);
    // The current event slot moved to RXEdadAno years after event slot 1.
    void ApplyElapsedYears();
    void ActionViewPtosDigExecute();
    void SBRegModClick(int mode);
    void SGMatDigMouseDown(QMouseEvent* event);
    void ValMatDig01Click(int code);
    void RxP1Change(int tag, bool house);
    void SBAllPlanetaClick(bool all);
    void SBAllCasaClick(bool all);
    void SBPtoToAllClick(int tag);
    // The progressions grid SGInfo: filled by the refresh in the modes that
    // show it; a click marks a cell or, while searching, shows its arc to
    // the reference; a double click makes the cell the search's reference.
    void FillProgGrid();
    void SGInfoSelectCell(int row, int column);
    void SGInfoDblClick();
    void SBSearchProgClick();
    ProgTableGrid* progGrid() const { return m_progGrid; }
    AspectTablePanel* aspectTablePanel() const { return m_aspectTablePanel; }
    StatisticsPanel* statisticsPanel() const { return m_graphPanel; }
    OrbsPanel* orbsPanel() const { return m_orbs; }
    ReturnsPanel* returnsPanel() const { return m_returns; }
    QMenu* dignityMenu() const { return m_dignityMenu; }

    // -- The main window's own commands (App_Commands.cpp) ------------------------------
    void ActionViewHeaderExecute();
    void ActionViewTableExecute();
    void ActionViewPosItem30Execute();
    void ActionViewHorizonExecute();
    void ActionViewManExecute();
    // Highlighting off forgets the objects selected for it.
    void ActionResaltAspectExecute();
    // The position-text format (0-3) and its four buttons.
    void ActionViewPosTxtExecute();
    void SBMViewPosTxt00Click(int format);
    void ActionAuthorModeExecute();
    void ActionViewAuxBarExecute();
    void ActionViewTWManualExecute();
    void ActionRotateHorizonExecute();
    void ActionViewAboutExecute();
    void ActionViewSplashFormExecute();
    // The listed persons' birth data into a text file (only while the list shows persons).
    void ActionExportPersonsTextExecute();
    void ActionViewGraphMoveTipoModeloExecute();
    void ActionViewGraphMoveTipoGraphExecute();
    // The date step in the direction of the sending action's tag.
    void ActionControlMoveDateTagExecute();
    // The user closed a chart tool window: its button is released.
    void ChartToolWindowClose(const QString& dock);

    // -- Templates and chart setup (App_Templates.cpp) --------------------------------
    void LoadChartSetup(int rdxIndex);
    void LBAstroTempFMClick();
    void BuildRadixList();
    void RefreshMainTableCombos();
    void ApplyTableSelection() override;
    void ShowDirectConverseCombos() override;
    void LBDirTemplatesClick();
    void LBTemplateAstroFMClick();
    void LBFilesRdxFMClick();
    void LBFilesRdxFMChange();
    void Rdx0FMClick(int wheels);
    void SBWheelTileFMClick(int layout);
    void CBHorizonteChange();
    void RGASPW0ABCM1Click(int tag);
    // The aspect mode of wheel 0-3: within the wheel or against the first.
    void RGTipModAspW0Click(int wheel);
    // "VT": the template lists shown while down.
    void SBViewPanelFilesConfigClick();
    // Activates the template set TemplateSet: its folders, point matrices,
    // astro-template files. When its folders are missing or the activation
    // fails, the set before stays in use (previous) and false is returned.
    bool LoadTemplateSet(const QString& previous);
    void LBDirTemplatesDblClick();
    void SBManageTemplateAddClick();
    void SBManageTemplateDelClick();
    void ActionViewManageTemplatesExecute();
    void CBAspFileChange();
    // The fixed orbs as texts of the orb buttons and the fixed-orb choice.
    void ShowFixedOrbs();
    void CBPtoMatFileChange();
    void SBPtoMatTemplateSaveClick();
    void SBPtoMatTemplateSaveAsClick();
    void SBPtoMatTemplateDelClick();
    void SBAuxOpenFileTemplateClick();

    // -- Record list and view filters (App_Filters.cpp) ---------------------------------
    void FillItemCheckList(QListWidget* list);
    void SyncItemFilterLists();
    void UpdateItemActions();
    void SBSelectTipData01Click(int tag);
    void ActionControlDataSelectNextExecute();
    void ActionControlDataSelectPrevExecute();
    void SBAscClick(int tag);
    void ActionControlListSelectExecute();
    void SBItemSelectAllClick(int mode);
    void ActionControlViewShowInfoExecute();
    void ActionControlViewShowInfoChangeExecute();
    void ActionItemAddExecute();
    void ActionItemEditExecute();
    void ActionItemDelExecute();
    void ActionItemDelListExecute();
    void ApplyItemChecks();
    void ApplyCuspChecks();
    // The presets of the point, cusp and aspect lists by the button's tag
    // (SBItemAllClick, SBCuspAllClick, SBAspAllClick).
    void ApplyItemPresetButton(int tag);
    void ApplyCuspPresetButton(int tag);
    void ApplyAspectTypeButtons(int tag);
    void SetAspectTypeShown(int index, bool shown);
    void ToggleAspectCheck(int index);
    // The captions of the aspect check boxes from the aspect definitions.
    void ShowAspectCheckBoxes();
    void FilterItemsByHouse();
    void CBAspItemRegClick();
    void RGTipFilterAspClick();
    void RGTipFilterAspViewClick();
    void CBFilterAspOSClick(int tag);
    void ApplyProgColumnChecks();
    void SetAllProgColumns(int tag);
    void SBResetIdColProgClick();
    void WheelRowComboChanged(QComboBox* combo);
    void CBTipDataNatalChange();
    QCheckBox* aspectCheckBox(int index) const { return m_aspectBoxes[index]; }
    void ActionControlViewFilterExecute();
    void ActionResetFilterDataExecute();
    void CBFilterPersonasIsMainClick();
    void CBFilterSelectClick();
    void EditFilterNameChange(const QString& text);
    void CBEventsA_DClick();

    // -- Printing and exports (App_Printing.cpp, App_Exports.cpp) ----------------------
    // The print dialog (ActionControlPrint, Ctrl+P) and the jobs it starts.
    void ActionControlPrintExecute();
    void PrintRadix();
    void PrintChartList();
    // The tool windows' own print buttons: the aspect table and the
    // statistics graphs, straight to the printer.
    void SBPrintAspectarioClick();
    void SBPrintGraphsClick();
    // The chart page as a GIF picture (ActionToGIF) or in an RTF document
    // (ActionToRTF, Ctrl+R), saved where the user chooses.
    void ActionToGIFExecute();
    void ExportWheelToRtf();
    // The author's dumps of the computed charts, written to the data folder.
    void SBViewAspectosClick();
    void SBViewPosClick();
    void SBAuxListAspClick();
    // The printer of the print jobs (its set-up is kept while the program runs).
    QPrinter& printer();
    int ScreenPixelsPerInch() const;

    // -- What the filter window asks (IRecordListHost) ----------------------------------
    void updateItemActions() override { UpdateItemActions(); }
    void showNameFilter(const QString& text) override;
    void showPersonFilterChoices(bool mainOnly, bool checkedOnly) override;
    void showSlotPersonChoices(bool on, const std::array<bool, kPersonSlotCount>& slotFlags) override;
    void filterWindowClosed() override;

    // -- Areas and tool windows ------------------------------------------------------------
    WheelArea* wheelArea() const { return m_wheel; }
    DataPanel* dataPanel() const { return m_data; }
    SlotsPanel* slotsPanel() const { return m_slots; }
    DatePanel* datePanel() const { return m_date; }
    PlacePanel* placePanel() const { return m_place; }
    SetupPanel* setupPanel() const { return m_setup; }
    DignityPanel* dignityPanel() const { return m_dignity; }
    TemplateSetsPanel* templateSetsPanel() const { return m_templateSets; }
    // A tool window by its name ("TWData" ...), nullptr for none.
    QDockWidget* toolWindow(const QString& name) const;
    QToolBar* mainToolBar() const { return m_toolBar; }
    // The tool windows hidden by the close work.
    static const QStringList& toolWindowsHiddenAtClose();
    // The four main panels: set-up, date and time, place, data.
    static const QStringList& mainPanels();
    // Replaces the modal questions (tests).
    void setDialogs(IMainDialogs* dialogs);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct StepFailure;
    template <class Work>
    void step(const QString& label, Work&& work);

    void buildWindow();
    void buildToolBar();
    void connectControls();
    QDockWidget* addToolWindow(const QString& name, const QString& title, QWidget* content,
                               Qt::DockWidgetArea area, bool visible);
    void prepareControls();
    void fillWheelRowCombos();
    void fillProgColumnChecks();
    void loadPointMatrixAtStart();
    void fillAspectFileCombo();
    void loadFixedPointsAtStart();
    void setTitles();
    // The dignity panel's controls for the point-matrix routines.
    PointMatrixPanels pointMatrixPanels();

    IStartupDialogs& m_dialogs;
    WheelArea* m_wheel = nullptr;
    DataPanel* m_data = nullptr;
    SlotsPanel* m_slots = nullptr;
    DatePanel* m_date = nullptr;
    PlacePanel* m_place = nullptr;
    SetupPanel* m_setup = nullptr;
    OrbsPanel* m_orbs = nullptr;
    ReturnsPanel* m_returns = nullptr;
    ZodiacPanel* m_zodiac = nullptr;
    TemplateSetsPanel* m_templateSets = nullptr;
    ColorDrawPanel* m_colorDraw = nullptr;
    DispositorsPanel* m_dispositors = nullptr;
    DignityPanel* m_dignity = nullptr;
    std::array<InfoToolWindow*, kInfoWindowCount> m_info{};
    AspectTablePanel* m_aspectTablePanel = nullptr;
    AspectTable* m_aspectTable = nullptr;
    StatisticsPanel* m_graphPanel = nullptr;
    std::array<StatGraphs*, 2> m_statGraphs{}; // the ecliptic (A) and mundane (B) model
    int m_graphComputations = 0;               // times the graphs were computed on a first showing
    DrawContext m_aspectContext;               // what the aspect table paints with
    QPoint m_aspectCell{-1, -1};               // the aspect table's cell last shown in detail (column, row)
    std::array<std::pair<int, int>, 3> m_balance{}; // (+) and (-) of the three balance boxes
    ProgTableGrid* m_progGrid = nullptr;
    std::pair<int, int> m_progSel{-1, -1}; // the selected cell: progression type, item index
    std::pair<int, int> m_progRef{-1, -1}; // the search's reference cell
    double m_progRefLon = 0;               // its longitude
    QMenu* m_dignityMenu = nullptr;        // PopupMenuDignidad
    QAction* m_dignitySign = nullptr;      // its caption item: point and sign
    QPoint m_dignityCell;                  // the matrix cell the menu is for (column, row)
    QToolBar* m_toolBar = nullptr;
    bool m_closing = false;
    std::unique_ptr<IMainDialogs> m_ownDialogs;
    IMainDialogs* m_mainDialogs = nullptr;
    QTimer m_animation;              // TimerAnimation: one step per tick while SBAnimation is down
    bool m_stepping = false;         // a date step is running
    int m_sliderValue = 0;           // the time slider's last value
    QMenu* m_stepMenu = nullptr;     // the time-step kinds (ipat01 .. ipat09, "año tropical")
    QMenu* m_intervalMenu = nullptr; // the animation intervals
    std::array<QCheckBox*, kAspectDefinitionCount> m_aspectBoxes{}; // AspectCheckBoxes
    TFormFilterData* m_filter = nullptr;
    bool m_freehandDrawing = false;       // FreehandDrawing: a stroke runs
    QColor m_penColour = QColor(Qt::red); // the freehand pen's colour
    bool freehandOn() const;
    bool allContactsShown() const;
    void connectWheelControls();
    void buildChartToolWindows();
    void connectToolWindowControls();
    void connectCommandControls();
    std::array<QCheckBox*, 4> ringAspectBoxes() const;
    void pickFixedPoint(QPoint pos);
    std::optional<double> progCellLongitude(int type, int item) const;
    void toggleOption(bool TAppOpciones::*option, const char* buttonName);
    void updatePrintAction(bool graphsHidden);
    void applyFilter();
    void placeButtonsDone(int placeId);
    void afterRecordEdit(RecordKind kind);
    void recomputeAspects();
    void recomputeCharts();
    void BuildAspectCheckBoxes();
    void connectFilterControls();
    void connectTemplateControls();
    void connectExportControls();
    std::shared_ptr<QPrinter> m_printer; // shared: QPrinter is incomplete here
    void buildActions();
    void buildMenus();
    void connectSlotControls();
    void connectEventControls();
    int currentEventSlot() const;
    TDataEvent& currentSlot();

    // ==== The windows of the other folders and the outside programs (App_Hosts.cpp) ====
public:
    // The windows that live as long as the main window (the report window
    // and its text editor, the aspect set-up, the pages of the contacts,
    // symbolic-key, user-points and numerology tool windows), made once
    // after the start-up.
    void CreateHostedWindows();
    MainWindowHosts& hosts() { return *m_hosts; }
    TFormReporte* reportWindow() const;
    TFormModTxt* reportEditor() const;
    TFormSetupAspects* aspectSetupWindow() const;
    // The chart set-up dialog and the transit graphs while open, else null.
    TFormKSTRSetUp* setUpWindow() const;
    TFormTransitGraphics* transitWindow() const;
    ContactsPanel* contactsPanel() const;
    SymbolicKeyPanel* symbolicKeyPanel() const;
    FixedPointPanel* fixedPointPanel() const;
    NumerologyPanel* numerologyPanel() const;
    // The hosted windows follow a refresh of the main views.
    void RefreshHostedWindows();
    // The hosted windows take the language loaded.
    void ApplyLanguageToHostedWindows();
    void ActionViewModReportesExecute();
    void ActionControlSetUpKSTRExecute();
    void ActionViewSetupAspectsExecute();
    void ActionViewGraphsTransitosExecute();
    void ActionViewContactosExecute();
    void ActionViewProgSimbExecute();
    void ActionViewPtoFijoExecute();
    void ActionSetProgSimbExecute();
    void SBViewNumerarClick();
    void ActionConvertRLOtoRLVExecute();
    void ActionDesinstExecute();
    void SBMHelpClick();
    // Opens a web address with the desktop's browser: only http and https
    // addresses; anything else is refused with a message. False when refused
    // or when no browser opened it.
    static bool OpenWebLink(const QString& address);
    // The folder the outside programs are started from (the program folder
    // unless a test sets another).
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

private:
    friend class MainWindowHosts;
    void connectHostedActions();
    std::unique_ptr<MainWindowHosts> m_hosts = std::make_unique<MainWindowHosts>(*this);
    QString m_programFolder;
    QPointer<TFormModTxt> m_reportEditor;
    QPointer<TFormReporte> m_report;
    QPointer<TFormSetupAspects> m_aspectSetup;
    QPointer<TFormKSTRSetUp> m_setUpWindow;
    QPointer<TFormTransitGraphics> m_transit;
    QPointer<ContactsPanel> m_contactsPanel;
    QPointer<SymbolicKeyPanel> m_symbolicKey;
    QPointer<FixedPointPanel> m_fixedPoints;
    QPointer<NumerologyPanel> m_numerology;
    // Deletes the hosted windows before the host object they call goes.
    struct HostedWindowsOwner {
        TFormMain* Main = nullptr;
        ~HostedWindowsOwner();
    } m_hostedOwner{this};
    // ==== end of the windows of the other folders ====
};
