// Templates of the main window: the astro-template and chart-setup files of
// the template set, the application of an astro template to the wheels, and
// the list of template sets.

#include "app/App_Main.h"

#include "app/App_Settings.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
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
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/KSTR_AstroAspectos.h"
#include "tools/forms/KSTR_AstroSetUp.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Reads the current astro-template file, fills the lists of chart-setup files and templates from
// it, and opens one of those files. It selects a template row but does not apply it; that is left
// to LBAstroTempFMClick. Errors are not caught here, so the caller has to report them.
void TFormMain::LoadChartSetup(int rdxIndex)
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    TParametrosCfgRdx& setup = chart.ParametrosCfgRdx;
    Ui::SetupPanel& s = m_setup->ui;

    LoadTemplateFile(true, options.AstroTemplate, options, setup);
    FillRdxFileList(setup, s.LBFilesRdxFM);
    FillAstroTemplateNames(setup, s.LBAstroTempFM);

    const int count = s.LBFilesRdxFM->count();
    if (count == 0) {
        // With no chart-setup file there are no tables to offer, and the rest, which needs an
        // entry of the list, is skipped.
        setup.NoTable = 0;
        return;
    }
    // An index outside the list falls back to the first file: 5 with three entries becomes 0.
    const int index = rdxIndex >= 0 && rdxIndex < count ? rdxIndex : 0;
    s.LBFilesRdxFM->setCurrentRow(index);
    const TDataObject entry = ItemDataObject(s.LBFilesRdxFM->item(index));
    // The path is stored before the combos are refreshed, because RefreshMainTableCombos finds the
    // list row by the file name in RdxFile.
    options.RdxFile = options.DataFolder + chart.PathRdx + entry.Text;
    OpenCfgRdxFile(options.RdxFile);
    RefreshMainTableCombos();

    const int templates = s.LBAstroTempFM->count();
    // The saved template row is used while the window is starting. Once it is active, a newly
    // loaded file begins with its first template.
    const int scheme = DM().FormMainActivated ? 0 : options.IdEsquema;
    if (templates > 0)
        s.LBAstroTempFM->setCurrentRow(scheme >= 0 && scheme < templates ? scheme : 0);
    s.SBDispo->setVisible(options.IsAspEclipAsc == 1);
}

