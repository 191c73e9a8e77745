// The windows of the other folders as the main window opens, closes and
// answers them: the report window and its text editor, the chart and aspect
// set-up dialogs, the transit graphs, the pages of the contacts search,
// symbolic key, user points and numerology tool windows; and the outside
// programs and web links the main window starts.

#include "app/App_Hosts.h"

#include "app/App_Main.h"
#include "app/Controllers.h"
#include "app/KSTR_About.h"
#include "app/KSTR_Splash.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_TemplateAsv.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "platform/Texts.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/Report_Main.h"
#include "tools/KSTR_AspectStats.h"
#include "tools/forms/FixedPointPanel.h"
#include "tools/forms/KSTR_AstroSetUp.h"
#include "tools/forms/KSTR_StatGraphs.h"
#include "tools/forms/NumerologyPanel.h"
#include "tools/forms/SymbolicKeyPanel.h"
#include "tools/forms/TFormTransitGraphics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// The actions a report window switches off while it is active.
constexpr const char* kReportLockedActions[] = {
    "ActionControlMoveDateNext",
    "ActionControlMoveDatePrev",
    "ActionViewTB01",
    "ActionViewTB02",
    "ActionViewTB03",
    "ActionViewTB04",
    "ActionItemAdd",
    "ActionItemEdit",
    "ActionItemDel",
    "ActionEventUndo",
};

QToolButton* toolButton(const TFormMain& main, const char* name)
{
    return main.mainToolBar()->findChild<QToolButton*>(QLatin1String(name));
}

void setButtonDown(const TFormMain& main, const char* name, bool down)
{
    if (QToolButton* button = toolButton(main, name))
        button->setChecked(down);
}

// Shows the tool window dock when it is hidden, else hides it; its toolbar
// button follows. True when it is shown now.
bool toggleToolWindow(const TFormMain& main, const char* dock, const char* button)
{
    QDockWidget* window = main.toolWindow(QLatin1String(dock));
    const bool visible = window->isHidden();
    window->setVisible(visible);
    setButtonDown(main, button, visible);
    return visible;
}

// Swallows the tool tips of every window while hints are off.
class HintBlocker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

} // namespace

MainWindowHosts::MainWindowHosts(TFormMain& main) : m_main(main) {}

MainWindowHosts::~MainWindowHosts() = default;

// ---------------------------------------------------------------------------
// Shared answers

void MainWindowHosts::refreshMainViews() { m_main.areas().views->RefreshMainViews(true); }

void MainWindowHosts::showCurrentEvent() { m_main.areas().events->ShowCurrentEvent(); }

void MainWindowHosts::recomputeCharts() { m_main.areas().filters->recomputeCharts(); }

// ---------------------------------------------------------------------------
// The report window's pictures

void MainWindowHosts::applyAspectPreset(int preset)
{
    // 1 all, 2 none, 3 the principal ones, 4 the others: the buttons "T",
    // "N", "P" and "! P".
    switch (preset) {
    case 1: m_main.areas().filters->ApplyAspectTypeButtons(1); break;
    case 2: m_main.areas().filters->ApplyAspectTypeButtons(-1); break;
    case 3: m_main.areas().filters->ApplyAspectTypeButtons(0); break;
    case 4: m_main.areas().filters->ApplyAspectTypeButtons(2); break;
    default: break;
    }
}

int MainWindowHosts::orbMode() const { return m_main.areas().charts->orbModel(); }

int MainWindowHosts::fixedOrb() const { return m_main.areas().charts->fixedOrbChoice(); }

bool MainWindowHosts::fixedHorizon() const { return m_main.areas().templates->fixedHorizon(); }

bool MainWindowHosts::viewAllBitmaps() const { return m_main.areas().wheel->allPicturesMarked(); }

// A report's statistics graphs are drawn off screen from the same counts
// and with the same drawing as the graphs window, at the size each graph
// has in that window laid out for a report: 800 pixels wide, each model's
// panel 310 high, the houses graph in its left 40 % and the four group
// graphs in quadrants of the rest. The window itself is left as it is.
void MainWindowHosts::beginGraphs() { m_graphContext = CurrentDrawContext(); }

