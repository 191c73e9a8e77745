#pragma once

// The main window. Its areas (app/MainAreas.h) own the controls; this class
// connects them to its handlers, which keep their design names, and moves
// values between the controls and the two data units (TDMRdx: options,
// charts, slots; TDM: set-up, record lists, guard flags). The handlers are
// spread over files by topic: App_Main (creation, start-up, activation,
// close), App_Language, App_Slots, App_Views, App_Templates, App_Filters.

#include "app/App_StartUp.h"
#include "model/KSTR_TemplateAsv.h"

#include <QImage>
#include <QMainWindow>

#include <array>
#include <functional>
#include <vector>

class ColorDrawPanel;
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
class TemplateSetsPanel;
class WheelArea;
class ZodiacPanel;
struct TPointMatrixPanels;

// The number of info windows: TWInfo00 (all rings) and TWInfo01-04 (one ring each).
inline constexpr int kInfoWindowCount = 5;

// Shows text to the user, or asks (kind 0), through the program's notifier
// (the message box): kinds 0 question, 1 information, 2 error, 3 warning.
// Returns 1 for OK, 3 otherwise, as the message box does.
int MainMessageBox(const QString& text, int kind);

// The main window's caption: "Kestrune - v.9.00.135  [<contacts file name>]".
QString MainWindowCaption(const QString& contactsPath);

class TFormMain : public QMainWindow, public ITemplateWheelRows {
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
    TStartupOutcome FormCreate();
    // The labelled start-up steps.
    TStartupOutcome StartUpMainForm();
    // Step 8: its sub-steps, each with its own label.
    void InitMainControls();
    // The first activation fills the record list and sets the current event
    // slot to now; later activations do nothing.
    void FormActivate();
    // The close work: settings and tool-window positions (run by closeEvent).
    void FormClose();

    // -- Language (App_Language.cpp) ----------------------------------------------
    void ApplyLanguageToMainForm();
    void CBLanguageChange(int index);

    // -- Contacts file and slots (App_Slots.cpp) -------------------------------------
    void OpenDataFileAndSlots();
    void EnableDataControls();
    void UpdateEventButtons(const TEvento& event);

    // -- Views (App_Views.cpp) ---------------------------------------------------------
    void ApplyAppColor();
    void ApplyViewMode();
    void ApplyMoveDateShortcuts();
    void LayoutDataToolWindows();
    void RefreshMainViews(bool drawWheel);
    void PaintBoxRuedaPaint();

    // -- Templates and chart setup (App_Templates.cpp) --------------------------------
    void LoadChartSetup(int rdxIndex);
    void LBAstroTempFMClick();
    void BuildRadixList();
    void RefreshMainTableCombos();
    void ApplyTableSelection() override;
    void ShowDirectConverseCombos() override;
    void LBDirTemplatesClick();

    // -- View filters (App_Filters.cpp) --------------------------------------------------
    void FillItemCheckList(QListWidget* list);
    void SyncItemFilterLists();
    void UpdateItemActions();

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
    static const QStringList& ToolWindowsHiddenAtClose();
    // The four main panels: set-up, date and time, place, data.
    static const QStringList& MainPanels();
    // The off-screen image of the wheel, as drawn last.
    const QImage& WheelBitmap() const { return m_wheelBitmap; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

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
    TPointMatrixPanels pointMatrixPanels();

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
    QToolBar* m_toolBar = nullptr;
    QImage m_wheelBitmap;
    bool m_closing = false;
};