// Applies the selected template in order: first to the options, then to the controls that mirror
// them, then to the charts. Without a selection this part is skipped, but the charts and the
// progressions are still computed again.
void TFormMain::LBAstroTempFMClick()
{
    TDM& contacts = DM();
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    // Handlers of the chart controls return early while ViewsEnabled is off, so setting many
    // controls here does not refresh the views again and again.
    FlagScope paused(contacts.ViewsEnabled, false);

    const std::optional<TAstroSetup> selected = SelectedAstroSetup(s.LBAstroTempFM);
    if (selected) {
        // When the horizon is fixed, the user's choice in CBHorizonte stays and the template's own
        // value is not shown there.
        const bool fixedHorizon = s.CBFixedHorizont->isChecked();
        ApplyTemplateToOptions(*selected, chart.RadixViews, options, s.LBAstroTempFM->currentRow(),
                               fixedHorizon);
        // Wheels counts from 0, so a template with two wheels has Wheels 1 and checks Rdx1FM.
        if (auto* radio = m_setup->findChild<QRadioButton*>(QStringLiteral("Rdx%1FM").arg(options.Wheels)))
            radio->setChecked(true);
        s.SBWheelTileFM->setChecked(selected->DisplayWheel == 0);
        s.SBWheelCenterFM->setChecked(selected->DisplayWheel == 1);
        if (!fixedHorizon)
            s.CBHorizonte->setCurrentIndex(selected->Horizonte);
        s.CBCuspEqual->setChecked(selected->HorizonteEqual == 1);
        // Equal cusps are offered in layout 1 for horizon entries after index 11: entry 11 hides
        // the box, entry 12 shows it.
        s.CBCuspEqual->setVisible(options.Layout == 1 && s.CBHorizonte->currentIndex() > 11);
        for (int k = 0; k < kRadixCount; ++k) {
            // Controls are found by pattern and wheel number, so "CBDataNatal%1" with k = 2 means
            // CBDataNatal2. A combo the panel does not have is skipped.
            auto select = [&](const QString& pattern, int value) {
                if (auto* combo = m_setup->findChild<QComboBox*>(pattern.arg(k)))
                    combo->setCurrentIndex(value);
            };
            select(QStringLiteral("CBDataNatal%1"), selected->D[k]);
            select(QStringLiteral("CBItemPla%1"), selected->I[k]);
            select(QStringLiteral("CBItemCas%1"), selected->C[k]);
            select(QStringLiteral("CBDataProg%1"), selected->P[k]);
            select(QStringLiteral("CBCT%1FM"), selected->CT[k]);
            // The template may hold any non-zero number here, but the combo has two entries in
            // use, so everything except 0 becomes 1.
            select(QStringLiteral("RGItemPlaDir%1"), selected->IPPD[k] != 0 ? 1 : 0);
            select(QStringLiteral("RGItemCasDir%1"), selected->ICPD[k] != 0 ? 1 : 0);
            auto group = [&](const QString& pattern) {
                return m_setup->findChild<RadioGroup*>(pattern.arg(k));
            };
            group(QStringLiteral("RGTipModAspW%1"))->setItemIndex(selected->MODASPW[k]);
            group(QStringLiteral("RGASPW%1ABCM1"))->setItemIndex(selected->ASPWABCM1[k]);
            group(QStringLiteral("RGASPW%1ABCM2"))->setItemIndex(selected->ASPWABCM2[k]);
            select(QStringLiteral("CBASPW%1IDCM1"), selected->ASPWIDCM1[k]);
            select(QStringLiteral("CBASPW%1IDCM2"), selected->ASPWIDCM2[k]);
        }
        ApplyTemplateToCharts(chart.RadixSlots, &*selected, *this);
        // Needs the wheel count that ApplyTemplateToOptions has just put into the options.
        BuildRadixList();
        // An open set-up dialog follows the template chosen here.
        if (m_setUpWindow && m_setUpWindow->isVisible())
            m_setUpWindow->reselectTemplate(selected->Id);
    }
    // While IsUpdating is set the charts are not computed here, so the code that set the flag has
    // to see to it.
    if (!contacts.IsUpdating)
        recomputeCharts();
    CalcProgressionsIntoLabel();
    // Put back before the cusp checks, so that they run with the views in their former state.
    paused.restore();
    if (contacts.FormMainActivated)
        ApplyCuspChecks();
    // The window needs both conditions: a button left checked does not show it when the option is
    // off.
    toolWindow(QStringLiteral("TWDispositores"))
        ->setVisible(s.SBDispo->isChecked() && options.IsAspEclipAsc == 1);
}

// Makes the chart choices follow the wheel count. With Wheels 2, shown is 3: the groups list R1 to
// R3, and the first three ring boxes are visible while the fourth is hidden.
void TFormMain::BuildRadixList()
{
    const int shown = DMRdx().AppOpcionesCurrent.Wheels + 1;
    QStringList entries;
    for (int k = 1; k <= shown; ++k)
        entries << QStringLiteral("R%1").arg(k);
    const auto boxes = ringAspectBoxes();
    for (int k = 0; k < 4; ++k)
        boxes[k]->setVisible(k < shown);
    // The chart choices of the aspect table, the graphs and the zodiacs.
    for (RadioGroup* group : {m_aspectTablePanel->ui.RGSelectListAsp1, m_graphPanel->ui.RGSelectListAsp2,
                              m_zodiac->ui.RGRadixTipCalculate}) {
        // The choice is read before setItems replaces the entries, then set again if that wheel
        // still exists. Index 3 with three wheels shown falls back to 0.
        const int index = group->itemIndex();
        group->setItems(entries);
        group->setItemIndex(index >= 0 && index < shown ? index : 0);
    }
}