QImage MainWindowHosts::statisticsGraph(const QString& chart, int graphType, int labelStyle)
{
    const TDMRdx& unit = DMRdx();
    if (unit.RadixSlots.empty())
        return {};
    static const QStringList kinds = {QStringLiteral("ChartAspCasas"), QStringLiteral("ChartAspTipo"),
                                      QStringLiteral("ChartAspClase"), QStringLiteral("ChartAspAngle"),
                                      QStringLiteral("ChartAspItems")};
    const int graph = static_cast<int>(kinds.indexOf(chart.left(chart.size() - 1)));
    const QChar model = chart.isEmpty() ? QChar() : chart.back();
    if (graph < 0 || (model != QLatin1Char('A') && model != QLatin1Char('B')))
        return {};
    const ChartToolsController* charts = m_main.areas().charts;
    ModelGraphChoice choice;
    choice.Signs = graphType != 1;
    charts->ReadGraphCounting(choice);
    choice.Activated = DM().FormMainActivated;
    choice.Table = unit.RadixViews[0].CT;
    // The models are the first chart's.
    const PanelGraphs graphs = ModelPanelGraphs(
        *unit.RadixSlots[0], model == QLatin1Char('A') ? GraphPanel::ModelA : GraphPanel::ModelB, unit,
        m_graphContext ? *m_graphContext : CurrentDrawContext(), choice);
    const GraphData* data[] = {&graphs.Houses, &graphs.Type, &graphs.Class, &graphs.Angle, &graphs.Items};
    constexpr int kWidth = 800, kPanelHeight = 310;
    const int housesWidth = static_cast<int>(0.4 * kWidth);
    // The sign graphs without the class graph ("Solo P. Grupo") give the
    // type graph its whole row.
    const bool wholeRow = graph == 1 && choice.Signs && choice.OnlyGroupPoints;
    const QSize size = graph == 0 ? QSize(housesWidth, kPanelHeight)
                       : wholeRow ? QSize(kWidth - housesWidth, kPanelHeight / 2)
                                  : QSize((kWidth - housesWidth) / 2, kPanelHeight / 2);
    // Without titles, as the report lays the window out; the houses graph of
    // the aspects shows no marks.
    const int marks = graph == 0 && !choice.Signs ? 6 : labelStyle;
    // In the 3-D view, at the depth, the graphs window shows.
    return GraphPicture(*data[graph], graph == 0, false, charts->graphsSolid(), marks, size,
                        charts->graphs3D(), charts->statGraphs()[0]->depthPercent());
}

void MainWindowHosts::endGraphs(bool) { m_graphContext.reset(); }

// ---------------------------------------------------------------------------
// The report window

int MainWindowHosts::recordCount() const { return m_main.areas().records->listRowCount(); }

bool MainWindowHosts::loadRecord(int row)
{
    RecordListController* records = m_main.areas().records;
    if (!records->SelectListRow(row))
        return false;
    // Only persons and events give a chart. The row is loaded when the first
    // chart, the one a report is composed for, shows its record afterwards:
    // a person without a birth, an event gone from the database or a slot
    // that kept its changed event leave another chart there.
    const RecordKind kind = CurrentKind();
    if (kind != RecordKind::Persons && kind != RecordKind::Events)
        return false;
    const TDataItem* item = records->currentListItem();
    if (!item)
        return false;
    const int id = item->Id;
    m_main.areas().eventSlots->SGListRegDblClick();
    const TEvento& shown = DMRdx().RadixSlots.front()->Event;
    return shown.IdEvento >= 0 &&
           (kind == RecordKind::Persons ? shown.Id_Persona == id : shown.IdEvento == id);
}

void MainWindowHosts::enableMainActions(bool enable)
{
    for (QAction* action : m_main.actions()) {
        const QVariant tag = action->property("Tag");
        const bool locked =
            (tag.isValid() && tag.toInt() == 0) ||
            std::any_of(std::begin(kReportLockedActions), std::end(kReportLockedActions),
                        [&](const char* name) { return action->objectName() == QLatin1String(name); });
        if (locked)
            action->setEnabled(enable);
    }
    // Undo follows the slot again, the record commands the record list.
    m_main.areas().commands->lockUndoAction(!enable);
    if (enable)
        m_main.areas().records->UpdateItemActions();
}

void MainWindowHosts::reportWindowClosed() { setButtonDown(m_main, "SBViewReport", false); }

