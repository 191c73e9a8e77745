// The main window's own commands: the option toggles of the page, the
// position-text format, author mode and its panel, the manual window, the
// horizon focus, the about box and the splash window, the graphs' choices
// from the keyboard, and the buttons that follow the closing of their tool
// window.

#include "app/App_Main.h"
#include "app/Controllers.h"
#include "tools/forms/KSTR_AstroSetUp.h"
#include "tools/forms/ToolHandlers.h"

#include "app/App_StartUp.h"
#include "app/KSTR_About.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "model/KSTR_DataRdx.h"
#include "reports/forms/Report_Main.h"

#include <QAction>
#include <QDockWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Looks the button up by object name among the bar's descendants and gives null when there is
// none. A renamed button is therefore noticed at run time, not by the compiler.
QToolButton* barButton(const QToolBar* bar, const QString& name)
{
    return bar->findChild<QToolButton*>(name);
}

} // namespace

// ---------------------------------------------------------------------------
// Options of the page

CommandsController::CommandsController(TFormMain& main, const MainControllers& areas)
    : m_main(main), m_areas(areas)
{}

CommandsController::~CommandsController() = default;

// The pointer to member lets one routine flip whichever bool option the caller names. The button
// follows the new value through setChecked, which emits no clicked signal and so does not start
// the command again. The refresh comes last because the views are to be drawn with the option
// already flipped. A null buttonName is for options that have no button to keep in step.
void CommandsController::toggleOption(bool TAppOpciones::*option, const char* buttonName)
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    options.*option = !(options.*option);
    if (buttonName) {
        if (QToolButton* b = barButton(m_main.mainToolBar(), QLatin1String(buttonName)))
            b->setChecked(options.*option);
    }
    m_areas.views->RefreshMainViews(true);
}

void CommandsController::ActionViewHeaderExecute()
{
    toggleOption(&TAppOpciones::ViewHeader, "SBMViewHeader");
}

void CommandsController::ActionViewTableExecute() { toggleOption(&TAppOpciones::ViewTable, "SBMViewTable"); }

void CommandsController::ActionViewPosItem30Execute() { toggleOption(&TAppOpciones::Positions30, nullptr); }

void CommandsController::ActionViewHorizonExecute() { toggleOption(&TAppOpciones::HorizonView, nullptr); }

void CommandsController::ActionViewManExecute() { toggleOption(&TAppOpciones::ManView, nullptr); }

void CommandsController::ActionResaltAspectExecute()
{
    // The test below reads the value before the flip: true means that highlighting is about to go
    // off. The selections are cleared ahead of toggleOption because that call also redraws the
    // views.
    TDMRdx& chart = DMRdx();
    // Without highlighting no object stays selected for it.
    if (chart.AppOpcionesCurrent.HighlightAspect)
        chart.InfoItemIndex.fill(-1);
    toggleOption(&TAppOpciones::HighlightAspect, "SBResaltAsp");
}

// Takes a format from 0 to 3 and leaves just its button checked. The names carry two digits, so k
// = 2 looks for SBMViewPosTxt02. The loop sets all four buttons instead of the clicked one,
// because ActionViewPosTxtExecute arrives here without a click.
void CommandsController::SBMViewPosTxt00Click(int format)
{
    DMRdx().AppOpcionesCurrent.PositionFormat = format;
    for (int k = 0; k < 4; ++k) {
        if (QToolButton* b = barButton(m_main.mainToolBar(),
                                       QStringLiteral("SBMViewPosTxt%1").arg(k, 2, 10, QLatin1Char('0'))))
            b->setChecked(k == format);
    }
    m_areas.views->RefreshMainViews(true);
}

void CommandsController::ActionViewPosTxtExecute()
{
    // Goes round the four formats: 1 becomes 2, and 3 becomes (3 + 1) % 4 = 0.
    SBMViewPosTxt00Click((DMRdx().AppOpcionesCurrent.PositionFormat + 1) % 4);
}

// ---------------------------------------------------------------------------
// Author mode, panels and windows

void CommandsController::ActionAuthorModeExecute()
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    options.AuthorMode = !options.AuthorMode;
    m_areas.wheel->ShowAuthorControls(options.AuthorMode);
    // Asks for the report window only if it has been made already, so switching the mode does not
    // create one.
    if (TFormReporte* report = m_areas.hosted->reportWindowIfMade())
        report->setAuthorMode(options.AuthorMode);
}

void CommandsController::ActionViewAuxBarExecute()
{
    m_areas.wheel->ToggleAuthorPanel(DMRdx().AppOpcionesCurrent.AuthorMode);
}

void CommandsController::ActionViewTWManualExecute()
{
    QDockWidget* manual = m_main.toolWindow(QStringLiteral("TWManual"));
    // isHidden tells whether the dock itself was hidden, whereas isVisible would also be false for
    // an open dock whose main window is not showing. Using it keeps this a true toggle.
    manual->setVisible(manual->isHidden());
}