// Refills the table combos with T1 up to the number of tables in the setup, marks the current file
// in the list, and lets ApplyTableSelection restore the choices that clearing the combos removed.
void TFormMain::RefreshMainTableCombos()
{
    const TParametrosCfgRdx& setup = DMRdx().ParametrosCfgRdx;
    for (int k = 0; k < kRadixCount; ++k) {
        auto* combo = m_setup->findChild<QComboBox*>(QStringLiteral("CBCT%1FM").arg(k));
        // Clearing and filling change the current index, which would otherwise send signals for
        // choices nobody made.
        const QSignalBlocker block(combo);
        combo->clear();
        for (int t = 1; t <= setup.NoTable; ++t)
            combo->addItem(QStringLiteral("T%1").arg(t));
    }
    // The list entries hold bare file names while RdxFile holds a whole path, so the comparison
    // uses the name alone. Without a match the current row stays.
    const QString current = QFileInfo(DMRdx().AppOpcionesCurrent.RdxFile).fileName();
    QListWidget* files = m_setup->ui.LBFilesRdxFM;
    for (int i = 0; i < files->count(); ++i) {
        if (ItemDataObject(files->item(i)).Text == current) {
            const QSignalBlocker block(files);
            files->setCurrentRow(i);
            break;
        }
    }
    ApplyTableSelection();
}

void TFormMain::ApplyTableSelection()
{
    TDMRdx& chart = DMRdx();
    for (int k = 0; k < kRadixCount; ++k) {
        TRadixView& view = chart.RadixViews[k];
        // -1 means no table was chosen yet; the view itself is changed to the first table, not
        // just the combo.
        if (view.CT == -1)
            view.CT = 0;
        auto* combo = m_setup->findChild<QComboBox*>(QStringLiteral("CBCT%1FM").arg(k));
        // Wheels is the index of the last wheel, so with Wheels 1 the combos 0 and 1 are shown.
        combo->setVisible(chart.AppOpcionesCurrent.Wheels >= k);
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(view.CT);
    }
}

// The direct or converse choice applies to the later entries of each list: planet entries from
// index 2 and house entries from index 15.
void TFormMain::ShowDirectConverseCombos()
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

// Deleting is offered for a set that is neither the factory set nor the one in use. Other methods
// call this after changing the list or the set, because either can alter the answer.
void TFormMain::LBDirTemplatesClick()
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

void TFormMain::LBTemplateAstroFMClick()
{
    if (!DM().ViewsEnabled)
        return;
    TDMRdx& chart = DMRdx();
    Ui::SetupPanel& s = m_setup->ui;
    const QString file = entryFile(s.LBTemplateAstroFM->currentItem());
    if (file.isEmpty())
        return;
    // While the set-up dialog exists it handles the choice, and nothing is loaded from here.
    if (m_setUpWindow) { // the open chart set-up dialog makes the choice
        m_setUpWindow->selectTemplateFile(file);
        return;
    }
    {
        // The block limits the pause: it ends before RefreshMainViews, which then runs with
        // ViewsEnabled as it was.
        FlagScope held(DM().ViewsEnabled, false);
        chart.AppOpcionesCurrent.AstroTemplate = chart.AppOpcionesCurrent.DataFolder + chart.PathAsv + file;
        try {
            LoadChartSetup(0);
        } catch (const KestruneError& e) {
            MainMessageBox(e.text(), kMessageError);
        }
        // Selects the first template of the new file. Setting the row does not emit itemClicked,
        // so the handler is called below to apply it.
        if (s.LBAstroTempFM->count() > 0)
            s.LBAstroTempFM->setCurrentRow(0);
        LBAstroTempFMClick();
    }
    RefreshMainViews(true);
}

