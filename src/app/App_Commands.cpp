// The main window's own commands: the option toggles of the page, the
// position-text format, author mode and its panel, the manual window, the
// horizon focus, the about box and the splash window, the graphs' choices
// from the keyboard, and the buttons that follow the closing of their tool
// window.

#include "app/App_Main.h"
#include "tools/forms/KSTR_AstroSetUp.h"

#include "app/App_StartUp.h"
#include "app/KSTR_About.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "model/KSTR_DataRdx.h"
#include "reports/forms/Report_Main.h"

#include <QAction>
#include <QDockWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Each handler here changes the current options or the visibility of a window, then brings the
// controls that show that state into line. The page options pass through one routine that flips a
// flag in AppOpcionesCurrent, sets its toolbar button and refreshes the main views, so the options
// hold the state and the buttons mirror it. Toolbar buttons are found by object name, so renaming
// one in the toolbar cuts it off from its command. The toolbar, the tool windows and the panels
// have to exist before connectCommandControls runs.
QToolButton* barButton(const QToolBar* bar, const QString& name)
{
    return bar->findChild<QToolButton*>(name);
}

} // namespace

// ---------------------------------------------------------------------------
// Options of the page

void TFormMain::toggleOption(bool TAppOpciones::*option, const char* buttonName)
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    // The member pointer selects the flag, so one routine serves each bool option and a new toggle
    // needs only a one-line handler.
    options.*option = !(options.*option);
    // A null name means there is no button to keep in step. The button is set from the option
    // rather than flipped, so both agree even when the click has already changed the button.
    if (buttonName) {
        if (QToolButton* b = barButton(m_toolBar, QLatin1String(buttonName)))
            b->setChecked(options.*option);
    }
    RefreshMainViews(true);
}

void TFormMain::ActionViewHeaderExecute() { toggleOption(&TAppOpciones::ViewHeader, "SBMViewHeader"); }

void TFormMain::ActionViewTableExecute() { toggleOption(&TAppOpciones::ViewTable, "SBMViewTable"); }

void TFormMain::ActionViewPosItem30Execute() { toggleOption(&TAppOpciones::Positions30, nullptr); }

void TFormMain::ActionViewHorizonExecute() { toggleOption(&TAppOpciones::HorizonView, nullptr); }

void TFormMain::ActionViewManExecute() { toggleOption(&TAppOpciones::ManView, nullptr); }

void TFormMain::ActionResaltAspectExecute()
{
    TDMRdx& chart = DMRdx();
    // Without highlighting no object stays selected for it.
    if (chart.AppOpcionesCurrent.HighlightAspect)
        chart.InfoItemIndex.fill(-1);
    // The flip comes last because the test above reads the old value: true there means
    // highlighting is about to go off. The refresh inside the call then finds the selection
    // already cleared.
    toggleOption(&TAppOpciones::HighlightAspect, "SBResaltAsp");
}

void TFormMain::SBMViewPosTxt00Click(int format)
{
    DMRdx().AppOpcionesCurrent.PositionFormat = format;
    // Formats 0 to 3 belong to the buttons SBMViewPosTxt00 to SBMViewPosTxt03, the number being
    // padded to two digits. Setting all four leaves just the chosen one down; a format outside the
    // range would leave them all up.
    for (int k = 0; k < 4; ++k) {
        if (QToolButton* b =
                barButton(m_toolBar, QStringLiteral("SBMViewPosTxt%1").arg(k, 2, 10, QLatin1Char('0'))))
            b->setChecked(k == format);
    }
    RefreshMainViews(true);
}

void TFormMain::ActionViewPosTxtExecute()
{
    // Steps to the next format and wraps round: 2 gives 3, and 3 gives (3 + 1) % 4 = 0.
    SBMViewPosTxt00Click((DMRdx().AppOpcionesCurrent.PositionFormat + 1) % 4);
}

// ---------------------------------------------------------------------------
// Author mode, panels and windows

void TFormMain::ActionAuthorModeExecute()
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    // The flag changes first because the controls below are set from its new value. A report
    // window made later reads the same flag when it is created.
    options.AuthorMode = !options.AuthorMode;
    m_wheel->ui.SBAuxListAsp->setVisible(options.AuthorMode);
    m_wheel->ui.PanelAuxCont->setVisible(options.AuthorMode);
    m_wheel->ui.MemoMemory->setVisible(options.AuthorMode);
    if (m_report)
        m_report->setAuthorMode(options.AuthorMode);
}

