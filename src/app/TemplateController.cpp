// Templates of the main window: the astro-template and chart-setup files of
// the template set, the application of an astro template to the wheels, and
// the list of template sets.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/App_Settings.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_CountItem.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_Recompute.h"
#include "model/forms/KSTR_DignityForms.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "platform/Texts.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "tools/AstroTemplateEditing.h"
#include "tools/forms/ClickListWidget.h"
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/KSTR_AstroAspectos.h"
#include "tools/forms/KSTR_AstroSetUp.h"

#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Chooses the entry of a file list that stands for the file name, as code
// does (no click); false, and nothing chosen, when the list has none.
bool chooseEntry(QListWidget* list, const QString& fileName)
{
    for (int i = 0; i < list->count(); ++i) {
        if (ItemDataObject(list->item(i)).Text == fileName) {
            const QSignalBlocker block(list);
            list->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

// Whether the user gives up the changes written.
bool giveUpChanges()
{
    return MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(95), kMessageAsk) == 1;
}

} // namespace

TemplateController::TemplateController(TFormMain& main, const MainControllers& areas)
    : m_main(main), m_areas(areas)
{
    m_setup = new SetupPanel;
    m_templateSets = new TemplateSetsPanel;
}

TemplateController::~TemplateController() = default;

void TemplateController::fillAspectFileCombo()
{
    const TDMRdx& chart = DMRdx();
    QComboBox* combo = m_setup->ui.CBAspFile;
    FillComboWithFiles(combo, chart.PathAsp, QStringLiteral("*.asp"));
    SelectComboItemByText(combo, chart.AppOpcionesCurrent.AspFile);
}

// Opens a chart-setup file of the list; one that is gone since is made
// again, under the progress window and the wait cursor.
void TemplateController::openChartSetup(const QString& path)
{
    const WaitCursor wait(!QFileInfo::exists(path));
    TFormCountItems progress(&m_main);
    OpenCfgRdxFile(path, &progress);
}

void TemplateController::LoadChartSetup(int rdxIndex)
{
    openAstroTemplateFile();
    listChartSetup(rdxIndex);
}

bool TemplateController::openAstroTemplateFile()
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    if (!LoadTemplateFile(true, options.AstroTemplate, options, chart.ParametrosCfgRdx))
        return false;
    // A file whose aspect file is gone opens without aspects: the user is
    // told which file to choose and save.
    if (const QString missing = MissingAspectFile(options.AstroTemplate); !missing.isEmpty())
        MainMessageBox(MissingAspectFileText(QFileInfo(options.AstroTemplate).fileName(), missing),
                       kMessageWarning);
    return true;
}

void TemplateController::listChartSetup(int rdxIndex)
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    TParametrosCfgRdx& setup = chart.ParametrosCfgRdx;
    Ui::SetupPanel& s = m_setup->ui;

    FillRdxFileList(setup, s.LBFilesRdxFM);
    FillAstroTemplateNames(setup, s.LBAstroTempFM);

    const int count = s.LBFilesRdxFM->count();
    if (count == 0) {
        // No chart-setup file of the group: the file in use stays open whole,
        // with its tables and in its own group (the template file's group
        // was put into the header on loading), as the chart set-up leaves it,
        // so that the set-up shows it as it is and saves its header into it
        // as it stands. Only a file that cannot be read leaves no table.
        try {
            if (QFileInfo::exists(options.RdxFile)) {
                openChartSetup(options.RdxFile);
                RefreshMainTableCombos();
                return;
            }
        } catch (const KestruneError&) {
        }
        setup.NoTable = 0;
        return;
    }
    const int index = rdxIndex >= 0 && rdxIndex < count ? rdxIndex : 0;
    s.LBFilesRdxFM->setCurrentRow(index);
    const TDataObject entry = ItemDataObject(s.LBFilesRdxFM->item(index));
    const QString inUse = options.RdxFile;
    options.RdxFile = options.DataFolder + chart.PathRdx + entry.Text;
    try {
        openChartSetup(options.RdxFile);
    } catch (const KestruneError&) {
        // A file that cannot be read is not taken: the options go on naming
        // the file whose setup is in use, chosen when it is listed, so that
        // nothing is saved into the file that failed.
        options.RdxFile = inUse;
        if (chooseEntry(s.LBFilesRdxFM, QFileInfo(inUse).fileName())) {
            options.IdRdx = s.LBFilesRdxFM->currentRow();
        } else {
            const QSignalBlocker block(s.LBFilesRdxFM);
            s.LBFilesRdxFM->setCurrentRow(-1);
        }
        throw;
    }
    // The next start opens the chart setup of this place in the list.
    options.IdRdx = index;
    RefreshMainTableCombos();

    const int templates = s.LBAstroTempFM->count();
    const int scheme = DM().FormMainActivated ? 0 : options.IdEsquema;
    if (templates > 0)
        s.LBAstroTempFM->setCurrentRow(scheme >= 0 && scheme < templates ? scheme : 0);
    s.SBDispo->setVisible(options.IsAspEclipAsc == 1);
}

void TemplateController::LBAstroTempFMClick()
{
    TDM& contacts = DM();
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    FlagScope paused(contacts.ViewsEnabled, false);

    const std::optional<TAstroSetup> selected = SelectedAstroSetup(s.LBAstroTempFM);
    if (selected) {
        const bool fixedHorizon = s.CBFixedHorizont->isChecked();
        ApplyTemplateToOptions(*selected, chart.RadixViews, options, s.LBAstroTempFM->currentRow(),
                               fixedHorizon);
        showWheelSettings(*selected, fixedHorizon);
        ApplyTemplateToCharts(chart.RadixSlots, &*selected, *this);
        BuildRadixList();
        // An open set-up dialog follows the template chosen here.
        if (m_areas.hosted->setUpWindow() && m_areas.hosted->setUpWindow()->isVisible())
            m_areas.hosted->setUpWindow()->reselectTemplate(selected->Id);
    }
    // Each fixed-orb choice shows while its group is on "=".
    for (int tag = 0; tag < 2 * kRadixCount; ++tag)
        RGASPW0ABCM1Click(tag);
    if (!contacts.IsUpdating)
        m_areas.filters->recomputeCharts();
    m_areas.eventSlots->CalcProgressionsIntoLabel();
    paused.restore();
    if (contacts.FormMainActivated)
        m_areas.filters->ApplyCuspChecks();
    ShowDispositorsChoice();
}