void TFormMain::LBFilesRdxFMChange()
{
    if (!DM().ViewsEnabled)
        return;
    TDMRdx& chart = DMRdx();
    QListWidget* files = m_setup->ui.LBFilesRdxFM;
    const QString file = entryFile(files->currentItem());
    if (file.isEmpty())
        return;
    if (m_setUpWindow) { // the open chart set-up dialog makes the choice
        m_setUpWindow->selectRdxFile(file);
        return;
    }
    chart.AppOpcionesCurrent.RdxFile = chart.AppOpcionesCurrent.DataFolder + chart.PathRdx + file;
    try {
        OpenCfgRdxFile(chart.AppOpcionesCurrent.RdxFile);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
        return;
    }
    RefreshMainTableCombos();
    RefreshMainViews(true);
    // Noted after the file has opened; a failed opening returns earlier and leaves the former row
    // number.
    chart.AppOpcionesCurrent.IdRdx = files->currentRow();
}

// The change refills the table combos, and applying the selected template again sets them to the
// tables that template names.
void TFormMain::LBFilesRdxFMClick()
{
    LBFilesRdxFMChange();
    LBAstroTempFMClick();
}

// The argument counts from 0: Rdx0FM passes 0 for a single wheel. It is stored first because
// BuildRadixList reads it to decide how many charts to list.
void TFormMain::Rdx0FMClick(int wheels)
{
    if (!DM().ViewsEnabled)
        return;
    DMRdx().AppOpcionesCurrent.Wheels = wheels;
    const std::optional<TAstroSetup> selected = SelectedAstroSetup(m_setup->ui.LBAstroTempFM);
    // Null tells ApplyTemplateToCharts that no template is selected; the address is good for this
    // call, as selected lives to the end of the method.
    ApplyTemplateToCharts(DMRdx().RadixSlots, selected ? &*selected : nullptr, *this);
    BuildRadixList();
    RefreshMainViews(true);
}

// Layout 0 comes from the tile button and 1 from the centre button, the same numbers a template
// uses in DisplayWheel.
void TFormMain::SBWheelTileFMClick(int layout)
{
    if (!DM().ViewsEnabled)
        return;
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    options.Layout = layout;
    m_setup->ui.CBCuspEqual->setVisible(options.Layout == 1 && options.Horizon > 11);
    const std::optional<TAstroSetup> selected = SelectedAstroSetup(m_setup->ui.LBAstroTempFM);
    ApplyTemplateToCharts(DMRdx().RadixSlots, selected ? &*selected : nullptr, *this);
    RefreshMainViews(true);
}

// Serves both the horizon combo and the equal-cusps box, so it reads both controls whichever of
// them changed.
void TFormMain::CBHorizonteChange()
{
    if (!DM().ViewsEnabled)
        return;
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    options.Horizon = s.CBHorizonte->currentIndex();
    options.EqualCusps = s.CBCuspEqual->isChecked() ? 1 : 0;
    s.CBCuspEqual->setVisible(options.Layout == 1 && options.Horizon > 11);
    RefreshMainViews(true);
}

void TFormMain::RGASPW0ABCM1Click(int tag)
{
    // Undoes the numbering of connectTemplateControls, where tag is 2 * window + pair - 1. Tag 5
    // gives window 2 and pair 2, hence RGASPW2ABCM2 and CBASPW2IDCM2.
    const int window = tag / 2;
    const int pair = tag % 2 + 1;
    auto* group = m_setup->findChild<RadioGroup*>(QStringLiteral("RGASPW%1ABCM%2").arg(window).arg(pair));
    auto* combo = m_setup->findChild<QComboBox*>(QStringLiteral("CBASPW%1IDCM%2").arg(window).arg(pair));
    // The combo belongs to the third choice of the group and is hidden for the others.
    if (group && combo)
        combo->setVisible(group->itemIndex() == 2);
}