void TFormMain::ActionViewAuxBarExecute()
{
    QWidget* panel = m_wheel->ui.PanelAuxCont;
    // The panel opens only when it is hidden and author mode is on; in the other cases this hides
    // it.
    panel->setVisible(panel->isHidden() && DMRdx().AppOpcionesCurrent.AuthorMode);
    // Reads the panel again after the change, so the memo follows what really happened, including
    // a refusal outside author mode.
    m_wheel->ui.MemoMemory->setVisible(!panel->isHidden());
}

void TFormMain::ActionViewTWManualExecute()
{
    QDockWidget* manual = toolWindow(QStringLiteral("TWManual"));
    manual->setVisible(manual->isHidden());
}

void TFormMain::ActionRotateHorizonExecute()
{
    if (!toolWindow(QStringLiteral("TWSetUpAstrologia"))->isHidden())
        m_setup->ui.CBHorizonte->setFocus(Qt::ShortcutFocusReason);
}

void TFormMain::ActionViewAboutExecute()
{
    // The chart set-up dialog closes first (and asks about a modified file).
    if (m_setUpWindow)
        m_setUpWindow->close();
    ShowAboutBox(this, DM().DataSetUp.Hint);
}

void TFormMain::ActionViewSplashFormExecute() { m_dialogs.showSplash(false); }

void TFormMain::ActionExportPersonsTextExecute()
{
    if (CurrentKind() == RecordKind::Persons)
        ExportPersonsBirthText(this);
}

void TFormMain::ActionViewGraphMoveTipoModeloExecute() { cycleRadioGroup(m_graphPanel->ui.RGTwoModelos); }

void TFormMain::ActionViewGraphMoveTipoGraphExecute()
{
    cycleRadioGroup(m_graphPanel->ui.RGTipViewGraphElementos);
}

void TFormMain::ActionControlMoveDateTagExecute()
{
    // One slot serves several actions, told apart by their Tag property. Without a sending action
    // the step is 1; an action that has no Tag gives 0.
    auto* action = qobject_cast<QAction*>(sender());
    ActionControlMoveDateExecute(action ? action->property("Tag").toInt() : 1);
}

// ---------------------------------------------------------------------------
// Tool windows closed by the user

void TFormMain::ChartToolWindowClose(const QString& dock)
{
    auto release = [this](const char* name) {
        if (QToolButton* b = barButton(m_toolBar, QLatin1String(name)))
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
        // The graphs are closing, so printing from the main window may be enabled again.
        updatePrintAction(true);
    } else if (dock == QLatin1String("TWDispositores")) {
        TWDispositoresClose();
    } else if (dock == QLatin1String("TWColorDraw")) {
        release("SBPaintRadix");
        RefreshMainViews(true);
    }
}

void TFormMain::updatePrintAction(bool graphsHidden)
{
    // Printing waits while the graphs are shown (they print from their own
    // window); an action without a handler stays off.
    if (auto* print = findChild<QAction*>(QStringLiteral("ActionControlPrint")))
        print->setEnabled(graphsHidden && print->property("Handled").toBool());
}

void TFormMain::connectCommandControls()
{
    for (int k = 0; k < 4; ++k) {
        QToolButton* b =
            barButton(m_toolBar, QStringLiteral("SBMViewPosTxt%1").arg(k, 2, 10, QLatin1Char('0')));
        // The lambda copies k, so each button keeps its own format number after the loop ends.
        connectCommand(b, &QToolButton::clicked, this, [this, k] { SBMViewPosTxt00Click(k); });
    }
    // The buttons start from the stored format. Only their checked state is set here, with no
    // refresh of the views.
    const int format = DMRdx().AppOpcionesCurrent.PositionFormat;
    for (int k = 0; k < 4; ++k)
        barButton(m_toolBar, QStringLiteral("SBMViewPosTxt%1").arg(k, 2, 10, QLatin1Char('0')))
            ->setChecked(k == format);
    // These are the six docks that ChartToolWindowClose knows by name; a new one needs an entry
    // here and a branch there.
    for (const char* name :
         {"TWAspectario", "TWPtoDig", "TWInfo00", "TWGraph", "TWColorDraw", "TWDispositores"})
        toolWindow(QLatin1String(name))->installEventFilter(this);
    m_wheel->ui.SBAuxListAsp->setVisible(DMRdx().AppOpcionesCurrent.AuthorMode);
    connectCommand(m_data->ui.SBExportLG, &QToolButton::clicked, this,
                   [this] { ExportPlacesToLgvFile(this); });
}