void CommandsController::ActionRotateHorizonExecute()
{
    // The combo is given the focus while its tool window is open; with the window hidden the
    // command does nothing.
    if (!m_main.toolWindow(QStringLiteral("TWSetUpAstrologia"))->isHidden())
        m_areas.templates->FocusHorizonCombo();
}

void CommandsController::ActionViewAboutExecute()
{
    // The chart set-up dialog closes first (and asks about a modified file).
    if (m_areas.hosted->setUpWindow())
        m_areas.hosted->setUpWindow()->close();
    ShowAboutBox(&m_main, DM().DataSetUp.Hint);
}

void CommandsController::ActionViewSplashFormExecute() { m_main.startupDialogs().showSplash(false); }

void CommandsController::ActionExportPersonsTextExecute() { ExportListedPersons(&m_main); }

void CommandsController::ActionViewGraphMoveTipoModeloExecute() { m_areas.charts->CycleGraphModels(); }

void CommandsController::ActionViewGraphMoveTipoGraphExecute() { m_areas.charts->CycleGraphElements(); }

// ---------------------------------------------------------------------------
// Tool windows closed by the user

void CommandsController::ChartToolWindowClose(const QString& dock)
{
    // Unchecking by setChecked emits no clicked signal, so the button's command does not run again
    // for a window that has just closed.
    auto release = [this](const char* name) {
        if (QToolButton* b = barButton(m_main.mainToolBar(), QLatin1String(name)))
            b->setChecked(false);
    };
    if (dock == QLatin1String("TWAspectario")) {
        release("SBViewAspectario");
    } else if (dock == QLatin1String("TWPtoDig")) {
        release("SBViewPtosDign");
    } else if (dock == QLatin1String("TWInfo00")) {
        release("SBViewAllContacts");
    } else if (dock == QLatin1String("TWGraph")) {
        release("SBViewGraph");
        // With the graphs gone, the main window's own print command may come back on.
        updatePrintAction(true);
    } else if (dock == QLatin1String("TWDispositores")) {
        m_areas.charts->TWDispositoresClose();
    } else if (dock == QLatin1String("TWColorDraw")) {
        release("SBPaintRadix");
        m_areas.views->RefreshMainViews(true);
    }
}

// Both conditions must hold. An action that lacks the Handled property reads as false and
// therefore stays off even when the graphs are hidden.
void CommandsController::updatePrintAction(bool graphsHidden)
{
    // Printing waits while the graphs are shown (they print from their own
    // window); an action without a handler stays off.
    if (auto* print = m_main.findChild<QAction*>(QStringLiteral("ActionControlPrint")))
        print->setEnabled(graphsHidden && print->property("Handled").toBool());
}

// This and lockUndoAction each store one flag and then apply both, so the two callers may report
// in either order without overwriting each other's state.
void CommandsController::updateUndoAction(bool undoable)
{
    m_undoable = undoable;
    applyUndoAction();
}

void CommandsController::lockUndoAction(bool locked)
{
    m_undoLocked = locked;
    applyUndoAction();
}

// The one place where the action is switched. It is on for undoable and not locked, and off for
// the other three combinations; setting it elsewhere would break that rule.
void CommandsController::applyUndoAction()
{
    if (auto* undo = m_main.findChild<QAction*>(QStringLiteral("ActionEventUndo")))
        undo->setEnabled(m_undoable && !m_undoLocked);
}

// Needs the tool bar with its four format buttons and the six tool windows to be built already,
// since their pointers are used here without a test.
void CommandsController::connectCommandControls()
{
    for (int k = 0; k < 4; ++k) {
        QToolButton* b = barButton(m_main.mainToolBar(),
                                   QStringLiteral("SBMViewPosTxt%1").arg(k, 2, 10, QLatin1Char('0')));
        // k is captured by value, so each button keeps its own format after the loop has ended.
        connectCommand(b, &QToolButton::clicked, this, [this, k] { SBMViewPosTxt00Click(k); });
    }
    // The buttons start from the stored format. Setting the check marks emits no clicked signal,
    // so this neither stores a format nor redraws the views.
    const int format = DMRdx().AppOpcionesCurrent.PositionFormat;
    for (int k = 0; k < 4; ++k)
        barButton(m_main.mainToolBar(), QStringLiteral("SBMViewPosTxt%1").arg(k, 2, 10, QLatin1Char('0')))
            ->setChecked(k == format);
    // With the filter installed, the docks' events pass through the main window first. The names
    // are the ones ChartToolWindowClose tells apart.
    for (const char* name :
         {"TWAspectario", "TWPtoDig", "TWInfo00", "TWGraph", "TWColorDraw", "TWDispositores"})
        m_main.toolWindow(QLatin1String(name))->installEventFilter(&m_main);
    m_areas.wheel->ShowAuthorListButton(DMRdx().AppOpcionesCurrent.AuthorMode);
    // Nothing to undo until a slot holds a changed event.
    applyUndoAction();
}

void CommandsController::SBExportLGClick() { ExportPlacesToLgvFile(&m_main); }