void TFormMain::RGTipModAspW0Click(int wheel)
{
    // The wheel's aspects sought within it, or against the first wheel.
    TDMRdx& chart = DMRdx();
    auto* group = m_setup->findChild<RadioGroup*>(QStringLiteral("RGTipModAspW%1").arg(wheel));
    // The wheel number indexes RadixSlots below, so it is checked against the number of charts
    // that exist.
    if (!DM().ViewsEnabled || !group || wheel < 0 || wheel >= static_cast<int>(chart.RadixSlots.size()))
        return;
    // Index 1 looks for aspects between charts. The switch calls for new aspects but no full
    // recomputation of the charts.
    chart.RadixSlots[wheel]->AspBetween = group->itemIndex() == 1;
    recomputeAspects();
    RefreshMainViews(true);
}

void TFormMain::SBViewPanelFilesConfigClick()
{
    m_setup->ui.PanelTemplates->setVisible(m_setup->ui.SBViewPanelFilesConfig->isChecked());
}

void TFormMain::SBAuxOpenFileTemplateClick()
{
    BrowseAstroTemplateFolder(this, GetLangText(46), m_setup->ui.LBTemplateAstroFM,
                              m_setup->ui.SBAuxOpenFileTemplate);
}

// ---------------------------------------------------------------------------
// Template sets

bool TFormMain::LoadTemplateSet(const QString& previous)
{
    // The caller puts the new name into TemplateSet beforehand and passes the old one as previous.
    // A result of false means that the old name, paths and label are back. The folders are checked
    // before any list is touched.
    TDMRdx& chart = DMRdx();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    auto restore = [&] {
        chart.TemplateSet = previous;
        BuildTemplateSetPaths(chart);
        m_templateSets->ui.LabelTemplate->setText(previous);
    };
    BuildTemplateSetPaths(chart);
    // Put together while the paths are still those of the new set, since restore() overwrites
    // them.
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
    try {
        QComboBox* matrices = m_dignity->ui.CBPtoMatFile;
        FillComboWithFiles(matrices, chart.PathPMat, QStringLiteral("*.pmt"));
        // The first file is chosen before the search by name, so it remains the choice when the
        // new set has no matrix of the current name.
        matrices->setCurrentIndex(0);
        SelectComboItemByText(matrices, options.PtosMatDig);
        // Setting the index does not emit activated, so the handler is called to load the chosen
        // matrix and note its name.
        CBPtoMatFileChange();
        FillAstroTemplateFileList(m_setup->ui.LBTemplateAstroFM);
        // The button for finding template files appears when the set has none to list.
        m_setup->ui.SBAuxOpenFileTemplate->setVisible(m_setup->ui.LBTemplateAstroFM->count() == 0);
        // An open set-up dialog lists the new set's astro-template files.
        if (m_setUpWindow)
            m_setUpWindow->refillTemplateFiles();
        // The aspect files of the new set, in the main window and in the
        // aspect set-up, the current one chosen again when the set has it.
        fillAspectFileCombo();
        // The aspect set-up has its own file combo, which is refilled in the same way if that
        // window exists.
        if (m_aspectSetup) {
            QComboBox* files = m_aspectSetup->CBAspFile;
            FillComboWithFiles(files, chart.PathAsp, QStringLiteral("*.asp"));
            files->setCurrentIndex(0);
            SelectComboItemByText(files, options.AspFile);
            m_aspectSetup->CBAspFileChange();
        }
    } catch (const KestruneError&) {
        MainMessageBox(diagnostic, kMessageError);
        restore();
        return false;
    }
    return true;
}

void TFormMain::LBDirTemplatesDblClick()
{
    const QListWidgetItem* item = m_templateSets->ui.LBDirTemplates->currentItem();
    if (!item)
        return;
    TDMRdx& chart = DMRdx();
    // Kept before TemplateSet is overwritten, because LoadTemplateSet needs it to go back.
    const QString previous = chart.TemplateSet;
    // The name becomes part of the folder paths, so one that is not plain is ignored.
    if (!IsPlainSettingsName(item->text()))
        return;
    chart.TemplateSet = item->text();
    m_templateSets->ui.LabelTemplate->setText(chart.TemplateSet);
    LBDirTemplatesClick();
    LoadTemplateSet(previous);
    // Called a second time because LoadTemplateSet may have gone back to the previous set, which
    // changes which sets can be deleted.
    LBDirTemplatesClick();
}