void MainWindowHosts::showAbout()
{
    if (m_main.areas().hosted->setUpWindow())
        m_main.areas().hosted->setUpWindow()->close();
    ShowAboutBox(&m_main, DM().DataSetUp.Hint);
}

int MainWindowHosts::aspectFilterView() const { return m_main.areas().filters->aspectFilterView(); }

void MainWindowHosts::setAspectFilter(int mode) { m_main.areas().filters->SetAspectFilter(mode); }

void MainWindowHosts::setAllItems(bool shown) { m_main.areas().filters->SetAllItems(shown); }

void MainWindowHosts::clearCusps() { m_main.areas().filters->ClearCusps(); }

void MainWindowHosts::checkCusp(int h)
{
    if (m_main.areas().filters->CheckCusp(h))
        m_main.areas().filters->ApplyCuspChecks();
}

void MainWindowHosts::checkItem(int i)
{
    if (m_main.areas().filters->CheckItem(i))
        m_main.areas().filters->ApplyItemChecks();
}

void MainWindowHosts::setManualAspectFilter(bool on) { m_main.areas().filters->SetManualAspectFilter(on); }

std::vector<int> MainWindowHosts::checkedItems() const { return m_main.areas().filters->checkedItems(); }

void MainWindowHosts::saveGraphWindow()
{
    const QDockWidget* graphs = m_main.toolWindow(QStringLiteral("TWGraph"));
    m_graphWindow = {true, graphs->isVisible(), graphs->isFloating(), graphs->saveGeometry()};
}

void MainWindowHosts::restoreGraphWindow()
{
    if (!m_graphWindow.Saved)
        return;
    QDockWidget* graphs = m_main.toolWindow(QStringLiteral("TWGraph"));
    graphs->setFloating(m_graphWindow.Floating);
    if (m_graphWindow.Floating)
        graphs->restoreGeometry(m_graphWindow.Geometry);
    const QToolButton* button = toolButton(m_main, "SBViewGraph");
    graphs->setVisible(button && button->isChecked());
    m_graphWindow.Saved = false;
}

// ---------------------------------------------------------------------------
// The tool windows of the tools folder

// The progressions grid takes its column headers from the options each time
// the main views fill it.
void MainWindowHosts::fillProgColumnHeaders() { m_main.areas().views->RefreshMainViews(false); }

void MainWindowHosts::recomputeChartsAndProgressions()
{
    m_main.areas().filters->recomputeCharts();
    m_main.areas().eventSlots->CalcProgressionsIntoLabel(0, 0);
}

void MainWindowHosts::userPointsChanged()
{
    m_main.areas().filters->recomputeAspects();
    m_main.areas().views->RefreshMainViews(true);
}

double MainWindowHosts::stepAmount() const { return m_main.areas().events->stepAmountSetting(); }

void MainWindowHosts::setStepAmount(double amount) { m_main.areas().events->setStepAmountSetting(amount); }

void MainWindowHosts::setPointItemText(int index, const QString& text)
{
    m_main.areas().filters->SetItemText(index, text);
}

void MainWindowHosts::repaintAspectTable()
{
    if (QWidget* table = m_main.toolWindow(QStringLiteral("TWAspectario"))->widget())
        table->update();
}

// ---------------------------------------------------------------------------
// The chart set-up dialog

void MainWindowHosts::refreshMainTableCombos() { m_main.areas().templates->RefreshMainTableCombos(); }

void MainWindowHosts::refillChartSetupFiles() { m_main.areas().templates->RefillChartSetupFiles(); }

void MainWindowHosts::refillAstroTemplateFiles()
{
    m_main.areas().templates->RefillAstroTemplateFiles();
    if (TFormModTxt* editor = m_main.areas().hosted->reportEditorIfMade())
        editor->refillTemplateFiles();
}

void MainWindowHosts::refillAstroTemplates() { m_main.areas().templates->RefillAstroTemplates(); }

void MainWindowHosts::applyAstroTemplate(int id)
{
    if (!m_main.areas().templates->ChooseAstroTemplate(id))
        return;
    m_main.areas().templates->LBAstroTempFMClick();
    m_main.areas().views->RefreshMainViews(true);
}