void TemplateController::showWheelSettings(const TAstroSetup& setup, bool fixedHorizon)
{
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    if (auto* radio = m_setup->findChild<QRadioButton*>(QStringLiteral("Rdx%1FM").arg(options.Wheels)))
        radio->setChecked(true);
    s.SBWheelTileFM->setChecked(setup.DisplayWheel == 0);
    s.SBWheelCenterFM->setChecked(setup.DisplayWheel == 1);
    // A fixed horizon keeps its equal cusps with it: the box shows the
    // option, the template's choice when the horizon is not fixed.
    if (!fixedHorizon)
        s.CBHorizonte->setCurrentIndex(setup.Horizonte);
    s.CBCuspEqual->setChecked(options.EqualCusps == 1);
    s.CBCuspEqual->setVisible(options.Layout == 1 && s.CBHorizonte->currentIndex() > 11);
    for (int k = 0; k < kRadixCount; ++k) {
        auto select = [&](const QString& pattern, int value) {
            if (auto* combo = m_setup->findChild<QComboBox*>(pattern.arg(k)))
                combo->setCurrentIndex(value);
        };
        select(QStringLiteral("CBDataNatal%1"), setup.D[k]);
        select(QStringLiteral("CBItemPla%1"), setup.I[k]);
        select(QStringLiteral("CBItemCas%1"), setup.C[k]);
        select(QStringLiteral("CBDataProg%1"), setup.P[k]);
        select(QStringLiteral("CBCT%1FM"), setup.CT[k]);
        select(QStringLiteral("RGItemPlaDir%1"), setup.IPPD[k] != 0 ? 1 : 0);
        select(QStringLiteral("RGItemCasDir%1"), setup.ICPD[k] != 0 ? 1 : 0);
        auto group = [&](const QString& pattern) { return m_setup->findChild<RadioGroup*>(pattern.arg(k)); };
        group(QStringLiteral("RGTipModAspW%1"))->setItemIndex(setup.MODASPW[k]);
        group(QStringLiteral("RGASPW%1ABCM1"))->setItemIndex(setup.ASPWABCM1[k]);
        group(QStringLiteral("RGASPW%1ABCM2"))->setItemIndex(setup.ASPWABCM2[k]);
        select(QStringLiteral("CBASPW%1IDCM1"), setup.ASPWIDCM1[k]);
        select(QStringLiteral("CBASPW%1IDCM2"), setup.ASPWIDCM2[k]);
    }
}

void TemplateController::ShowDispositorsChoice()
{
    const bool twoModels = DMRdx().AppOpcionesCurrent.IsAspEclipAsc == 1;
    m_setup->ui.SBDispo->setVisible(twoModels);
    m_main.toolWindow(QStringLiteral("TWDispositores"))
        ->setVisible(m_setup->ui.SBDispo->isChecked() && twoModels);
}

void TemplateController::BuildRadixList()
{
    const int shown = DMRdx().AppOpcionesCurrent.Wheels + 1;
    QStringList entries;
    for (int k = 1; k <= shown; ++k)
        entries << QStringLiteral("R%1").arg(k);
    m_areas.charts->ShowRingAspectBoxes(shown);
    // The chart choices of the aspect table, the graphs and the zodiacs.
    m_areas.charts->ShowChartChoices(entries, shown);
    m_areas.views->ShowChartChoices(entries, shown);
}

void TemplateController::RefreshMainTableCombos()
{
    const TParametrosCfgRdx& setup = DMRdx().ParametrosCfgRdx;
    for (int k = 0; k < kRadixCount; ++k) {
        auto* combo = m_setup->findChild<QComboBox*>(QStringLiteral("CBCT%1FM").arg(k));
        const QSignalBlocker block(combo);
        combo->clear();
        for (int t = 1; t <= setup.NoTable; ++t)
            combo->addItem(QStringLiteral("T%1").arg(t));
    }
    chooseEntry(m_setup->ui.LBFilesRdxFM, QFileInfo(DMRdx().AppOpcionesCurrent.RdxFile).fileName());
    ApplyTableSelection();
}

void TemplateController::ApplyTableSelection()
{
    TDMRdx& chart = DMRdx();
    for (int k = 0; k < kRadixCount; ++k) {
        TRadixView& view = chart.RadixViews[k];
        // A wheel on a table the open file does not have (deleted, or
        // another file with fewer tables) draws with the first: its list
        // says so.
        if (view.CT < 0 || view.CT >= chart.ParametrosCfgRdx.NoTable)
            view.CT = 0;
        auto* combo = m_setup->findChild<QComboBox*>(QStringLiteral("CBCT%1FM").arg(k));
        combo->setVisible(chart.AppOpcionesCurrent.Wheels >= k);
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(view.CT);
    }
}

void TemplateController::ShowDirectConverseCombos()
{
    for (int k = 0; k < kRadixCount; ++k) {
        const auto* items = m_setup->findChild<QComboBox*>(QStringLiteral("CBItemPla%1").arg(k));
        const auto* houses = m_setup->findChild<QComboBox*>(QStringLiteral("CBItemCas%1").arg(k));
        m_setup->findChild<QComboBox*>(QStringLiteral("RGItemPlaDir%1").arg(k))
            ->setVisible(items->currentIndex() > 1);
        m_setup->findChild<QComboBox*>(QStringLiteral("RGItemCasDir%1").arg(k))
            ->setVisible(houses->currentIndex() > 14);
    }
}

void TemplateController::LBDirTemplatesClick()
{
    const QListWidgetItem* item = m_templateSets->ui.LBDirTemplates->currentItem();
    const QString set = item ? item->text() : QString();
    m_templateSets->ui.SBManageTemplateDel->setEnabled(!set.isEmpty() && set != kFactoryTemplateSet &&
                                                       set != DMRdx().TemplateSet);
}

// ---------------------------------------------------------------------------
// Astro-template and chart-setup files of the set

namespace {

// Clears ViewsEnabled while code sets the chart controls, and sets it again.

// The file name an entry of a file list stands for.
QString entryFile(const QListWidgetItem* item) { return item ? ItemDataObject(item).Text : QString(); }

} // namespace

void TemplateController::LBTemplateAstroFMClick()
{
    if (!DM().ViewsEnabled)
        return;
    TDMRdx& chart = DMRdx();
    Ui::SetupPanel& s = m_setup->ui;
    const QString file = entryFile(s.LBTemplateAstroFM->currentItem());
    if (file.isEmpty())
        return;
    if (m_areas.hosted->setUpWindow()) { // the open chart set-up dialog makes the choice
        m_areas.hosted->setUpWindow()->selectTemplateFile(file);
        return;
    }
    {
        FlagScope held(DM().ViewsEnabled, false);
        TAppOpciones& options = chart.AppOpcionesCurrent;
        const QString inUse = options.AstroTemplate;
        options.AstroTemplate = options.DataFolder + chart.PathAsv + file;
        // A file that cannot be read, or that is gone since the list was
        // made, is not taken: the file in use stays, chosen in the list, and
        // the settings never name a file the next start cannot open.
        QString failure;
        try {
            if (!openAstroTemplateFile())
                failure = CatalogueText(TextNo::kNoSuchFile, QStringLiteral("El archivo %1 no existe."))
                              .arg(options.AstroTemplate);
        } catch (const KestruneError& e) {
            failure = e.text();
        }
        if (!failure.isEmpty()) {
            options.AstroTemplate = inUse;
            chooseEntry(s.LBTemplateAstroFM, QFileInfo(inUse).fileName());
            MainMessageBox(failure, kMessageError);
            return;
        }
        try {
            listChartSetup(0);
        } catch (const KestruneError& e) {
            MainMessageBox(e.text(), kMessageError);
        }
        if (s.LBAstroTempFM->count() > 0)
            s.LBAstroTempFM->setCurrentRow(0);
        LBAstroTempFMClick();
    }
    m_areas.views->RefreshMainViews(true);
}