void TFormMain::SBManageTemplateAddClick()
{
    const QListWidgetItem* item = m_templateSets->ui.LBDirTemplates->currentItem();
    if (!item)
        return;
    const std::optional<QString> name = m_mainDialogs->askText(
        this, QStringLiteral("Nombre para el directorio de Plantillas"), QStringLiteral("Directorio:"));
    // Cancel, a blank name and the factory set's name in any letter case all end the command
    // without a message.
    if (!name || name->trimmed().isEmpty() || name->compare(kFactoryTemplateSet, Qt::CaseInsensitive) == 0)
        return;
    try {
        // An existing set is never copied over: the copy is refused.
        const QString copied = ShellCopyFiles(item->text(), name->trimmed(), false);
        DMRdx().TemplateSet = copied;
        m_templateSets->ui.LabelTemplate->setText(copied);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
    // The list is read again after a failure as well, so that it shows what is really on disk.
    FillTemplateFolderList(m_templateSets->ui.LBDirTemplates);
    LBDirTemplatesClick();
}

void TFormMain::SBManageTemplateDelClick()
{
    const QListWidgetItem* item = m_templateSets->ui.LBDirTemplates->currentItem();
    const QString set = item ? item->text() : QString();
    // The button's state is not trusted: the factory set and the set in use stay.
    if (set.isEmpty() || set.compare(kFactoryTemplateSet, Qt::CaseInsensitive) == 0 ||
        set == DMRdx().TemplateSet)
        return;
    const QString question = QStringLiteral("Eliminar las plantillas almacenadas en el directorio:") +
                             QStringLiteral("\n\n") + set.toUpper() + QStringLiteral("\n\n");
    // Both questions must be answered with 1; the second is not asked once the first is refused.
    if (MainMessageBox(question, kMessageAsk) != 1 ||
        MainMessageBox(QStringLiteral("Confirmar ") + question, kMessageAsk) != 1)
        return;
    try {
        ShellDeleteFiles(set);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
    FillTemplateFolderList(m_templateSets->ui.LBDirTemplates);
    LBDirTemplatesClick();
}

void TFormMain::ActionViewManageTemplatesExecute()
{
    QDockWidget* dock = toolWindow(QStringLiteral("TWManageTemplates"));
    // isHidden looks at the dock's own state and not at whether it can be seen, so a dock inside a
    // window that is not shown still counts as open and is closed.
    dock->setVisible(dock->isHidden());
}

// ---------------------------------------------------------------------------
// Aspect file and point matrices

void TFormMain::ShowFixedOrbs()
{
    // Controls count from 0 but the labels from 1, so SBOrbeFix0 reads "(o1)" followed by its
    // angle.
    const auto& orbs = DMRdx().OrbesFix;
    for (int i = 0; i < kFixedOrbCount; ++i) {
        const QString angle = FormatDegrees(false, true, false, orbs[i]);
        if (auto* b = m_orbs->findChild<QToolButton*>(QStringLiteral("SBOrbeFix%1").arg(i)))
            b->setText(QStringLiteral("(o%1) ").arg(i + 1) + angle);
        m_orbs->ui.RGOrbesFijos->setItemText(i, angle);
    }
}

void TFormMain::CBAspFileChange()
{
    TDM& contacts = DM();
    // Keeps the handler from loading a file while another load is still under way.
    if (contacts.AspFileLoading)
        return;
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    const QString name = m_setup->ui.CBAspFile->currentText();
    if (name.isEmpty())
        return;
    try {
        const AspFileLoad load =
            LoadAspFile(options.DataFolder + chart.PathAsp + name + QStringLiteral(".asp"));
        // Taken over after the file has loaded, so a failure leaves the former name in the
        // options.
        options.AspFile = name;
        m_setup->ui.LabelNameFileASP->setText(load.Description);
        if (!load.Warning.isEmpty())
            MainMessageBox(load.Warning, kMessageWarning);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
        return;
    }
    ShowAspectCheckBoxes();
    // Must follow ShowAspectCheckBoxes, which settles which boxes are shown. isHidden is used
    // because isVisible would also be false for each box while its panel is closed, and all
    // aspects would turn inactive.
    for (int i = 0; i < kAspectDefinitionCount && i < static_cast<int>(chart.InfoAspectos.size()); ++i)
        chart.InfoAspectos[i].IsActive = !m_aspectBoxes[i]->isHidden();
    // The contacts search lists the definitions of the new file.
    if (m_contactsPanel)
        m_contactsPanel->refreshAspectList(chart.InfoAspectos);
    ShowFixedOrbs();
    ApplyAspectTypeButtons(1);
    ApplyAspectTypeButtons(-1);
    recomputeCharts();
    ApplyAspectTypeButtons(1);
    RefreshMainViews(true);
}

void TFormMain::CBPtoMatFileChange()
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    const QString name = m_dignity->ui.CBPtoMatFile->currentText();
    // An empty combo has no current text; returning here keeps the former matrix name.
    if (name.isEmpty())
        return;
    options.PtosMatDig = name;
    PointMatrixPanels panels = pointMatrixPanels();
    try {
        LoadPointsMatrixFile(panels, options.DataFolder + chart.PathPMat + name + QStringLiteral(".pmt"));
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
    // Shown again because the event's display can depend on the matrix, and also after a failed
    // load.
    ShowCurrentEvent();
}

// Writes over the current matrix file without asking; another name goes through
// SBPtoMatTemplateSaveAsClick.
void TFormMain::SBPtoMatTemplateSaveClick()
{
    const TDMRdx& chart = DMRdx();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    try {
        SavePointsMatrixFile(
            options.DataFolder + chart.PathPMat + options.PtosMatDig + QStringLiteral(".pmt"), chart.Dignity);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
}

void TFormMain::SBPtoMatTemplateSaveAsClick()
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    const std::optional<QString> name =
        m_mainDialogs->askText(this, GetLangTextContacts(73), GetLangTextContacts(68) + QStringLiteral(":"));
    if (!name)
        return;
    // The path error is held back so that both tests share one warning, which shows the error's
    // text or, for a name that is not plain, the name itself.
    QString path, why;
    try {
        path = RequireChildPath(options.DataFolder + chart.PathPMat, *name + QStringLiteral(".pmt"));
    } catch (const KestruneError& e) {
        why = e.text();
    }
    if (!why.isEmpty() || !IsPlainSettingsName(*name)) {
        MainMessageBox(why.isEmpty() ? *name : why, kMessageWarning);
        return;
    }
    options.PtosMatDig = *name;
    try {
        SavePointsMatrixFile(path, chart.Dignity);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
        return;
    }
    // The new file has to be in the list before it can be selected by name.
    FillComboWithFiles(m_dignity->ui.CBPtoMatFile, chart.PathPMat, QStringLiteral("*.pmt"));
    SelectComboItemByText(m_dignity->ui.CBPtoMatFile, *name);
}

void TFormMain::SBPtoMatTemplateDelClick()
{
    TDMRdx& chart = DMRdx();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    QComboBox* combo = m_dignity->ui.CBPtoMatFile;
    // The last matrix of a set cannot be deleted, so there is one left to select afterwards.
    if (combo->count() <= 1 || combo->currentIndex() < 0)
        return;
    const QString name = combo->currentText();
    const QString question =
        QStringLiteral("%1 %2:%3%4.pmt")
            .arg(GetLangTextContacts(244), GetLangTextContacts(245), QStringLiteral("\n"), name);
    if (MainMessageBox(question, kMessageAsk) != 1)
        return;
    // Gives no path when the name does not lead to a file within the folder; then nothing is
    // removed.
    const auto path = CheckedChildPath(options.DataFolder + chart.PathPMat, name + QStringLiteral(".pmt"));
    if (path)
        QFile::remove(*path);
    FillComboWithFiles(combo, chart.PathPMat, QStringLiteral("*.pmt"));
    // The current matrix is chosen again if it is still there. If it was the one deleted, the
    // first file stays selected, and the handler below loads it and notes its name.
    combo->setCurrentIndex(0);
    SelectComboItemByText(combo, options.PtosMatDig);
    CBPtoMatFileChange();
}

void TFormMain::connectTemplateControls()
{
    Ui::SetupPanel& s = m_setup->ui;
    connectCommand(s.LBTemplateAstroFM, &QListWidget::itemClicked, this,
                   [this] { LBTemplateAstroFMClick(); });
    connectCommand(s.LBFilesRdxFM, &QListWidget::itemClicked, this, [this] { LBFilesRdxFMClick(); });
    for (int k = 0; k < kRadixCount; ++k) {
        auto* radio = m_setup->findChild<QRadioButton*>(QStringLiteral("Rdx%1FM").arg(k));
        connectCommand(radio, &QRadioButton::clicked, this, [this, k] { Rdx0FMClick(k); });
        for (int pair = 1; pair <= 2; ++pair) {
            auto* group = m_setup->findChild<RadioGroup*>(QStringLiteral("RGASPW%1ABCM%2").arg(k).arg(pair));
            // Packs wheel and pair into one number: wheel 0 has tags 0 and 1, and wheel 2 has 4
            // and 5. RGASPW0ABCM1Click takes them apart again, so both formulas must change
            // together.
            const int tag = 2 * k + pair - 1;
            connectCommand(group, &RadioGroup::itemClicked, this, [this, tag] { RGASPW0ABCM1Click(tag); });
        }
        if (auto* mode = m_setup->findChild<RadioGroup*>(QStringLiteral("RGTipModAspW%1").arg(k)))
            connect(mode, &RadioGroup::itemClicked, this, [this, k] { RGTipModAspW0Click(k); });
    }
    connectCommand(s.SBWheelTileFM, &QToolButton::clicked, this, [this] { SBWheelTileFMClick(0); });
    connectCommand(s.SBWheelCenterFM, &QToolButton::clicked, this, [this] { SBWheelTileFMClick(1); });
    connectCommand(s.CBHorizonte, &QComboBox::activated, this, &TFormMain::CBHorizonteChange);
    connectCommand(s.CBCuspEqual, &QCheckBox::clicked, this, &TFormMain::CBHorizonteChange);
    connectCommand(s.SBAuxOpenFileTemplate, &QToolButton::clicked, this,
                   &TFormMain::SBAuxOpenFileTemplateClick);
    connectCommand(s.SBViewPanelFilesConfig, &QToolButton::clicked, this,
                   &TFormMain::SBViewPanelFilesConfigClick);
    connectCommand(s.CBAspFile, &QComboBox::activated, this, &TFormMain::CBAspFileChange);
    Ui::TemplateSetsPanel& t = m_templateSets->ui;
    connectCommand(t.LBDirTemplates, &QListWidget::itemDoubleClicked, this,
                   [this] { LBDirTemplatesDblClick(); });
    connectCommand(t.SBManageTemplateAdd, &QPushButton::clicked, this, &TFormMain::SBManageTemplateAddClick);
    connectCommand(t.SBManageTemplateDel, &QPushButton::clicked, this, &TFormMain::SBManageTemplateDelClick);
    Ui::DignityPanel& d = m_dignity->ui;
    connectCommand(d.CBPtoMatFile, &QComboBox::activated, this, &TFormMain::CBPtoMatFileChange);
    connectCommand(d.SBPtoMatTemplateSave, &QToolButton::clicked, this,
                   &TFormMain::SBPtoMatTemplateSaveClick);
    connectCommand(d.SBPtoMatTemplateSaveAs, &QToolButton::clicked, this,
                   &TFormMain::SBPtoMatTemplateSaveAsClick);
    connectCommand(d.SBPtoMatTemplateDel, &QToolButton::clicked, this, &TFormMain::SBPtoMatTemplateDelClick);
}
