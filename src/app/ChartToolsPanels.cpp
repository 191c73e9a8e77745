// What the chart tools area offers the other areas: the graphs' and the
// orbs' choices, the chart choices and the point-matrix files.

#include "app/ChartToolsController.h"
#include "app/Controllers.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_DignityForms.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"
#include "tools/KSTR_AspectStats.h"
#include "tools/forms/KSTR_ProgTableGrid.h"

#include <QCheckBox>
#include <QTabBar>
#include <QTableView>

// The graph commands in CommandsController reach this and the next method; each steps one group on
// through the shared helper.
void ChartToolsController::CycleGraphModels() { cycleRadioGroup(m_graphPanel->ui.RGTwoModelos); }

void ChartToolsController::CycleGraphElements() { cycleRadioGroup(m_graphPanel->ui.RGTipViewGraphElementos); }

int ChartToolsController::graphModels() const { return m_graphPanel->ui.RGTwoModelos->itemIndex(); }

int ChartToolsController::graphElements() const
{
    return m_graphPanel->ui.RGTipViewGraphElementos->itemIndex();
}

// Fills three fields of choice and leaves the others as the caller set them. Weights count when
// the second entry is chosen: index 1 gives true, while 0 and -1 (nothing chosen) both give false.
void ChartToolsController::ReadGraphCounting(ModelGraphChoice& choice) const
{
    const Ui::StatisticsPanel& g = m_graphPanel->ui;
    choice.ValueWeights = g.RGTipSumPtos->itemIndex() == 1;
    choice.OnlyGroupPoints = g.CBOnlyGroupPtos->isChecked();
    choice.RulerOnce = g.CBRegOcuOne->isChecked();
}

bool ChartToolsController::graphsSolid() const { return m_graphPanel->ui.CBGraphsColor->isChecked(); }

bool ChartToolsController::graphs3D() const { return m_graphPanel->ui.RGTip3D->itemIndex() == 1; }

void ChartToolsController::ShowChartChoices(const QStringList& charts, int shown)
{
    // The aspect table's choice stays where it was; the graphs' choice is
    // the same chart.
    RadioGroup* table = m_aspectTablePanel->ui.RGSelectListAsp1;
    RadioGroup* graphs = m_graphPanel->ui.RGSelectListAsp2;
    // Read before setItems replaces the entries, so the choice does not depend on what the group
    // does with its index while it is refilled.
    const int index = table->itemIndex();
    table->setItems(charts);
    // An index survives while it lies below shown. With shown at 3, index 2 stays, while 3 and -1
    // both become 0.
    table->setItemIndex(index >= 0 && index < shown ? index : 0);
    graphs->setItems(charts);
    graphs->setItemIndex(table->itemIndex());
}

int ChartToolsController::orbModel() const { return m_orbs->ui.RGTipModOrb->itemIndex(); }

int ChartToolsController::fixedOrbChoice() const { return m_orbs->ui.RGOrbesFijos->itemIndex(); }

// The button is found by its object name, so i = 4 looks for SBOrbeFix4. A number without a button
// is passed over.
void ChartToolsController::ShowFixedOrbButton(int i, const QString& text)
{
    if (auto* b = m_orbs->findChild<QToolButton*>(QStringLiteral("SBOrbeFix%1").arg(i)))
        b->setText(text);
}

void ChartToolsController::ShowFixedOrbChoice(int i, const QString& text)
{
    m_orbs->ui.RGOrbesFijos->setItemText(i, text);
}

QString ChartToolsController::pointMatrixFile() const { return m_dignity->ui.CBPtoMatFile->currentText(); }

QStringList ChartToolsController::pointMatrixFiles() const
{
    const QComboBox* combo = m_dignity->ui.CBPtoMatFile;
    QStringList files;
    for (int i = 0; i < combo->count(); ++i)
        files << combo->itemText(i);
    return files;
}

// Two conditions: a file is chosen, and at least one other is listed, so the last file of the list
// is never offered for deletion.
bool ChartToolsController::pointMatrixFileDeletable() const
{
    const QComboBox* combo = m_dignity->ui.CBPtoMatFile;
    return combo->count() > 1 && combo->currentIndex() >= 0;
}