void TemplateController::LBFilesRdxFMChange()
{
    if (!DM().ViewsEnabled)
        return;
    TDMRdx& chart = DMRdx();
    QListWidget* files = m_setup->ui.LBFilesRdxFM;
    const QString file = entryFile(files->currentItem());
    if (file.isEmpty())
        return;
    if (m_areas.hosted->setUpWindow()) { // the open chart set-up dialog makes the choice
        m_areas.hosted->setUpWindow()->selectRdxFile(file);
        return;
    }
    const QString inUse = chart.AppOpcionesCurrent.RdxFile;
    chart.AppOpcionesCurrent.RdxFile = chart.AppOpcionesCurrent.DataFolder + chart.PathRdx + file;
    try {
        openChartSetup(chart.AppOpcionesCurrent.RdxFile);
    } catch (const KestruneError& e) {
        // A file that cannot be read is not taken: the file open stays, chosen in the list.
        chart.AppOpcionesCurrent.RdxFile = inUse;
        chooseEntry(files, QFileInfo(inUse).fileName());
        MainMessageBox(e.text(), kMessageError);
        return;
    }
    RefreshMainTableCombos();
    m_areas.views->RefreshMainViews(true);
    chart.AppOpcionesCurrent.IdRdx = files->currentRow();
}

void TemplateController::LBFilesRdxFMClick()
{
    LBFilesRdxFMChange();
    LBAstroTempFMClick();
}

void TemplateController::Rdx0FMClick(int wheels)
{
    if (!DM().ViewsEnabled)
        return;
    DMRdx().AppOpcionesCurrent.Wheels = wheels;
    // The wheels keep their aspect modes and orb choices, those made since
    // the template was applied included.
    ApplyTemplateToCharts(DMRdx().RadixSlots, nullptr, *this);
    BuildRadixList();
    m_areas.views->RefreshMainViews(true);
}

void TemplateController::SBWheelTileFMClick(int layout)
{
    if (!DM().ViewsEnabled)
        return;
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    options.Layout = layout;
    m_setup->ui.CBCuspEqual->setVisible(options.Layout == 1 && options.Horizon > 11);
    // The wheels keep their aspect modes and orb choices, as with the wheel count.
    ApplyTemplateToCharts(DMRdx().RadixSlots, nullptr, *this);
    m_areas.views->RefreshMainViews(true);
}

void TemplateController::CBHorizonteChange()
{
    if (!DM().ViewsEnabled)
        return;
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    options.Horizon = s.CBHorizonte->currentIndex();
    options.EqualCusps = s.CBCuspEqual->isChecked() ? 1 : 0;
    s.CBCuspEqual->setVisible(options.Layout == 1 && options.Horizon > 11);
    m_areas.views->RefreshMainViews(true);
}

void TemplateController::RGASPW0ABCM1Click(int tag)
{
    const int window = tag / 2;
    const int pair = tag % 2 + 1;
    auto* group = m_setup->findChild<RadioGroup*>(QStringLiteral("RGASPW%1ABCM%2").arg(window).arg(pair));
    auto* combo = m_setup->findChild<QComboBox*>(QStringLiteral("CBASPW%1IDCM%2").arg(window).arg(pair));
    if (group && combo)
        combo->setVisible(group->itemIndex() == 2);
}

void TemplateController::RGTipModAspW0Click(int wheel)
{
    // The wheel's aspects sought within it, or against the first wheel.
    TDMRdx& chart = DMRdx();
    auto* group = m_setup->findChild<RadioGroup*>(QStringLiteral("RGTipModAspW%1").arg(wheel));
    if (!DM().ViewsEnabled || !group || wheel < 0 || wheel >= static_cast<int>(chart.RadixSlots.size()))
        return;
    chart.RadixSlots[wheel]->AspBetween = group->itemIndex() == 1;
    m_areas.filters->recomputeAspects();
    m_areas.views->RefreshMainViews(true);
}

AspectWindowChoices TemplateController::aspectWindowChoices() const
{
    AspectWindowChoices choices;
    for (int k = 0; k < kRadixCount; ++k) {
        auto group = [&](const QString& pattern) {
            const auto* g = m_setup->findChild<RadioGroup*>(pattern.arg(k));
            return g ? g->itemIndex() : 0;
        };
        auto combo = [&](const QString& pattern) {
            const auto* c = m_setup->findChild<QComboBox*>(pattern.arg(k));
            return c ? c->currentIndex() : 0;
        };
        choices.Mode[k] = group(QStringLiteral("RGTipModAspW%1"));
        choices.OrbWithin[k] = group(QStringLiteral("RGASPW%1ABCM1"));
        choices.OrbBetween[k] = group(QStringLiteral("RGASPW%1ABCM2"));
        choices.FixedOrbWithin[k] = combo(QStringLiteral("CBASPW%1IDCM1"));
        choices.FixedOrbBetween[k] = combo(QStringLiteral("CBASPW%1IDCM2"));
    }
    return choices;
}

void TemplateController::SBViewPanelFilesConfigClick()
{
    m_setup->ui.PanelTemplates->setVisible(m_setup->ui.SBViewPanelFilesConfig->isChecked());
}

void TemplateController::SBAuxOpenFileTemplateClick()
{
    BrowseAstroTemplateFolder(&m_main, GetLangTextContacts(4), m_setup->ui.LBTemplateAstroFM,
                              m_setup->ui.SBAuxOpenFileTemplate);
    chooseAstroTemplateFileInUse();
}

void TemplateController::chooseAstroTemplateFileInUse()
{
    QListWidget* files = m_setup->ui.LBTemplateAstroFM;
    // One the list does not show (hidden, or gone) leaves none chosen
    // rather than another file.
    if (!chooseEntry(files, QFileInfo(DMRdx().AppOpcionesCurrent.AstroTemplate).fileName())) {
        const QSignalBlocker block(files);
        files->setCurrentRow(-1);
    }
}

// ---------------------------------------------------------------------------
// Template sets

void TemplateController::openSetAstroTemplateFile()
{
    QListWidget* files = m_setup->ui.LBTemplateAstroFM;
    if (files->count() == 0)
        return;
    if (!chooseEntry(files, QFileInfo(DMRdx().AppOpcionesCurrent.AstroTemplate).fileName())) {
        const QSignalBlocker block(files);
        files->setCurrentRow(0);
    }
    LBTemplateAstroFMClick();
}