void MainWindowHosts::enableFileChoices(bool enabled)
{
    m_main.areas().templates->EnableFileChoices(enabled);
}

void MainWindowHosts::applyAppColour()
{
    m_main.areas().views->ApplyAppColor();
    if (QWidget* filter = m_main.areas().records->filterWindow()) {
        QPalette palette = filter->palette();
        palette.setColor(QPalette::Window, WinColorToQColor(DM().ColorsApp[0]));
        filter->setPalette(palette);
    }
}

void MainWindowHosts::applyMoveDateShortcuts() { m_main.areas().views->ApplyMoveDateShortcuts(); }

void MainWindowHosts::applyHints(bool shown)
{
    if (shown && m_hintBlocker) {
        qApp->removeEventFilter(m_hintBlocker.get());
        m_hintBlocker.reset();
    } else if (!shown && !m_hintBlocker) {
        m_hintBlocker = std::make_unique<HintBlocker>();
        qApp->installEventFilter(m_hintBlocker.get());
    }
}

void MainWindowHosts::crossAspectsOptionChanged()
{
    m_main.areas().templates->ShowDispositorsChoice();
    m_main.areas().filters->recomputeAspects();
    m_main.areas().views->RefreshMainViews(true);
}

QString MainWindowHosts::pointItemText(int index) const { return m_main.areas().filters->itemText(index); }

AspectWindowChoices MainWindowHosts::aspectWindowChoices() const
{
    return m_main.areas().templates->aspectWindowChoices();
}

// ---------------------------------------------------------------------------
// The aspect set-up dialog

// The main window builds its own aspect check boxes (and shows the
// definitions on them after every change the dialog makes).
QWidget* MainWindowHosts::aspectCheckBoxPanel() { return nullptr; }

void MainWindowHosts::recomputeAspects() { m_main.areas().filters->recomputeAspects(); }

void MainWindowHosts::RefreshMainViews()
{
    m_main.areas().filters->ShowAspectCheckBoxes();
    m_main.areas().views->RefreshMainViews(true);
}

void MainWindowHosts::setAspectFileComboEnabled(bool enabled)
{
    m_main.areas().templates->EnableAspectFileCombo(enabled);
}

void MainWindowHosts::setAspectFileNames(const QStringList& names)
{
    m_main.areas().templates->ListAspectFileNames(names);
}

void MainWindowHosts::selectAspectFile(const QString& name)
{
    m_main.areas().templates->ChooseAspectFile(name);
}

QString MainWindowHosts::aspectFileLabel() const { return m_main.areas().templates->aspectFileCaption(); }

void MainWindowHosts::setAspectFileLabel(const QString& text)
{
    m_main.areas().templates->ShowAspectFileCaption(text);
}

void MainWindowHosts::showFixedOrbTexts(const QStringList& texts)
{
    for (int i = 0; i < texts.size() && i < kFixedOrbCount; ++i) {
        m_main.areas().charts->ShowFixedOrbButton(i, QStringLiteral("(o%1) ").arg(i + 1) + texts[i]);
        m_main.areas().charts->ShowFixedOrbChoice(i, texts[i]);
    }
    m_main.areas().templates->ShowAspectWindowOrbs();
}

void MainWindowHosts::aspectPreset(bool all) { m_main.areas().filters->ApplyAspectTypeButtons(all ? 1 : -1); }

void MainWindowHosts::refreshContactAspects(const std::vector<TInfoAspecto>& definitions)
{
    if (m_main.areas().hosted->contactsPanel() && !m_main.areas().hosted->makingAspectSetup())
        m_main.areas().hosted->contactsPanel()->refreshAspectList(definitions);
}

// ---------------------------------------------------------------------------
// The contacts search

void MainWindowHosts::showMomentInEventSlot2(double dateTime)
{
    // A stored event changed in slot 2 is asked about first, as when another
    // event replaces it; a save that fails leaves the slot as it is.
    if (!m_main.areas().eventSlots->offerToSaveSlotEvent(1))
        return;
    TEvento& event = DMRdx().EventSlots.at(1)->Event;
    event.DateEvento = dateTime;
    event.Modified = true;
    m_main.areas().eventSlots->SelectEventSlot(2);
}

// ===========================================================================
// TFormMain: the windows it hosts and the actions that show them

