#pragma once

// The main window. It composes its areas: each area is a controller
// (app/MainControllers.h) that owns its panels, their connections and
// their state, with the handlers of its controls named after the control and its event.
// The window itself builds the docks and the toolbar, runs the start-up,
// the language, the look and the close, and holds the action table.

#include "app/App_Hosts.h"
#include "app/App_StartUp.h"
#include "app/MainControllers.h"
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
#include <utility>
#include <vector>

// The modal questions of the main window's slot commands: the program's
// dialogs, or a test's answers.
class IMainDialogs {
public:
    virtual ~IMainDialogs() = default;
    // The stored event beside the edited one; 1 saves the edited one.
    virtual int compareEvents(const TEvento& stored, const TEvento& edited) = 0;
    // The same for several slots at once (pairs of stored, edited), in one
    // box; 1 saves every edited one.
    virtual int compareChangedEvents(const std::vector<std::pair<TEvento, TEvento>>& changes) = 0;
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

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window with every area and tool window (hidden until the
    // positions are restored); nothing is read yet. dialogs shows the
    // start-up's error boxes and the splash window.
    explicit TFormMain(IStartupDialogs& dialogs, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The areas of the window.
    const MainControllers& areas() const { return m_areas; }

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
    // The first activation fills the record list and sets the current event
    // slot to now; later activations do nothing.
    void FormActivate();
    // The close work: settings and tool-window positions (run by closeEvent,
    // once the slots' changed events were saved or given up).
    void FormClose();
    bool isClosing() const { return m_closing; }
    // The pictures of the buttons (App_Look.cpp); again after the tool
    // windows are hosted.
    void ApplyButtonGlyphs();
    // The owner-drawn look of the lists, combos and tabs (App_Look.cpp).
    void InstallOwnerDrawing();

    // -- Language (App_Language.cpp) ----------------------------------------------
    void ApplyLanguageToMainForm();
    void CBLanguageChange(int index);
    // The hosted windows take the language loaded.
    void ApplyLanguageToHostedWindows();

    // -- Docks and toolbar -----------------------------------------------------------
    // A tool window by its name ("TWData" ...), nullptr for none.
    QDockWidget* toolWindow(const QString& name) const;
    QDockWidget* addToolWindow(const QString& name, const QString& title, QWidget* content,
                               Qt::DockWidgetArea area, bool visible);
    QToolBar* mainToolBar() const { return m_toolBar; }
    // A button of the main toolbar by its name.
    QToolButton* toolButton(const char* name) const;
    // The tool windows hidden by the close work.
    static const QStringList& toolWindowsHiddenAtClose();
    // The four main panels: set-up, date and time, place, data.
    static const QStringList& mainPanels();

    // -- Dialogs ------------------------------------------------------------------------
    // Replaces the modal questions (tests).
    void setDialogs(IMainDialogs* dialogs);
    IMainDialogs* mainDialogs() const { return m_mainDialogs; }
    IStartupDialogs& startupDialogs() const { return m_dialogs; }
    // Opens a web address with the desktop's browser: only http and https
    // addresses, or a file of the program folder named by its relative path
    // (the user's guide "help/index.html"; in English its version
    // "help/index.en.html" when there is one). Anything else is refused with
    // a message. False when refused or when no browser opened it.
    static bool OpenWebLink(const QString& address);

    // -- The areas' panels, for the language, the look and the tests ----------------------
    WheelArea* wheelArea() const;
    DataPanel* dataPanel() const;
    SlotsPanel* slotsPanel() const;
    DatePanel* datePanel() const;
    PlacePanel* placePanel() const;
    SetupPanel* setupPanel() const;
    DignityPanel* dignityPanel() const;
    TemplateSetsPanel* templateSetsPanel() const;
    MainWindowHosts& hosts() const;
    // The aspect set-up, the report window and its editor: made when first
    // asked for.
    TFormSetupAspects* aspectSetupWindow() const;
    TFormKSTRSetUp* setUpWindow() const;
    TFormReporte* reportWindow() const;
    TFormModTxt* reportEditor() const;
    TFormTransitGraphics* transitWindow() const;
    ContactsPanel* contactsPanel() const;
    TFormFilterData* filterWindow() const;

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
    void buildActions();
    void connectControls();
    void prepareControls();
    void fillWheelRowCombos();
    void fillProgColumnChecks();
    void loadPointMatrixAtStart();
    void loadFixedPointsAtStart();
    void setTitles();

    IStartupDialogs& m_dialogs;
    QToolBar* m_toolBar = nullptr;
    bool m_closing = false;
    std::unique_ptr<IMainDialogs> m_ownDialogs;
    IMainDialogs* m_mainDialogs = nullptr;
    // The areas, made by the constructor, deleted with the window (hosted
    // windows first: they call their host while they go).
    MainControllers m_areas;
};