TFormSetupAspects* TemplateController::listSetAspectFiles()
{
    const TDMRdx& chart = DMRdx();
    fillAspectFileCombo();
    TFormSetupAspects* setUp = m_areas.hosted->aspectSetupWindow();
    const FlagScope busy(AspectSetupBusy);
    FillComboWithFiles(setUp->CBAspFile, chart.PathAsp, QStringLiteral("*.asp"));
    // None chosen in the set-up until one is loaded.
    setUp->CBAspFile->setCurrentIndex(-1);
    return setUp;
}

void TemplateController::openSetTemplateFiles()
{
    ListAstroTemplateFiles();
    // An open set-up dialog lists the set's astro-template files and opens
    // one; without it the main window opens it itself (the file of the name
    // in use, else the first), as a click on it does: the astro templates,
    // the chart-setup files and the charts are the set's, and what is saved
    // later goes into the set's files.
    if (m_areas.hosted->setUpWindow())
        m_areas.hosted->setUpWindow()->refillTemplateFiles();
    else
        openSetAstroTemplateFile();
    // The report-text editor's picture page lists them too.
    if (TFormModTxt* editor = m_areas.hosted->reportEditorIfMade())
        editor->refillTemplateFiles();
}

void TemplateController::ListTemplateSetFiles()
{
    TDMRdx& chart = DMRdx();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    m_areas.charts->ListPointMatrixFiles(options.PtosMatDig, true);
    // A matrix that cannot be read leaves the switch: the matrix shown is
    // never named after a file of another set.
    if (const QString name = m_areas.charts->pointMatrixFile(); !name.isEmpty()) {
        if (const QString failure = openPointMatrix(name); !failure.isEmpty())
            throw KestruneError(failure);
    }
    m_areas.events->ShowCurrentEvent();
    // The aspect files of the set, in the main window and in the aspect
    // set-up, listed first and quietly (nothing loads yet): the astro
    // template opened below chooses its aspect file among them. The set-up
    // is made for it when it is not yet: a switch of set always loads the
    // set's aspect file through it.
    TFormSetupAspects* setUp = listSetAspectFiles();
    openSetTemplateFiles();
    // An astro-template or chart-setup file that did not open was told
    // where it failed; the set is not taken, and nothing more of it is
    // loaded.
    if (!inSetFolder(options.AstroTemplate, chart.PathAsv) || !inSetFolder(options.RdxFile, chart.PathRdx))
        throw KestruneError(QString());
    // The astro-template file opened has loaded the aspect file it names
    // when the set has it: the set-up shows it. When that file could not be
    // read, it was told then (once) and the set is not taken. A file the
    // set does not have is replaced by the set's first, loaded here: the
    // charts, the main window's aspect boxes and label, the contacts search
    // and the set-up itself hold the set's definitions.
    QComboBox* files = setUp->CBAspFile;
    if (files->currentIndex() >= 0 && files->currentText() == options.AspFile)
        return;
    if (files->findText(options.AspFile, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        throw KestruneError(QString());
    {
        // Quietly: the choice loads nothing until it is made.
        const FlagScope busy(AspectSetupBusy);
        files->setCurrentIndex(0);
    }
    setUp->CBAspFileChange();
}

void TemplateController::restoreSetInUse(const SetInUse& before)
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    options.PtosMatDig = before.Options.PtosMatDig;
    options.AstroTemplate = before.Options.AstroTemplate;
    options.AspFile = before.Options.AspFile;
    m_areas.charts->ListPointMatrixFiles(options.PtosMatDig, true);
    if (const QString failure = openPointMatrix(options.PtosMatDig); !failure.isEmpty())
        MainMessageBox(failure, kMessageError);
    TFormSetupAspects* setUp = listSetAspectFiles();
    // The astro-template file opens with its first chart setup and
    // template; the ones chosen are chosen again.
    openSetTemplateFiles();
    const QString rdxFile = QFileInfo(before.Options.RdxFile).fileName();
    if (QFileInfo(options.RdxFile).fileName() != rdxFile && chooseEntry(s.LBFilesRdxFM, rdxFile))
        LBFilesRdxFMChange();
    if (before.TemplateId && ChooseAstroTemplate(*before.TemplateId))
        LBAstroTempFMClick();
    // The aspect file chosen, whichever the astro-template file names.
    {
        const FlagScope busy(AspectSetupBusy);
        setUp->CBAspFile->setCurrentIndex(
            setUp->CBAspFile->findText(before.Options.AspFile, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (setUp->CBAspFile->currentIndex() >= 0)
        setUp->CBAspFileChange();
    // The wheels, the horizon and the aspect choices as they were left
    // after the template was applied, and the aspect types shown.
    {
        FlagScope paused(DM().ViewsEnabled, false);
        m_areas.filters->setAspectTypeChecks(before.AspectTypeChecks);
        ApplyTemplateToOptions(before.Shown, chart.RadixViews, options, before.Options.IdEsquema, false);
        showWheelSettings(before.Shown, false);
        for (size_t k = 0; k < chart.RadixSlots.size() && k < before.Charts.size(); ++k) {
            TDataRadix& wheel = *chart.RadixSlots[k];
            const ChartAspectChoice& kept = before.Charts[k];
            wheel.AspBetween = kept.AspBetween;
            wheel.OrbTypeWithin = kept.OrbTypeWithin;
            wheel.OrbTypeBetween = kept.OrbTypeBetween;
            wheel.FixedOrbWithin = kept.FixedOrbWithin;
            wheel.FixedOrbBetween = kept.FixedOrbBetween;
        }
        ApplyTemplateToCharts(chart.RadixSlots, nullptr, *this);
        BuildRadixList();
        for (int tag = 0; tag < 2 * kRadixCount; ++tag)
            RGASPW0ABCM1Click(tag);
        if (!DM().IsUpdating)
            m_areas.filters->recomputeCharts();
        m_areas.eventSlots->CalcProgressionsIntoLabel();
    }
    if (DM().FormMainActivated)
        m_areas.filters->ApplyCuspChecks();
    ShowDispositorsChoice();
    m_areas.views->RefreshMainViews(true);
}

bool TemplateController::inSetFolder(const QString& path, const QString& folder)
{
    return !path.isEmpty() &&
           QDir(QFileInfo(path).absolutePath()) == QDir(DMRdx().AppOpcionesCurrent.DataFolder + folder);
}

bool TemplateController::templateSetFilesInUse() const
{
    const TDMRdx& chart = DMRdx();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    const TFormSetupAspects* setUp = m_areas.hosted->aspectSetupIfMade();
    return inSetFolder(options.AstroTemplate, chart.PathAsv) && inSetFolder(options.RdxFile, chart.PathRdx) &&
           setUp && setUp->CBAspFile->currentIndex() >= 0;
}

std::optional<QString> TemplateController::templateSetRefusal() const
{
    const TDMRdx& chart = DMRdx();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    const QString data = options.DataFolder;
    // Without an astro-template file the set has no templates nor chart
    // setups of its own to open.
    if (ListFilesByMask(data + chart.PathAsv, QStringLiteral("*.asv")).isEmpty())
        return QString();
    // The point matrix it would take (the one of the name in use, else its
    // first), read aside.
    const QStringList matrices = ListFilesByMask(data + chart.PathPMat, QStringLiteral("*.pmt"));
    if (matrices.isEmpty())
        return std::nullopt;
    const QString named = options.PtosMatDig + QStringLiteral(".pmt");
    DignityTables tables = chart.Dignity;
    try {
        LoadPointsMatrixFile(data + chart.PathPMat + (matrices.contains(named) ? named : matrices.front()),
                             tables);
    } catch (const KestruneError& e) {
        return e.text();
    }
    return std::nullopt;
}

bool TemplateController::LoadTemplateSet(const QString& previous)
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    // What the set before had chosen, for a switch that fails half-way.
    SetInUse before;
    before.Options = options;
    before.Shown = CaptureAstroSetup(chart.RadixViews, options, aspectWindowChoices());
    if (const std::optional<TAstroSetup> chosen = selectedAstroSetup())
        before.TemplateId = chosen->Id;
    for (const auto& wheel : chart.RadixSlots)
        before.Charts.push_back({wheel->AspBetween, wheel->OrbTypeWithin, wheel->OrbTypeBetween,
                                 wheel->FixedOrbWithin, wheel->FixedOrbBetween});
    before.AspectTypeChecks = m_areas.filters->aspectTypeChecks();
    auto restore = [&] {
        chart.TemplateSet = previous;
        BuildTemplateSetPaths(chart);
        m_templateSets->ui.LabelTemplate->setText(previous);
    };
    // The aspect set-up loads the set's aspect file. Made while the folders
    // are still those of the set in use, it holds the file in use as the one
    // it shows, and an aspect file of the new set that fails is not taken
    // for it.
    m_areas.hosted->aspectSetupWindow();
    BuildTemplateSetPaths(chart);
    const QString diagnostic =
        QStringLiteral(
            "DirDataApp:[%1]%2Dir_CfgAsp]:[%3]%4Dir_CfgPtoMat:[%5]%6Dir_CfgRdx:[%7]%8Dir_AstroTemplate:[%9]")
            .arg(options.DataFolder, QStringLiteral("\n"), chart.PathAsp, QStringLiteral("\n"),
                 chart.PathPMat, QStringLiteral("\n"), chart.PathRdx, QStringLiteral("\n"), chart.PathAsv);
    // A set whose folders are not all there is not taken: the set in use stays.
    for (const QString& folder : {chart.PathRdx, chart.PathAsv, chart.PathAsp, chart.PathPMat}) {
        if (!QFileInfo(options.DataFolder + folder).isDir()) {
            MainMessageBox(diagnostic, kMessageError);
            restore();
            return false;
        }
    }
    // Nor is one whose files are seen not to open before any is opened.
    if (const std::optional<QString> refusal = templateSetRefusal()) {
        if (!refusal->isEmpty())
            MainMessageBox(*refusal, kMessageError);
        MainMessageBox(diagnostic, kMessageError);
        restore();
        return false;
    }
    try {
        ListTemplateSetFiles();
        // A file that did not open was told where it failed; the file open
        // before is then still in use, and it belongs to another set.
        if (!templateSetFilesInUse())
            throw KestruneError(QString());
    } catch (const KestruneError& e) {
        if (!e.text().isEmpty())
            MainMessageBox(e.text(), kMessageError);
        MainMessageBox(diagnostic, kMessageError);
        // The set before comes back whole: its name and folders, and its
        // point matrices, astro-template and aspect files on screen with
        // the files, chart setup and template it had chosen, the wheels as
        // they were.
        restore();
        restoreSetInUse(before);
        return false;
    }
    return true;
}

void TemplateController::LBDirTemplatesDblClick()
{
    const QListWidgetItem* item = m_templateSets->ui.LBDirTemplates->currentItem();
    if (!item)
        return;
    TDMRdx& chart = DMRdx();
    const QString previous = chart.TemplateSet;
    if (!IsPlainSettingsName(item->text()))
        return;
    // The set's point matrix takes the place of the one in use (so does the
    // one in use again after a switch refused): its changes are saved into
    // the set in use or given up before the switch begins.
    if (!mayDropPointMatrixChanges())
        return;
    chart.TemplateSet = item->text();
    m_templateSets->ui.LabelTemplate->setText(chart.TemplateSet);
    LBDirTemplatesClick();
    LoadTemplateSet(previous);
    LBDirTemplatesClick();
}

void TemplateController::SBManageTemplateAddClick()
{
    const QListWidgetItem* item = m_templateSets->ui.LBDirTemplates->currentItem();
    if (!item)
        return;
    const std::optional<QString> name = m_main.mainDialogs()->askText(
        &m_main, QStringLiteral("Nombre para el directorio de Plantillas"), QStringLiteral("Directorio:"));
    if (!name || name->trimmed().isEmpty() || name->compare(kFactoryTemplateSet, Qt::CaseInsensitive) == 0)
        return;
    // The copy is listed and kept in the settings by its folder's name: a
    // hidden folder would be neither.
    const QString refusal = NewFileNameRefusal(TemplateSetsFolder(), name->trimmed());
    if (!refusal.isEmpty()) {
        MainMessageBox(refusal, kMessageWarning);
        return;
    }
    // The copy is switched to: the changes of the point matrix in use are
    // saved (before the copy, which then holds them when it copies the set
    // in use) or given up first.
    if (!mayDropPointMatrixChanges())
        return;
    QString copied;
    try {
        const WaitCursor wait;
        // An existing set is never copied over: the copy is refused.
        copied = ShellCopyFiles(item->text(), name->trimmed(), false);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
    if (!copied.isEmpty()) {
        // The copy is the set in use with its own files at once: the set
        // named in use and the files saved into are always the same set.
        TDMRdx& chart = DMRdx();
        const QString previous = chart.TemplateSet;
        chart.TemplateSet = copied;
        m_templateSets->ui.LabelTemplate->setText(copied);
        LoadTemplateSet(previous);
    }
    FillTemplateFolderList(m_templateSets->ui.LBDirTemplates);
    LBDirTemplatesClick();
}

void TemplateController::SBManageTemplateDelClick()
{
    const QListWidgetItem* item = m_templateSets->ui.LBDirTemplates->currentItem();
    const QString set = item ? item->text() : QString();
    // The button's state is not trusted: the factory set and the set in use stay.
    if (set.isEmpty() || set.compare(kFactoryTemplateSet, Qt::CaseInsensitive) == 0 ||
        set == DMRdx().TemplateSet)
        return;
    const QString question = QStringLiteral("Eliminar las plantillas almacenadas en el directorio:") +
                             QStringLiteral("\n\n") + set.toUpper() + QStringLiteral("\n\n");
    if (MainMessageBox(question, kMessageAsk) != 1 ||
        MainMessageBox(QStringLiteral("Confirmar ") + question, kMessageAsk) != 1)
        return;
    try {
        const WaitCursor wait;
        ShellDeleteFiles(set);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
    FillTemplateFolderList(m_templateSets->ui.LBDirTemplates);
    LBDirTemplatesClick();
}

void TemplateController::ActionViewManageTemplatesExecute()
{
    QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWManageTemplates"));
    dock->setVisible(dock->isHidden());
}

// ---------------------------------------------------------------------------
// Aspect file and point matrices

void TemplateController::ShowFixedOrbs()
{
    const auto& orbs = DMRdx().OrbesFix;
    for (int i = 0; i < kFixedOrbCount; ++i) {
        const QString angle = FormatDegrees(false, true, false, orbs[i]);
        m_areas.charts->ShowFixedOrbButton(i, QStringLiteral("(o%1) ").arg(i + 1) + angle);
        m_areas.charts->ShowFixedOrbChoice(i, angle);
    }
    ShowAspectWindowOrbs();
}

void TemplateController::ShowAspectWindowOrbs()
{
    const auto& orbs = DMRdx().OrbesFix;
    for (int k = 0; k < kRadixCount; ++k) {
        for (int pair = 1; pair <= 2; ++pair) {
            auto* combo = m_setup->findChild<QComboBox*>(QStringLiteral("CBASPW%1IDCM%2").arg(k).arg(pair));
            if (!combo)
                continue;
            const QSignalBlocker block(combo);
            if (combo->count() != kFixedOrbCount) {
                combo->clear();
                for (int i = 0; i < kFixedOrbCount; ++i)
                    combo->addItem(QString());
                combo->setCurrentIndex(0);
            }
            for (int i = 0; i < kFixedOrbCount; ++i)
                combo->setItemText(i, QStringLiteral("(o%1) ").arg(i + 1) +
                                          FormatDegrees(false, true, false, orbs[i]));
        }
    }
}

void TemplateController::CBAspFileChange()
{
    TDM& contacts = DM();
    if (contacts.AspFileLoading)
        return;
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    const QString name = m_setup->ui.CBAspFile->currentText();
    if (name.isEmpty())
        return;
    // The aspect set-up edits the same definitions: its unsaved changes are
    // offered for saving first, and it shows the file loaded, so that its
    // save writes that file.
    TFormSetupAspects* setUp = m_areas.hosted->aspectSetupIfMade();
    if (setUp)
        setUp->askToSaveChanges();
    // A file that cannot be read, or that is gone since the list was made,
    // changes nothing: the file in use stays chosen, here and in the set-up,
    // so that no name ever stands over another file's definitions.
    const QString path = options.DataFolder + chart.PathAsp + name + QStringLiteral(".asp");
    QString failure;
    AspFileLoad load;
    try {
        load = LoadAspFile(path);
        if (!load.Loaded)
            failure =
                CatalogueText(TextNo::kNoSuchFile, QStringLiteral("El archivo %1 no existe.")).arg(path);
    } catch (const KestruneError& e) {
        failure = e.text();
    }
    if (!failure.isEmpty()) {
        ChooseAspectFile(options.AspFile);
        MainMessageBox(failure, kMessageError);
        return;
    }
    options.AspFile = name;
    m_setup->ui.LabelNameFileASP->setText(load.Description);
    if (setUp)
        setUp->showAspFile(name, load.Description);
    if (!load.Warning.isEmpty())
        MainMessageBox(load.Warning, kMessageWarning);
    m_areas.filters->ShowAspectCheckBoxes();
    for (int i = 0; i < kAspectDefinitionCount && i < static_cast<int>(chart.InfoAspectos.size()); ++i)
        chart.InfoAspectos[i].IsActive = m_areas.filters->aspectTypeHasBox(i);
    // The contacts search lists the definitions of the new file.
    if (m_areas.hosted->contactsPanel())
        m_areas.hosted->contactsPanel()->refreshAspectList(chart.InfoAspectos);
    ShowFixedOrbs();
    m_areas.filters->ApplyAspectTypeButtons(1);
    m_areas.filters->ApplyAspectTypeButtons(-1);
    m_areas.filters->recomputeCharts();
    m_areas.filters->ApplyAspectTypeButtons(1);
    m_areas.views->RefreshMainViews(true);
}

QString TemplateController::openPointMatrix(const QString& name)
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    try {
        m_areas.charts->LoadPointMatrix(options.DataFolder + chart.PathPMat + name + QStringLiteral(".pmt"));
    } catch (const KestruneError& e) {
        return e.text();
    }
    options.PtosMatDig = name;
    return QString();
}

void TemplateController::CBPtoMatFileChange()
{
    const QString name = m_areas.charts->pointMatrixFile();
    if (name.isEmpty())
        return;
    // The changes of the matrix in use are saved or given up first; kept,
    // the file in use stays chosen with them.
    if (!mayDropPointMatrixChanges()) {
        m_areas.charts->ListPointMatrixFiles(DMRdx().AppOpcionesCurrent.PtosMatDig, false);
        return;
    }
    takePointMatrix(name);
}

void TemplateController::takePointMatrix(const QString& name)
{
    // A file that cannot be read is not taken: the file in use stays named
    // and chosen, so that its save writes that file and the next start
    // opens it.
    if (const QString failure = openPointMatrix(name); !failure.isEmpty()) {
        m_areas.charts->ListPointMatrixFiles(DMRdx().AppOpcionesCurrent.PtosMatDig, false);
        MainMessageBox(failure, kMessageError);
    }
    m_areas.events->ShowCurrentEvent();
}

bool TemplateController::mayDropPointMatrixChanges()
{
    if (!m_areas.charts->pointMatrixChanged())
        return true;
    const QString question =
        QStringLiteral("El archivo de matriz de puntos \"%1\" tiene cambios sin guardar.\r¿Guardarlos ahora?")
            .arg(DMRdx().AppOpcionesCurrent.PtosMatDig);
    if (MainMessageBox(question, kMessageAsk) == 1)
        return savePointMatrix();
    return giveUpChanges();
}

bool TemplateController::savePointMatrix()
{
    const TDMRdx& chart = DMRdx();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    try {
        SavePointsMatrixFile(
            options.DataFolder + chart.PathPMat + options.PtosMatDig + QStringLiteral(".pmt"), chart.Dignity);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
        return false;
    }
    m_areas.charts->pointMatrixSaved();
    return true;
}

void TemplateController::SBPtoMatTemplateSaveClick() { savePointMatrix(); }

void TemplateController::SBPtoMatTemplateSaveAsClick()
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    const std::optional<QString> name = m_main.mainDialogs()->askText(
        &m_main, GetLangTextContacts(73), GetLangTextContacts(68) + QStringLiteral(":"));
    if (!name)
        return;
    // The name becomes a file of the matrix folder and the settings' matrix
    // name: neither empty nor hidden.
    const QString folder = options.DataFolder + chart.PathPMat;
    const QString refusal = NewFileNameRefusal(folder, *name);
    if (!refusal.isEmpty()) {
        MainMessageBox(refusal, kMessageWarning);
        return;
    }
    const QString path = folder + *name + QStringLiteral(".pmt");
    // The options name the new file once it is written: a save that fails
    // leaves the file in use named and chosen.
    try {
        SavePointsMatrixFile(path, chart.Dignity);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
        return;
    }
    options.PtosMatDig = *name;
    m_areas.charts->pointMatrixSaved();
    m_areas.charts->ListPointMatrixFiles(*name, false);
}

void TemplateController::SBPtoMatTemplateDelClick()
{
    TDMRdx& chart = DMRdx();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    if (!m_areas.charts->pointMatrixFileDeletable())
        return;
    const QString name = m_areas.charts->pointMatrixFile();
    const QString question =
        QStringLiteral("%1 %2:%3%4.pmt")
            .arg(GetLangTextContacts(244), GetLangTextContacts(245), QStringLiteral("\n"), name);
    if (MainMessageBox(question, kMessageAsk) != 1)
        return;
    const QString folder = options.DataFolder + chart.PathPMat;
    // The matrix in use deleted, the first other file listed that can be
    // read takes its place. With none the file is not deleted: the matrix
    // in use would be that of a file gone, which its save would write again
    // and the next start could not open.
    QString next = options.PtosMatDig;
    QStringList passedOver;
    if (name == options.PtosMatDig) {
        next.clear();
        for (const QString& file : m_areas.charts->pointMatrixFiles()) {
            if (file == name)
                continue;
            try {
                DignityTables probe;
                LoadPointsMatrixFile(folder + file + QStringLiteral(".pmt"), probe);
                next = file;
                break;
            } catch (const KestruneError& e) {
                passedOver << e.text();
            }
        }
        if (next.isEmpty()) {
            MainMessageBox(QStringLiteral("No se borró %1.pmt: ningún otro archivo de matriz de puntos de la "
                                          "lista se puede abrir.\n\n%2")
                               .arg(name, passedOver.join(QLatin1Char('\n'))),
                           kMessageError);
            return;
        }
    }
    // The changes of the matrix in use go with its file: given up first,
    // else nothing is deleted.
    const bool inUse = name == options.PtosMatDig;
    if (inUse && m_areas.charts->pointMatrixChanged() && !giveUpChanges())
        return;
    const auto path = CheckedChildPath(folder, name + QStringLiteral(".pmt"));
    if (path && !QFile::remove(*path) && QFileInfo::exists(*path)) {
        MainMessageBox(QStringLiteral("No se pudo borrar %1.").arg(*path), kMessageError);
        return;
    }
    // Another file deleted, the matrix in use stays as it is, its changes
    // included.
    m_areas.charts->ListPointMatrixFiles(next, inUse);
    if (inUse)
        takePointMatrix(next);
    if (!passedOver.isEmpty())
        MainMessageBox(passedOver.join(QLatin1Char('\n')), kMessageWarning);
}

void TemplateController::connectTemplateControls()
{
    Ui::SetupPanel& s = m_setup->ui;
    // The lists' Click: every click on an entry, the chosen one again
    // included, and every choice made with the keyboard.
    connectCommand(s.LBTemplateAstroFM, &ClickListWidget::rowClicked, this,
                   [this] { LBTemplateAstroFMClick(); });
    connectCommand(s.LBFilesRdxFM, &ClickListWidget::rowClicked, this, [this] { LBFilesRdxFMClick(); });
    for (int k = 0; k < kRadixCount; ++k) {
        auto* radio = m_setup->findChild<QRadioButton*>(QStringLiteral("Rdx%1FM").arg(k));
        connectCommand(radio, &QRadioButton::clicked, this, [this, k] { Rdx0FMClick(k); });
        for (int pair = 1; pair <= 2; ++pair) {
            auto* group = m_setup->findChild<RadioGroup*>(QStringLiteral("RGASPW%1ABCM%2").arg(k).arg(pair));
            const int tag = 2 * k + pair - 1;
            connectCommand(group, &RadioGroup::itemClicked, this, [this, tag] { RGASPW0ABCM1Click(tag); });
        }
        if (auto* mode = m_setup->findChild<RadioGroup*>(QStringLiteral("RGTipModAspW%1").arg(k)))
            connectCommand(mode, &RadioGroup::itemClicked, this, [this, k] { RGTipModAspW0Click(k); });
    }
    connectCommand(s.SBWheelTileFM, &QToolButton::clicked, this, [this] { SBWheelTileFMClick(0); });
    connectCommand(s.SBWheelCenterFM, &QToolButton::clicked, this, [this] { SBWheelTileFMClick(1); });
    connectCommand(s.CBHorizonte, &QComboBox::activated, this, &TemplateController::CBHorizonteChange);
    connectCommand(s.CBCuspEqual, &QCheckBox::clicked, this, &TemplateController::CBHorizonteChange);
    connectCommand(s.SBAuxOpenFileTemplate, &QToolButton::clicked, this,
                   &TemplateController::SBAuxOpenFileTemplateClick);
    connectCommand(s.SBViewPanelFilesConfig, &QToolButton::clicked, this,
                   &TemplateController::SBViewPanelFilesConfigClick);
    connectCommand(s.CBAspFile, &QComboBox::activated, this, &TemplateController::CBAspFileChange);
    // The language list is the window's.
    connectCommand(s.CBLanguage, &QComboBox::activated, &m_main, &TFormMain::CBLanguageChange);
    connectCommand(s.LBAstroTempFM, &ClickListWidget::rowClicked, this, [this] { LBAstroTempFMClick(); });
    // The dispositors' window is the chart tools'.
    connectCommand(s.SBDispo, &QToolButton::clicked, m_areas.charts, &ChartToolsController::SBDispoClick);
    Ui::TemplateSetsPanel& t = m_templateSets->ui;
    connectCommand(t.LBDirTemplates, &ClickListWidget::rowClicked, this, [this] { LBDirTemplatesClick(); });
    connectCommand(t.LBDirTemplates, &QListWidget::itemDoubleClicked, this,
                   [this] { LBDirTemplatesDblClick(); });
    connectCommand(t.SBManageTemplateAdd, &QPushButton::clicked, this,
                   &TemplateController::SBManageTemplateAddClick);
    connectCommand(t.SBManageTemplateDel, &QPushButton::clicked, this,
                   &TemplateController::SBManageTemplateDelClick);
}

// ---------------------------------------------------------------------------
// What the other areas ask of the template tab and the template sets

void TemplateController::FocusHorizonCombo() { m_setup->ui.CBHorizonte->setFocus(Qt::ShortcutFocusReason); }

bool TemplateController::dispositorsButtonDown() const { return m_setup->ui.SBDispo->isChecked(); }

void TemplateController::ReleaseDispositorsButton() { m_setup->ui.SBDispo->setChecked(false); }

std::optional<TAstroSetup> TemplateController::selectedAstroSetup() const
{
    return SelectedAstroSetup(m_setup->ui.LBAstroTempFM);
}

bool TemplateController::fixedHorizon() const { return m_setup->ui.CBFixedHorizont->isChecked(); }

void TemplateController::ListLanguages(const std::vector<LangName>& languages, int chosen)
{
    QComboBox* combo = m_setup->ui.CBLanguage;
    combo->clear();
    for (const LangName& name : languages)
        combo->addItem(name.Name, name.Base);
    combo->setCurrentIndex(std::clamp(chosen, 0, combo->count() - 1));
}

int TemplateController::chosenLanguage() const { return m_setup->ui.CBLanguage->currentIndex(); }

void TemplateController::RefillChartSetupFiles()
{
    QListWidget* files = m_setup->ui.LBFilesRdxFM;
    const QSignalBlocker block(files);
    FillRdxFileList(DMRdx().ParametrosCfgRdx, files);
    const QString open = QFileInfo(DMRdx().AppOpcionesCurrent.RdxFile).fileName();
    for (int i = 0; i < files->count(); ++i) {
        if (ItemDataObject(files->item(i)).Text == open)
            files->setCurrentRow(i);
    }
}

void TemplateController::RefillAstroTemplateFiles()
{
    const QSignalBlocker block(m_setup->ui.LBTemplateAstroFM);
    ListAstroTemplateFiles();
}

void TemplateController::RefillAstroTemplates()
{
    QListWidget* templates = m_setup->ui.LBAstroTempFM;
    const std::optional<TAstroSetup> shown = SelectedAstroSetup(templates);
    const QSignalBlocker block(templates);
    FillAstroTemplateNames(DMRdx().ParametrosCfgRdx, templates);
    if (shown)
        templates->setCurrentRow(IndexOfAstroSetupId(shown->Id, templates));
}

bool TemplateController::ChooseAstroTemplate(int id)
{
    QListWidget* templates = m_setup->ui.LBAstroTempFM;
    const int row = IndexOfAstroSetupId(id, templates);
    if (row < 0)
        return false;
    const QSignalBlocker block(templates);
    templates->setCurrentRow(row);
    return true;
}

void TemplateController::EnableFileChoices(bool enabled)
{
    Ui::SetupPanel& s = m_setup->ui;
    for (QWidget* list : {static_cast<QWidget*>(s.LBFilesRdxFM), static_cast<QWidget*>(s.LBTemplateAstroFM),
                          static_cast<QWidget*>(s.LBAstroTempFM)})
        list->setEnabled(enabled);
}

void TemplateController::EnableAspectFileCombo(bool enabled) { m_setup->ui.CBAspFile->setEnabled(enabled); }

void TemplateController::ListAspectFileNames(const QStringList& names)
{
    QComboBox* combo = m_setup->ui.CBAspFile;
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(names);
}

void TemplateController::ChooseAspectFile(const QString& name)
{
    QComboBox* combo = m_setup->ui.CBAspFile;
    const int index = combo->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

QString TemplateController::aspectFileCaption() const { return m_setup->ui.LabelNameFileASP->text(); }

void TemplateController::ShowAspectFileCaption(const QString& text)
{
    m_setup->ui.LabelNameFileASP->setText(text);
}

void TemplateController::PrepareWheelControls()
{
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    s.NBTipCalAsp->setCurrentIndex(0);
    s.NBTipCalCusp->setCurrentIndex(0);
    if (auto* radio = m_setup->findChild<QRadioButton*>(QStringLiteral("Rdx%1FM").arg(options.Wheels)))
        radio->setChecked(true);
    s.SBWheelTileFM->setChecked(options.Layout == 0);
    s.SBWheelCenterFM->setChecked(options.Layout == 1);
    s.CBHorizonte->clear();
    for (int sign = 0; sign < kSignCount; ++sign)
        s.CBHorizonte->addItem(GetLangText(91 + sign));
    for (unsigned house = 1; house <= kCuspCount; ++house)
        s.CBHorizonte->addItem(HouseNumberText(house, true));
}

void TemplateController::ShowHorizonSettings()
{
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    s.CBHorizonte->setCurrentIndex(options.Horizon);
    s.CBCuspEqual->setChecked(options.EqualCusps == 1);
    s.CBCuspEqual->setVisible(options.Layout == 1 && options.Horizon > 11);
}

void TemplateController::ListAstroTemplateFiles()
{
    QListWidget* files = m_setup->ui.LBTemplateAstroFM;
    FillAstroTemplateFileList(files);
    chooseAstroTemplateFileInUse();
    // "O" is there exactly while the list is empty.
    m_setup->ui.SBAuxOpenFileTemplate->setVisible(files->count() == 0);
}

void TemplateController::ListTemplateSets()
{
    FillTemplateFolderList(m_templateSets->ui.LBDirTemplates);
    m_templateSets->ui.LabelTemplate->setText(DMRdx().TemplateSet);
}

void TemplateController::RelabelHorizonChoices()
{
    QComboBox* horizon = m_setup->ui.CBHorizonte;
    const int chosen = horizon->currentIndex();
    if (horizon->count() == 0)
        return;
    horizon->clear();
    for (int sign = 0; sign < kSignCount; ++sign)
        horizon->addItem(GetLangText(91 + sign));
    for (unsigned house = 1; house <= kCuspCount; ++house)
        horizon->addItem(HouseNumberText(house, true));
    horizon->setCurrentIndex(chosen);
}

void TemplateController::InstallOwnerDrawing(const QColor& lists)
{
    Ui::SetupPanel& s = m_setup->ui;
    for (QListWidget* list : {s.LBAstroTempFM, s.LBTemplateAstroFM, s.LBFilesRdxFM})
        DrawListBoxItems(list, lists);
    DrawPageTabs(s.PCAstro->tabBar());
}

void TemplateController::FitSetupPanelToNarrowDock()
{
    // The tabs keep their whole captions in a narrow window: the tab bar
    // scrolls instead.
    for (QTabWidget* tabs : m_setup->findChildren<QTabWidget*>()) {
        tabs->setElideMode(Qt::ElideNone);
        tabs->setUsesScrollButtons(true);
    }
    // The many combo boxes take the width of a few letters.
    for (QComboBox* combo : m_setup->findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(3);
    }
}