HostedWindowsController::HostedWindowsController(TFormMain& main, const MainControllers& areas)
    : m_main(main), m_areas(areas), m_hosts(std::make_unique<MainWindowHosts>(main))
{}

TFormReporte* HostedWindowsController::reportWindowIfMade() const { return m_report; }
TFormModTxt* HostedWindowsController::reportEditorIfMade() const { return m_reportEditor; }
TFormSetupAspects* HostedWindowsController::aspectSetupIfMade() const { return m_aspectSetup; }

TFormModTxt* HostedWindowsController::reportEditor()
{
    if (!m_reportEditor) {
        m_reportEditor = new TFormModTxt(&m_main);
        m_reportEditor->hide();
    }
    return m_reportEditor;
}

TFormReporte* HostedWindowsController::reportWindow()
{
    if (!m_report) {
        TFormModTxt& editor = *reportEditor();
        m_report = new TFormReporte(editor, m_hosts.get(), &m_main);
        m_report->setWheelPainter(ChartWheelPainter());
        m_report->setAuthorMode(DMRdx().AppOpcionesCurrent.AuthorMode);
        m_report->hide();
    }
    return m_report;
}

TFormSetupAspects* HostedWindowsController::aspectSetupWindow()
{
    if (!m_aspectSetup) {
        // Made at start-up this window found no contacts page to refresh;
        // made later it leaves the aspects checked there as they are.
        const FlagScope making(m_makingAspectSetup);
        m_aspectSetup = new TFormSetupAspects(*m_hosts, &m_main);
        m_aspectSetup->hide();
        // In the application colour, as ApplyAppColor gives it later.
        FillBackground(m_aspectSetup, WinColorToQColor(DM().ColorsApp[0]));
    }
    return m_aspectSetup;
}
TFormKSTRSetUp* HostedWindowsController::setUpWindow() const { return m_setUpWindow; }
TFormTransitGraphics* HostedWindowsController::transitWindow() const { return m_transit; }
ContactsPanel* HostedWindowsController::contactsPanel() const { return m_contactsPanel; }
SymbolicKeyPanel* HostedWindowsController::symbolicKeyPanel() const { return m_symbolicKey; }
FixedPointPanel* HostedWindowsController::fixedPointPanel() const { return m_fixedPoints; }
NumerologyPanel* HostedWindowsController::numerologyPanel() const { return m_numerology; }

HostedWindowsController::~HostedWindowsController()
{
    // The windows call the host while they go (closing, stopping a search).
    delete m_setUpWindow.data();
    delete m_transit.data();
    delete m_report.data();
    delete m_reportEditor.data();
    delete m_aspectSetup.data();
    delete m_contactsPanel.data();
    delete m_symbolicKey.data();
    delete m_fixedPoints.data();
    delete m_numerology.data();
    SetAspectFileSelector(nullptr);
}

void HostedWindowsController::CreateHostedWindows()
{
    if (m_contactsPanel)
        return;
    // The aspect set-up is made when first needed; what it settles when made
    // holds from the start: every definition follows its box's rule, the
    // main window's aspect-file list shows the file of the settings, and an
    // astro-template that names its aspect file has it chosen through the
    // set-up window (which replaces this selector with its own once made).
    ApplyAspectBoxRules(DMRdx().InfoAspectos);
    m_hosts->selectAspectFile(DMRdx().AppOpcionesCurrent.AspFile);
    SetAspectFileSelector(
        [this](const QString& name) { aspectSetupWindow()->SelectTemplateAspectFile(name); });

    m_contactsPanel = new ContactsPanel(*m_hosts);
    m_main.toolWindow(QStringLiteral("TWTamselContactos"))->setWidget(m_contactsPanel);
    m_symbolicKey = new SymbolicKeyPanel(*m_hosts);
    m_main.toolWindow(QStringLiteral("TWProgSimb"))->setWidget(m_symbolicKey);
    CreateFixedPointEditor();
    m_numerology = new NumerologyPanel;
    m_main.toolWindow(QStringLiteral("TWNumerar"))->setWidget(m_numerology);
    connectHostedActions();
}