// The fallback index has to be in place before the search by name; set afterwards, it would undo
// the choice just found. With an empty list the fallback is -1 even when startAtFirst is true.
void ChartToolsController::ListPointMatrixFiles(const QString& chosen, bool startAtFirst)
{
    QComboBox* combo = m_dignity->ui.CBPtoMatFile;
    FillComboWithFiles(combo, DMRdx().PathPMat, QStringLiteral("*.pmt"));
    // Without the first to fall back on, a name not listed (a file gone)
    // leaves none chosen rather than another file.
    combo->setCurrentIndex(startAtFirst && combo->count() > 0 ? 0 : -1);
    SelectComboItemByText(combo, chosen);
}

void ChartToolsController::DrawDignityTabs() { DrawPageTabs(m_dignity->ui.PCSetUpRX->tabBar()); }

// An item view receives its mouse and paint events through its viewport, so an event filter sees
// that widget and not SGMatDig itself.
bool ChartToolsController::isDignityGridViewport(const QObject* watched) const
{
    return watched == m_dignity->ui.SGMatDig->viewport();
}

// The copy is taken after the load, which makes the matrix just read the baseline for
// pointMatrixChanged. Taken earlier, it would hold the previous matrix and a freshly loaded file
// could count as changed.
void ChartToolsController::LoadPointMatrix(const QString& path)
{
    PointMatrixPanels panels = pointMatrixPanels();
    LoadPointsMatrixFile(panels, path);
    m_pointMatrixStored = DMRdx().Dignity;
}

// No edit sets a flag. The answer comes from comparing the live matrix with the copy kept at the
// last load or save, so code that alters Dignity needs no extra call.
bool ChartToolsController::pointMatrixChanged() const
{
    return !SameStoredMatrix(DMRdx().Dignity, m_pointMatrixStored);
}

// To be called once the matrix has been written. From here on the present values count as stored,
// and edits made before the call are no longer reported.
void ChartToolsController::pointMatrixSaved() { m_pointMatrixStored = DMRdx().Dignity; }

void ChartToolsController::ShowPointTotalsAndControls()
{
    PointMatrixPanels panels = pointMatrixPanels();
    UpdatePointTotals(panels);
    EnableItemPointControls(panels, DMRdx().ParametrosCfgRdx.Items);
}

// The first boxes up to shown stay visible: 2 shows boxes 0 and 1. Zero or less hides all four,
// and 4 or more shows them all.
void ChartToolsController::ShowRingAspectBoxes(int shown)
{
    const auto boxes = ringAspectBoxes();
    for (int k = 0; k < 4; ++k)
        boxes[size_t(k)]->setVisible(k < shown);
}

bool ChartToolsController::isProgGrid(const QObject* watched) const { return watched == m_progGrid->grid(); }

void ChartToolsController::ClearProgMarks() { m_progGrid->clearMarks(m_areas.wheel->progSearchOn()); }

// The receiver is the templates area and not this object, so m_areas.templates must be set before
// this runs.
void ChartToolsController::connectSharedControls()
{
    // The point-matrix files belong to the templates.
    Ui::DignityPanel& d = m_dignity->ui;
    TemplateController* templates = m_areas.templates;
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // ListPointMatrixFiles can refill the combo without running the change command.
    connectCommand(d.CBPtoMatFile, &QComboBox::activated, templates, &TemplateController::CBPtoMatFileChange);
    connectCommand(d.SBPtoMatTemplateSave, &QToolButton::clicked, templates,
                   &TemplateController::SBPtoMatTemplateSaveClick);
    connectCommand(d.SBPtoMatTemplateSaveAs, &QToolButton::clicked, templates,
                   &TemplateController::SBPtoMatTemplateSaveAsClick);
    connectCommand(d.SBPtoMatTemplateDel, &QToolButton::clicked, templates,
                   &TemplateController::SBPtoMatTemplateDelClick);
}
