// Templates of the main window: the astro-template and chart-setup files of
// the template set, the application of an astro template to the wheels, and
// the list of template sets.

#include "app/App_Main.h"

#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_Routines.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Recompute.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "model/forms/KSTR_SetupControls.h"

#include <QDockWidget>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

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
        setup.NoTable = 0;
        return;
    }
    const int index = rdxIndex >= 0 && rdxIndex < count ? rdxIndex : 0;
    s.LBFilesRdxFM->setCurrentRow(index);
    const TDataObject entry = ItemDataObject(s.LBFilesRdxFM->item(index));
    options.RdxFile = options.DataFolder + chart.PathRdx + entry.Text;
    OpenCfgRdxFile(options.RdxFile);
    RefreshMainTableCombos();

    const int templates = s.LBAstroTempFM->count();
    const int scheme = DM().FormMainActivated ? 0 : options.IdEsquema;
    if (templates > 0)
        s.LBAstroTempFM->setCurrentRow(scheme >= 0 && scheme < templates ? scheme : 0);
    s.SBDispo->setVisible(options.IsAspEclipAsc == 1);
}

void TFormMain::LBAstroTempFMClick()
{
    TDM& contacts = DM();
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    contacts.ViewsEnabled = false;

    const std::optional<TAstroSetup> selected = SelectedAstroSetup(s.LBAstroTempFM);
    if (selected) {
        const bool fixedHorizon = s.CBFixedHorizont->isChecked();
        ApplyTemplateToOptions(*selected, chart.RadixViews, options, s.LBAstroTempFM->currentRow(),
                               fixedHorizon);
        if (auto* radio = m_setup->findChild<QRadioButton*>(QStringLiteral("Rdx%1FM").arg(options.Wheels)))
            radio->setChecked(true);
        s.SBWheelTileFM->setChecked(selected->DisplayWheel == 0);
        s.SBWheelCenterFM->setChecked(selected->DisplayWheel == 1);
        if (!fixedHorizon)
            s.CBHorizonte->setCurrentIndex(selected->Horizonte);
        s.CBCuspEqual->setChecked(selected->HorizonteEqual == 1);
        s.CBCuspEqual->setVisible(options.Layout == 1 && s.CBHorizonte->currentIndex() > 11);
        for (int k = 0; k < kRadixCount; ++k) {
            auto select = [&](const QString& pattern, int value) {
                if (auto* combo = m_setup->findChild<QComboBox*>(pattern.arg(k)))
                    combo->setCurrentIndex(value);
            };
            select(QStringLiteral("CBDataNatal%1"), selected->D[k]);
            select(QStringLiteral("CBItemPla%1"), selected->I[k]);
            select(QStringLiteral("CBItemCas%1"), selected->C[k]);
            select(QStringLiteral("CBDataProg%1"), selected->P[k]);
            select(QStringLiteral("CBCT%1FM"), selected->CT[k]);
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
        BuildRadixList();
    }
    if (!contacts.IsUpdating)
        UpdateInfoAstro(m_orbs->ui.RGTipModOrb->itemIndex(), m_orbs->ui.RGOrbesFijos->itemIndex(),
                        contacts.FormMainActivated);
    contacts.ViewsEnabled = true;
    toolWindow(QStringLiteral("TWDispositores"))
        ->setVisible(s.SBDispo->isChecked() && options.IsAspEclipAsc == 1);
}

void TFormMain::BuildRadixList()
{
    const int shown = DMRdx().AppOpcionesCurrent.Wheels + 1;
    QStringList entries;
    for (int k = 1; k <= shown; ++k)
        entries << QStringLiteral("R%1").arg(k);
    RadioGroup* zodiac = m_zodiac->ui.RGRadixTipCalculate;
    const int index = zodiac->itemIndex();
    zodiac->setItems(entries);
    zodiac->setItemIndex(index >= 0 && index < shown ? index : 0);
}

void TFormMain::RefreshMainTableCombos()
{
    const TParametrosCfgRdx& setup = DMRdx().ParametrosCfgRdx;
    for (int k = 0; k < kRadixCount; ++k) {
        auto* combo = m_setup->findChild<QComboBox*>(QStringLiteral("CBCT%1FM").arg(k));
        const QSignalBlocker block(combo);
        combo->clear();
        for (int t = 1; t <= setup.NoTable; ++t)
            combo->addItem(QStringLiteral("T%1").arg(t));
    }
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
        if (view.CT == -1)
            view.CT = 0;
        auto* combo = m_setup->findChild<QComboBox*>(QStringLiteral("CBCT%1FM").arg(k));
        combo->setVisible(chart.AppOpcionesCurrent.Wheels >= k);
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(view.CT);
    }
}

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

void TFormMain::LBDirTemplatesClick()
{
    const QListWidgetItem* item = m_templateSets->ui.LBDirTemplates->currentItem();
    const QString set = item ? item->text() : QString();
    m_templateSets->ui.SBManageTemplateDel->setEnabled(!set.isEmpty() && set != kFactoryTemplateSet &&
                                                       set != DMRdx().TemplateSet);
}