FixedPointPanel* HostedWindowsController::CreateFixedPointEditor()
{
    if (!m_fixedPoints) {
        m_fixedPoints = new FixedPointPanel(*m_hosts);
        m_main.toolWindow(QStringLiteral("TWFixedPoint"))->setWidget(m_fixedPoints);
    }
    return m_fixedPoints;
}

void HostedWindowsController::connectHostedActions()
{
    // Buttons that stay down while their window is open.
    for (const char* name : {"SBTamsel", "SBViewReport", "SBMSetUp"}) {
        if (QToolButton* button = toolButton(m_main, name))
            button->setCheckable(true);
    }
    if (QToolButton* button = toolButton(m_main, "SBViewNumerar"))
        connectCommand(button, &QToolButton::clicked, this, &HostedWindowsController::SBViewNumerarClick);
    if (QToolButton* button = toolButton(m_main, "SBMHelp"))
        connectCommand(button, &QToolButton::clicked, this, &HostedWindowsController::SBMHelpClick);
    // A tool window closed by its own button releases the toolbar button.
    const std::pair<const char*, const char*> docks[] = {
        {"TWTamselContactos", "SBTamsel2"},
        {"TWProgSimb", "SBSetProgSimb"},
        {"TWFixedPoint", "SBViewPtoFix"},
        {"TWNumerar", "SBViewNumerar"},
    };
    for (const auto& [dockName, buttonName] : docks) {
        QDockWidget* dock = m_main.toolWindow(QLatin1String(dockName));
        QToolButton* button = toolButton(m_main, buttonName);
        if (!dock || !button)
            continue;
        connect(dock, &QDockWidget::visibilityChanged, button, [dock, button] {
            if (dock->isHidden())
                button->setChecked(false);
        });
    }
}

void HostedWindowsController::RefreshHostedWindows()
{
    TDM& contacts = DM();
    if (!contacts.ViewsEnabled)
        return;
    if (m_numerology)
        m_numerology->SBReloadDataNumerarClick();
    if (m_transit) {
        if (m_areas.filters->aspectFilterView() == 1) {
            m_transit->close();
        } else {
            m_transit->FillPositionsGrid();
            m_transit->DrawContactSeries(m_transit->days().First);
        }
    }
    if (m_fixedPoints && contacts.FormMainReady)
        m_fixedPoints->filterChange();
}

void HostedWindowsController::ApplyLanguageToHostedWindows()
{
    if (m_reportEditor)
        m_reportEditor->applyLanguageTexts();
    if (m_setUpWindow)
        m_setUpWindow->ApplyLanguage();
    if (m_aspectSetup)
        m_aspectSetup->applyLanguageTexts();
    if (m_contactsPanel)
        m_contactsPanel->applyLanguageTexts();
    if (m_transit)
        m_transit->ApplyLanguageTexts();
}

void HostedWindowsController::ActionViewModReportesExecute()
{
    reportWindow();
    const bool visible = m_report->isHidden();
    m_report->setVisible(visible);
    if (visible) {
        m_report->raise();
        m_report->activateWindow();
    }
    setButtonDown(m_main, "SBViewReport", visible);
    m_reportEditor->setVisible(visible && m_report->SBViewFormBDT->isChecked());
    m_hosts->enableMainActions(!visible);
}

void HostedWindowsController::ActionControlSetUpKSTRExecute()
{
    if (m_setUpWindow) {
        m_setUpWindow->close();
        return;
    }
    const std::optional<TAstroSetup> shown = m_areas.templates->selectedAstroSetup();
    auto* dialog = new TFormKSTRSetUp(*m_hosts, &m_main);
    m_setUpWindow = dialog;
    connectCommand(dialog, &TFormKSTRSetUp::closed, this, [this] {
        m_setUpWindow = nullptr;
        setButtonDown(m_main, "SBMSetUp", false);
    });
    // The template the main window shows is the one the dialog starts on.
    if (shown)
        dialog->reselectTemplate(shown->Id);
    dialog->show();
    const QRect available = m_main.screen() ? m_main.screen()->availableGeometry() : QRect();
    dialog->move(dialog->x(), available.top());
    setButtonDown(m_main, "SBMSetUp", true);
}

void HostedWindowsController::ActionViewSetupAspectsExecute()
{
    TFormSetupAspects* window = aspectSetupWindow();
    // Hidden as by its own close button, which asks about unsaved changes.
    if (window->isHidden())
        window->show();
    else
        window->reject();
}

void HostedWindowsController::ActionViewGraphsTransitosExecute()
{
    if (m_transit) {
        m_transit->close();
        return;
    }
    auto* window = new TFormTransitGraphics(&m_main);
    m_transit = window;
    connectCommand(window, &TFormTransitGraphics::closed, this, [this] {
        m_transit = nullptr;
        setButtonDown(m_main, "SBTamsel", false);
    });
    window->show();
    setButtonDown(m_main, "SBTamsel", true);
}

void HostedWindowsController::ActionViewContactosExecute()
{
    if (toggleToolWindow(m_main, "TWTamselContactos", "SBTamsel2") && m_contactsPanel)
        m_contactsPanel->FillContactItemLists();
}

void HostedWindowsController::ActionViewProgSimbExecute()
{
    if (toggleToolWindow(m_main, "TWProgSimb", "SBSetProgSimb") && m_symbolicKey)
        m_symbolicKey->RSProgClaveChange();
}

void HostedWindowsController::ActionViewPtoFijoExecute()
{
    toggleToolWindow(m_main, "TWFixedPoint", "SBViewPtoFix");
}

void HostedWindowsController::ActionSetProgSimbExecute()
{
    if (m_fixedPoints && !m_main.toolWindow(QStringLiteral("TWFixedPoint"))->isHidden())
        m_fixedPoints->ActionSetProgSimbExecute();
}

void HostedWindowsController::SBViewNumerarClick()
{
    const QToolButton* button = toolButton(m_main, "SBViewNumerar");
    m_main.toolWindow(QStringLiteral("TWNumerar"))->setVisible(button && button->isChecked());
}

void HostedWindowsController::ActionConvertRLOtoRLVExecute()
{
    const QString folder = m_programFolder.isEmpty() ? ProgramFolder() : m_programFolder;
    try {
        StartProgram(folder + QStringLiteral("Convert_RLO_RLV"), {});
    } catch (const KestruneError& e) {
        MainMessageBox(QStringLiteral("No se pudo iniciar el conversor de archivos de contactos.\n") +
                           e.text(),
                       kMessageError);
    }
}

// There is no uninstaller to start: the system's package manager removes
// the program (the Debian package "kestrune").
void HostedWindowsController::ActionDesinstExecute()
{
    MainMessageBox(QStringLiteral("La desinstalación no está disponible desde este programa: "
                                  "use el gestor de paquetes del sistema (apt): "
                                  "sudo apt remove kestrune"),
                   kMessageInformation);
}

void HostedWindowsController::SBMHelpClick()
{
    const QString address = ReadInstalledTexts().Tutorial;
    if (address.isEmpty()) {
        MainMessageBox(QStringLiteral("No hay ninguna página de ayuda configurada."), kMessageInformation);
        return;
    }
    m_main.OpenWebLink(address);
}

namespace {

// The English version of a file of the program folder: "help/index.html"
// becomes "help/index.en.html".
QString englishVariant(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return dot > slash + 1 ? name.left(dot) + QStringLiteral(".en") + name.mid(dot)
                           : name + QStringLiteral(".en");
}

} // namespace

bool TFormMain::OpenWebLink(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    QString target;
    if (url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        target = url.toString();
    } else if (!address.isEmpty() && url.isValid() && url.isRelative() && !QDir::isAbsolutePath(address)) {
        // A file installed in the program folder (the user's guide), in the
        // program's language when there is a version in it.
        std::optional<QString> file;
        if (DMRdx().AppOpcionesCurrent.TipLanguage != 0)
            file = ProgramFolderFile(englishVariant(address));
        if (!file)
            file = ProgramFolderFile(address);
        if (!file) {
            MainMessageBox(
                CatalogueText(TextNo::kNoSuchFile, QStringLiteral("El archivo %1 no existe.")).arg(address),
                kMessageError);
            return false;
        }
        target = QUrl::fromLocalFile(*file).toString();
    } else {
        MainMessageBox(
            CatalogueText(TextNo::kOnlyWebLinks, QStringLiteral("Solo se abren direcciones http y https: %1"))
                .arg(address),
            kMessageError);
        return false;
    }
    try {
        ShellOpen(target);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
        return false;
    }
    return true;
}
