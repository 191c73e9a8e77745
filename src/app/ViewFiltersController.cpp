// The view filters of the charts:
// which points, cusps, aspect types and progression columns the views show,
// and the wheel-row combos that set the four wheels.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/KSTR_Routines.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_CountItem.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_Info.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "contacts/forms/RLV_ItemEditorDialogs.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_ChartRules.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_Recompute.h"
#include "model/forms/KSTR_DignityForms.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/KestruneError.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Rewrites just the enabled bit, so the entry stays checkable. A list reports a change of flags as
// itemChanged, the same signal a user's check gives, so callers that must not set off the filter
// handlers hold ViewsEnabled off or block the list's signals around it.
void setEntryEnabled(QListWidgetItem* item, bool enabled)
{
    item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
}

// An enabled entry is one the user may check; whether the point is viewed is a separate matter,
// held by the check state. ItemPresetCheck receives both.
bool entryEnabled(const QListWidgetItem* item) { return item->flags().testFlag(Qt::ItemIsEnabled); }

bool entryChecked(const QListWidgetItem* item) { return item->checkState() == Qt::Checked; }

// A check set by code reaches itemChanged just like a click does. The loops that set many checks
// therefore run with ViewsEnabled off or with the list's signals blocked, so that the views are
// not redrawn entry by entry.
void setEntryChecked(QListWidgetItem* item, bool checked)
{
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// A checked aspect box is bold and blue, an unchecked one grey.
void styleAspectBox(QCheckBox* box)
{
    // Copies the box's own font and palette and changes one property of each, so family, size and
    // the other colours stay. Changing a box from code does not restyle it: each setChecked needs
    // this call after it.
    QFont font = box->font();
    font.setBold(box->isChecked());
    box->setFont(font);
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, box->isChecked() ? QColor(Qt::blue) : QColor(0x80, 0x80, 0x80));
    box->setPalette(p);
}

// The wheel setting a wheel-row combo sets, by its name.
struct WheelRowField {
    // Matched against the start of the combo's object name; the wheel number that follows is
    // ignored here. No prefix in the table begins another one, so the order of the rows does not
    // matter.
    const char* Prefix;
    int TRadixView::*Field;
};
// Read in two directions: connectViewFilterControls builds combo names from the prefixes to
// connect them, and WheelRowComboChanged finds the field from the name. A new wheel-row combo
// needs its row here for both.
const WheelRowField kWheelRowFields[] = {
    {"CBDataNatal", &TRadixView::D},     {"CBItemPla", &TRadixView::I}, {"CBItemCas", &TRadixView::C},
    {"CBDataProg", &TRadixView::P},      {"CBCT", &TRadixView::CT},     {"RGItemPlaDir", &TRadixView::IPPD},
    {"RGItemCasDir", &TRadixView::ICPD},
};

} // namespace

// The set-up panel belongs to the template area and is fetched once here, so that area must
// already have its panel when this object is made. Nothing is connected or filled yet;
// BuildAspectCheckBoxes, connectViewFilterControls and the Fill methods do that.
ViewFiltersController::ViewFiltersController(TFormMain& main, const MainControllers& areas)
    : m_main(main), m_areas(areas), m_setup(areas.templates->setupPanel())
{}

ViewFiltersController::~ViewFiltersController() = default;

// Rebuilds the point list from the chart setup, row i standing for Items[i]; the other methods
// rely on that match of row and index. New entries start enabled and checked by the setup's Shown,
// so view checks and closed entries are lost unless the caller puts them back, as RefillItemList
// does.
void ViewFiltersController::FillItemCheckList(QListWidget* list)
{
    const std::vector<TDataRoot>& items = DMRdx().ParametrosCfgRdx.Items;
    const std::vector<TInfoPlanetaFijo>& userPoints = DMRdx().PuntosFijos;
    // Without the block, each check set on a new entry would count as a user's change and run
    // ApplyItemChecks on a half-filled list.
    const QSignalBlocker block(list);
    list->clear();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // The point names are the astrology texts 103 onwards; the twelve
        // user points, once loaded, keep the first letters of their own
        // names (a language change does not undo them).
        const int userPoint = i - kUserPointFirstIndex;
        // The text number starts over after 72 names: index 5 takes text 108, and index 75, when
        // it is no loaded user point, takes 103 + 3 = 106. The size test keeps the language names
        // in place until the user points are loaded.
        const QString name =
            userPoint >= 0 && userPoint < kUserPointCount && userPoint < static_cast<int>(userPoints.size())
                ? userPoints[userPoint].Name.left(3)
                : GetLangText(103 + i % 72);
        auto* entry = new QListWidgetItem(name, list);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        setEntryChecked(entry, items[i].Shown);
        entry->setData(kDataObjectRole, items[i].Id);
    }
}

// Two modes share the same two lists. In mode 1 the checks are the chart setup itself
// (ParametrosCfgRdx) and changing them recalculates; in mode 0 they are a view choice (ItemsView,
// CuspsView) laid over the setup and changing them just redraws. This method loads the lists for
// the mode chosen and writes neither set of data itself.
void ViewFiltersController::SyncItemFilterLists()
{
    TDM& contacts = DM();
    const TDMRdx& chart = DMRdx();
    Ui::SetupPanel& s = m_setup->ui;
    // Off while the lists are rewritten: the itemChanged handlers return at once, so the checks
    // set below are not written back as if the user had made them.
    FlagScope paused(contacts.ViewsEnabled, false);
    const int mode = s.RGTipFilterAspView->itemIndex();
    s.RGTipFilterAsp->setEnabled(mode != 1);
    const std::vector<TDataRoot>& items = chart.ParametrosCfgRdx.Items;
    const std::vector<TDataRoot>& cusps = chart.ParametrosCfgRdx.Cusps;
    // The chart setup's points are chosen one by one: the aspects are
    // filtered among the shown points again, as by a click on that choice.
    if (mode == 1 && s.RGTipFilterAsp->itemIndex() != 0) {
        // The handler reads the group's index, so the index is set first. It then opens the
        // entries and turns AspectFilterShown on before the loop below fills in the checks.
        s.RGTipFilterAsp->setItemIndex(0);
        RGTipFilterAspClick();
    }
    for (int i = 0; i < s.RxLBViewItemsFM->count() && i < static_cast<int>(items.size()); ++i) {
        QListWidgetItem* entry = s.RxLBViewItemsFM->item(i);
        if (mode == 1) {
            setEntryEnabled(entry, true);
            setEntryChecked(entry, items[i].Shown);
        } else {
            // With one house at a time the house chooses the points: the
            // entries stay closed to the user's checks.
            setEntryEnabled(entry, items[i].Shown && chart.AppOpcionesCurrent.AspectFilterShown);
            // The view choice can narrow the setup but not widen it. A point shown in the setup
            // and off in ItemsView is unchecked yet open to a check; one hidden in the setup is
            // unchecked and closed, whatever ItemsView holds. A point without an ItemsView entry
            // counts as not viewed.
            const bool viewed = i < static_cast<int>(chart.ItemsView.size()) && chart.ItemsView[i].Shown;
            setEntryChecked(entry, items[i].Shown && viewed);
        }
    }
    for (int i = 0; i < s.RxLBViewCuspsFM->count(); ++i) {
        // A house with no entry in the chosen source is shown unchecked instead of being read past
        // the end.
        const std::vector<TDataRoot>& source = mode == 1 ? cusps : chart.CuspsView;
        setEntryChecked(s.RxLBViewCuspsFM->item(i), i < static_cast<int>(source.size()) && source[i].Shown);
    }
    updateItemPresetButtons();
    // Restored by hand because the refresh follows in the same scope; elsewhere an inner block
    // ends the pause before the refresh.
    paused.restore();
    // The views take the lists of the mode now shown.
    m_areas.views->RefreshMainViews(true);
}

// Carries the checks of the point list into the data of the current mode. In mode 0 ItemsView is
// written and a redraw is enough; in mode 1 the chart setup changes, so the point controls and the
// charts are brought up to date before the redraw.
void ViewFiltersController::ApplyItemChecks()
{
    if (!DM().ViewsEnabled)
        return;
    TDMRdx& chart = DMRdx();
    Ui::SetupPanel& s = m_setup->ui;
    {
        FlagScope paused(DM().ViewsEnabled, false);
        const int mode = s.RGTipFilterAspView->itemIndex();
        // The row the user last changed: the itemChanged handler makes it current before calling
        // here. With one point at a time it is the one entry that keeps its check, so with row 2
        // checked, checking row 7 clears row 2. With no current row, all are cleared.
        const int focused = s.RxLBViewItemsFM->currentRow();
        for (int i = 0; i < s.RxLBViewItemsFM->count(); ++i) {
            QListWidgetItem* entry = s.RxLBViewItemsFM->item(i);
            if (mode == 0) {
                if (s.CBFilterAsp1Manual->isChecked() && i != focused)
                    setEntryChecked(entry, false);
                if (i < static_cast<int>(chart.ItemsView.size()))
                    chart.ItemsView[i].Shown = entryChecked(entry);
            } else if (i < static_cast<int>(chart.ParametrosCfgRdx.Items.size())) {
                chart.ParametrosCfgRdx.Items[i].Shown = entryChecked(entry);
                setEntryEnabled(entry, true);
            }
        }
        if (mode == 1) {
            PointMatrixPanels panels = m_areas.charts->pointMatrixPanels();
            // Comes after the loop, when Items already holds the new choice that both this call
            // and the recalculation read.
            EnableItemPointControls(panels, chart.ParametrosCfgRdx.Items);
            recomputeCharts();
        }
    }
    m_areas.views->RefreshMainViews(true);
}

// Carries the checks of the house list into the data of the current mode. Houses of the chart
// setup need their aspects calculated again, not the whole charts; with one house at a time the
// points are then chosen anew from the house.
void ViewFiltersController::ApplyCuspChecks()
{
    if (!DM().ViewsEnabled)
        return;
    TDMRdx& chart = DMRdx();
    Ui::SetupPanel& s = m_setup->ui;
    const int elements = s.RGTipFilterAspView->itemIndex();
    const int aspects = s.RGTipFilterAsp->itemIndex();
    {
        FlagScope paused(DM().ViewsEnabled, false);
        QListWidget* list = s.RxLBViewCuspsFM;
        const int focused = list->currentRow();
        // One house at a time: the house last clicked, which stays chosen
        // when its check is taken off again. Run after a person is loaded,
        // the chosen house stays although the list's cursor was moved off it.
        const int chosen = DM().SelectedCusp;
        const auto checkedAt = [list](int row) {
            return row >= 0 && row < list->count() && entryChecked(list->item(row));
        };
        // Settled before the loop below changes the checks. With row 6 chosen, checking row 3
        // gives kept = 3 and row 6 is cleared. Taking the check off row 3 again gives -1: no house
        // stays checked, but SelectedCusp remains 3, so the points are still those of house 4.
        const int kept = checkedAt(focused) ? focused : checkedAt(chosen) ? chosen : -1;
        if (elements == 0 && aspects == 1 && kept >= 0)
            DM().SelectedCusp = kept;
        for (int i = 0; i < list->count() && i < kCuspCount; ++i) {
            QListWidgetItem* entry = list->item(i);
            if (elements == 0) {
                if (aspects == 1)
                    setEntryChecked(entry, i == kept);
                if (i < static_cast<int>(chart.CuspsView.size()))
                    chart.CuspsView[i].Shown = entryChecked(entry);
            } else if (i < static_cast<int>(chart.ParametrosCfgRdx.Cusps.size())) {
                chart.ParametrosCfgRdx.Cusps[i].Shown = entryChecked(entry);
            }
        }
        if (elements == 1)
            recomputeAspects();
    }
    // Needs SelectedCusp as settled above. It blocks the point list's signals itself, so it can
    // run after the pause has ended.
    if (aspects == 1)
        FilterItemsByHouse();
    m_areas.views->RefreshMainViews(true);
}

// The entry for the preset buttons and for code that must respect the filter modes. The limits
// hold for the view mode alone; a preset applied to the chart setup passes straight on.
// SetAllItems skips these limits by calling applyItemPreset directly.
void ViewFiltersController::ApplyItemPresetButton(int tag)
{
    Ui::SetupPanel& s = m_setup->ui;
    if (s.RGTipFilterAspView->itemIndex() == 0) {
        // One point at a time ("1 "): only the presets that uncheck apply;
        // the ones that check points are not offered then, and do nothing
        // when code runs them.
        if (s.CBFilterAsp1Manual->isChecked() && tag != kItemPresetNone && tag != kItemPresetNoUserPoints)
            return;
        // One house at a time: the house chooses the points. Only "N" runs,
        // as the choice of the mode does before any house is chosen.
        if (s.RGTipFilterAsp->itemIndex() == 1 && tag != kItemPresetNone)
            return;
    }
    applyItemPreset(tag);
}

// Applies a preset with no regard to the one-at-a-time modes, which the caller has to settle. Does
// nothing while ViewsEnabled is off.
void ViewFiltersController::applyItemPreset(int tag)
{
    if (!DM().ViewsEnabled)
        return;
    TDMRdx& chart = DMRdx();
    Ui::SetupPanel& s = m_setup->ui;
    const int mode = s.RGTipFilterAspView->itemIndex();
    {
        FlagScope paused(DM().ViewsEnabled, false);
        for (int i = 0; i < s.RxLBViewItemsFM->count(); ++i) {
            QListWidgetItem* entry = s.RxLBViewItemsFM->item(i);
            // The entry's present state goes into the decision, so it is read before the new check
            // is set. Points are numbered from 1 here: row 0 is passed as 1.
            const bool checked = ItemPresetCheck(tag, i + 1, entryEnabled(entry), entryChecked(entry));
            setEntryChecked(entry, checked);
            if (mode == 0 && i < static_cast<int>(chart.ItemsView.size()))
                chart.ItemsView[i].Shown = checked;
            else if (mode == 1 && i < static_cast<int>(chart.ParametrosCfgRdx.Items.size()))
                chart.ParametrosCfgRdx.Items[i].Shown = checked;
        }
        if (mode == 1) {
            PointMatrixPanels panels = m_areas.charts->pointMatrixPanels();
            EnableItemPointControls(panels, chart.ParametrosCfgRdx.Items);
            recomputeCharts();
        }
    }
    m_areas.views->RefreshMainViews(true);
}

// Checks the houses of a preset and stores them in the data of the current mode. SelectedCusp and
// the checks of the points are left as they are; RGTipFilterAspClick resets those itself.
void ViewFiltersController::ApplyCuspPresetButton(int tag)
{
    if (!DM().ViewsEnabled)
        return;
    TDMRdx& chart = DMRdx();
    Ui::SetupPanel& s = m_setup->ui;
    const int mode = s.RGTipFilterAspView->itemIndex();
    // One house at a time: only "N" applies; the presets that check houses
    // are not offered then, and do nothing when code runs them.
    if (mode == 0 && s.RGTipFilterAsp->itemIndex() == 1) {
        for (int house = 1; house <= kCuspCount; ++house) {
            // The preset is judged by its effect and not by its tag: if it would check even one
            // house it is refused, and one that checks none passes. This has to come before the
            // loop below, which already changes the list.
            if (CuspPresetCheck(tag, house))
                return;
        }
    }
    {
        FlagScope paused(DM().ViewsEnabled, false);
        for (int i = 0; i < s.RxLBViewCuspsFM->count() && i < kCuspCount; ++i) {
            const bool checked = CuspPresetCheck(tag, i + 1);
            setEntryChecked(s.RxLBViewCuspsFM->item(i), checked);
            if (mode == 0 && i < static_cast<int>(chart.CuspsView.size()))
                chart.CuspsView[i].Shown = checked;
            else if (mode == 1 && i < static_cast<int>(chart.ParametrosCfgRdx.Cusps.size()))
                chart.ParametrosCfgRdx.Cusps[i].Shown = checked;
        }
        if (mode == 1)
            recomputeAspects();
    }
    m_areas.views->RefreshMainViews(true);
}

// Sets all aspect boxes from one preset and redraws once at the end. Setting a box from code emits
// no clicked signal, so ToggleAspectCheck does not run and the styling and the shown state are
// handled here.
void ViewFiltersController::ApplyAspectTypeButtons(int tag)
{
    const std::vector<TInfoAspecto>& definitions = DMRdx().InfoAspectos;
    for (int i = 0; i < kAspectDefinitionCount; ++i) {
        QCheckBox* box = m_aspectBoxes[i];
        // A box without an aspect definition, as when the file holds fewer aspects than there are
        // boxes, is unchecked.
        const bool checked = i < static_cast<int>(definitions.size()) &&
                             AspectPresetCheck(tag, definitions[i].Ppal, definitions[i].Tipo);
        box->setChecked(checked);
        styleAspectBox(box);
        SetAspectTypeShown(i, checked);
    }
    m_areas.views->RefreshMainViews(true);
}

// Looks for the definition by its Id and not by its place in the list; an index that matches no Id
// changes nothing. It neither redraws nor touches the box, which is left to the caller.
void ViewFiltersController::SetAspectTypeShown(int index, bool shown)
{
    for (TInfoAspecto& definition : DMRdx().InfoAspectos) {
        if (definition.Id == index)
            definition.IsShown = shown;
    }
}

// Runs on a click, when the box has already changed its state, so the new state is simply read
// from it. No aspects are calculated: IsShown is changed and the views are redrawn.
void ViewFiltersController::ToggleAspectCheck(int index)
{
    if (!DM().ViewsEnabled)
        return;
    {
        FlagScope paused(DM().ViewsEnabled, false);
        QCheckBox* box = m_aspectBoxes[index];
        SetAspectTypeShown(index, box->isChecked());
        styleAspectBox(box);
    }
    m_areas.views->RefreshMainViews(true);
}

// One entry per box in box order, the form setAspectTypeChecks takes back, so the choice can be
// kept and put back later.
std::vector<bool> ViewFiltersController::aspectTypeChecks() const
{
    std::vector<bool> checks;
    for (const QCheckBox* box : m_aspectBoxes)
        checks.push_back(box->isChecked());
    return checks;
}

// Puts back a choice taken with aspectTypeChecks, in the boxes and in the definitions. A shorter
// list leaves the remaining boxes alone. The views are not refreshed, so the caller redraws them
// when it is done.
void ViewFiltersController::setAspectTypeChecks(const std::vector<bool>& checks)
{
    for (int i = 0; i < kAspectDefinitionCount && i < static_cast<int>(checks.size()); ++i) {
        QCheckBox* box = m_aspectBoxes[size_t(i)];
        box->setChecked(checks[size_t(i)]);
        styleAspectBox(box);
        SetAspectTypeShown(i, checks[size_t(i)]);
    }
}

// Labels the boxes from the aspect definitions now loaded, so it has to run again when these
// change. Checks are not touched. A box beyond the definitions gets the angle 0 and keeps its
// earlier tool tip.
void ViewFiltersController::ShowAspectCheckBoxes()
{
    const std::vector<TInfoAspecto>& definitions = DMRdx().InfoAspectos;
    for (int i = 0; i < kAspectDefinitionCount; ++i) {
        QCheckBox* box = m_aspectBoxes[i];
        const float angle = i < static_cast<int>(definitions.size()) ? definitions[i].AspectoValue : 0;
        box->setText(QString::number(AspectWholeDegrees(angle)));
        box->setVisible(AspectBoxShown(i, angle));
        if (i < static_cast<int>(definitions.size()))
            box->setToolTip(definitions[i].Name);
    }
}

// Lets the chosen house pick the points: those standing in it, those ruling it, or both, as the
// options say. The result goes into the checks and into ItemsView, replacing the earlier view
// choice; the chart setup is read but not changed.
void ViewFiltersController::FilterItemsByHouse()
{
    TDMRdx& chart = DMRdx();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    // SelectedCusp counts from 0 and houses from 1, so the stored 3 means house 4. The value -1
    // stands for no house chosen.
    const int house = DM().SelectedCusp + 1;
    // The chart of the first slot decides for all wheels. Without one, no point is checked.
    const TDataRadix* first = chart.RadixSlots.empty() ? nullptr : chart.RadixSlots[0].get();
    const QSignalBlocker block(s.RxLBViewItemsFM);
    for (int i = 0;
         i < s.RxLBViewItemsFM->count() && i < static_cast<int>(chart.ParametrosCfgRdx.Items.size()); ++i) {
        QListWidgetItem* entry = s.RxLBViewItemsFM->item(i);
        const bool shown = chart.ParametrosCfgRdx.Items[i].Shown;
        bool checked = false;
        if (shown && first && i < static_cast<int>(first->Display.size())) {
            // The ruler test runs just when the occupant test has failed, as either is enough. A
            // point hidden in the chart setup reaches neither and stays unchecked.
            checked = options.AspectsToOccupants && first->Display[i].House == house;
            if (!checked && options.AspectsToRulers)
                checked = first->RulesMain[i].contains(QString::number(house));
        }
        setEntryChecked(entry, checked);
        if (i < static_cast<int>(chart.ItemsView.size()))
            chart.ItemsView[i].Shown = checked;
        // With one house at a time AspectFilterShown is off, which closes the entries to the
        // user's checks.
        setEntryEnabled(entry, options.AspectFilterShown);
    }
}

// One handler for the three boxes: it reads all of them again, so it does not matter which was
// clicked. AspectsToCusps has no part in choosing the points, but the refresh follows for it too.
void ViewFiltersController::CBAspItemRegClick()
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    options.AspectsToRulers = s.CBAspItemReg->isChecked();
    options.AspectsToCusps = s.CBAspItemCusp->isChecked();
    options.AspectsToOccupants = s.CBAspItemOcup->isChecked();
    FilterItemsByHouse();
    m_areas.views->RefreshMainViews(true);
}

// Switches between filtering among the shown points (0) and one house at a time (1). The group's
// index must be set before the call. Entering mode 1 starts with no house and no point; going back
// to 0 keeps the checks the house left and opens the entries of the shown points again.
void ViewFiltersController::RGTipFilterAspClick()
{
    TDM& contacts = DM();
    // Keeps the method from running inside itself, or while another update holds the flag.
    if (contacts.IsUpdating)
        return;
    FlagScope updating(contacts.IsUpdating);
    Ui::SetupPanel& s = m_setup->ui;
    const int mode = s.RGTipFilterAsp->itemIndex();
    if (mode == 1) {
        // In the view mode the index is already 1, so the preset methods refuse anything that
        // would check a house or a point; these two clearing calls are the ones let through. The
        // chosen house is forgotten after them, so that the earlier one does not pick points
        // later.
        ApplyCuspPresetButton(0);
        ApplyItemPresetButton(kItemPresetNone);
        contacts.SelectedCusp = -1;
        // "OS" unchecked as by its own click: its option goes off with it.
        if (s.CBFilterAspOS->isChecked()) {
            s.CBFilterAspOS->setChecked(false);
            CBFilterAspOSClick(s.CBFilterAspOS->property("Tag").toInt());
        }
    }
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    options.AspectFilterShown = mode == 0;
    {
        // Enabling an entry is no check of the user's: the views are drawn
        // once, below.
        FlagScope paused(contacts.ViewsEnabled, false);
        const std::vector<TDataRoot>& items = DMRdx().ParametrosCfgRdx.Items;
        for (int i = 0; i < s.RxLBViewItemsFM->count() && i < static_cast<int>(items.size()); ++i)
            setEntryEnabled(s.RxLBViewItemsFM->item(i), options.AspectFilterShown && items[i].Shown);
    }
    // One house at a time: the cusp presets that check several houses
    // give way to the house list alone, and the point presets are not
    // offered.
    s.NBTipCalCusp->setCurrentIndex(mode == 1 ? 1 : 0);
    updateItemPresetButtons();
    s.NBTipCalAsp->setCurrentIndex(mode == 1 ? 1 : 0);
    // Released before the refresh, so the flag no longer reads as an update under way when the
    // views are drawn.
    updating.restore();
    // The wheel, the aspect table and the panels filter by the mode chosen.
    m_areas.views->RefreshMainViews(true);
}

void ViewFiltersController::RGTipFilterAspViewClick() { SyncItemFilterLists(); }

// Shows on the buttons the limits ApplyItemPresetButton keeps, so it has to run whenever the
// one-point box or either group changes. The button SBItemNP stays usable with one point at a time
// and is closed when a house chooses the points.
void ViewFiltersController::updateItemPresetButtons()
{
    Ui::SetupPanel& s = m_setup->ui;
    const bool single = s.CBFilterAsp1Manual->isChecked();
    const bool oneHouse = s.RGTipFilterAspView->itemIndex() == 0 && s.RGTipFilterAsp->itemIndex() == 1;
    for (QToolButton* b :
         {s.SBItemAll, s.SBItemNone, s.SBItemP, s.SBItemP11, s.SBItemP12, s.SBItemPMAll, s.SBItemTP})
        b->setEnabled(!single && !oneHouse);
    s.SBItemNP->setEnabled(!oneHouse);
}

// One handler for all the filter boxes: it reads them all again and uses the tag just to tell
// whether the points are to be cleared.
void ViewFiltersController::CBFilterAspOSClick(int tag)
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    Ui::SetupPanel& s = m_setup->ui;
    const bool single = s.CBFilterAsp1Manual->isChecked();
    options.AspectFilter1 = single;
    // With one point at a time this option is off and its box closed, but the box keeps its check.
    // Leaving that mode therefore brings the user's choice back.
    options.AspectFilter2 = s.CBFilterAspOS->isChecked() && !single;
    options.AspectFilter3 = s.CBFilterAspII->isChecked();
    // Point-cusp pairs count in either order: "I C" and "C I" are one choice.
    s.CBFilterAspCI->setChecked(s.CBFilterAspIC->isChecked());
    options.AspectFilter4 = s.CBFilterAspIC->isChecked();
    options.AspectFilter5 = s.CBFilterAspCC->isChecked();
    s.CBFilterAspOS->setEnabled(!single);
    updateItemPresetButtons();
    // Clearing hangs on the tag, so a click on another filter box, while one point at a time is
    // on, does not take away the point chosen.
    if (tag == 100 && single)
        ApplyItemPresetButton(kItemPresetNone);
    m_areas.views->RefreshMainViews(true);
}

// Copies the checks into the column options and fills the grid from them. Options without a list
// entry keep their value. The list's itemChanged leads here with no ViewsEnabled test, so code
// that fills or sets the list has to block its signals.
void ViewFiltersController::ApplyProgColumnChecks()
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    QListWidget* list = m_setup->ui.RxCLBIdColProg;
    for (int n = 0; n < kProgColumnCount && n < list->count(); ++n)
        options.ViewCol[n] = entryChecked(list->item(n));
    // The positions grid (the progressions table) shows the columns chosen.
    m_areas.charts->FillProgGrid();
}

void ViewFiltersController::SetAllProgColumns(int tag)
{
    QListWidget* list = m_setup->ui.RxCLBIdColProg;
    {
        // Blocked so that the options are written and the grid is filled once after the loop, and
        // not for each column.
        const QSignalBlocker block(list);
        for (int n = 0; n < list->count(); ++n)
            setEntryChecked(list->item(n), tag == 1);
    }
    ApplyProgColumnChecks();
    m_areas.views->RefreshMainViews(true);
}

// Gives each column back its own place (ColProg[0] = 0, ColProg[1] = 1 and so on). Which columns
// are shown does not change.
void ViewFiltersController::SBResetIdColProgClick()
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    for (int n = 0; n < kProgColumnCount; ++n)
        options.ColProg[n] = n;
    ApplyProgColumnChecks();
}

// Stores the combo's index in the wheel it belongs to, then recalculates. The wheel comes from the
// Tag of the panel around the combo and the field from the combo's name, so both must be set in
// the form.
void ViewFiltersController::WheelRowComboChanged(QComboBox* combo)
{
    TDM& contacts = DM();
    TDMRdx& chart = DMRdx();
    {
        FlagScope paused(DM().ViewsEnabled, false);
        // No parent gives -1 and nothing is stored. A parent without the property reads as 0,
        // which is the first wheel.
        const int wheel = combo->parentWidget() ? combo->parentWidget()->property("Tag").toInt() : -1;
        if (wheel >= 0 && wheel < kRadixCount) {
            for (const WheelRowField& row : kWheelRowFields) {
                if (combo->objectName().startsWith(QLatin1String(row.Prefix))) {
                    // The index itself is the setting, so the order of the entries in
                    // FillWheelRowCombos matters: choosing "5" in CBDataNatal2 stores 4 in field D
                    // of RadixViews[2].
                    chart.RadixViews[wheel].*row.Field = combo->currentIndex();
                    break;
                }
            }
        }
        m_areas.templates->ShowDirectConverseCombos();
    }
    // Until the main window is active the setting is stored but nothing is calculated from it. The
    // charts come first, and the progressions after them.
    if (contacts.FormMainActivated) {
        recomputeCharts();
        m_areas.eventSlots->CalcProgressionsIntoLabel();
    }
    m_areas.views->RefreshMainViews(true);
}

// Calculates the aspects of all wheels from the setup's present points and cusps, without
// calculating the charts again. The new Shown values must be stored before the call, since the
// rules are built from them here.
void ViewFiltersController::recomputeAspects()
{
    const TDMRdx& chart = DMRdx();
    const ChartRules rules = ChartRulesFromDataUnit(
        chart, chart.AppOpcionesCurrent, chart.ParametrosCfgRdx.Items, chart.ParametrosCfgRdx.Cusps);
    CalcAspectsAllWheels(rules, chart.RadixSlots, m_areas.charts->orbModel(),
                         m_areas.charts->fixedOrbChoice());
}

// The wider update, used when the setup's points or a wheel's settings change; a change of houses
// alone needs just recomputeAspects.
void ViewFiltersController::recomputeCharts()
{
    UpdateInfoAstro(m_areas.charts->orbModel(), m_areas.charts->fixedOrbChoice(), DM().FormMainActivated);
}

// Makes the boxes and fills m_aspectBoxes. It has to run once, before any method that reads or
// sets the aspect boxes, as these use the pointers without a test. The panel owns the boxes.
void ViewFiltersController::BuildAspectCheckBoxes()
{
    auto* grid = m_setup->ui.SBAspListFilter->findChild<QGridLayout*>(QStringLiteral("AspectBoxGrid"));
    for (int i = 0; i < kAspectDefinitionCount; ++i) {
        auto* box = new QCheckBox(m_setup->ui.SBAspListFilter);
        box->setObjectName(QStringLiteral("CBAsp%1").arg(i));
        box->setProperty("Tag", i);
        QFont font(QStringLiteral("Times New Roman"), 9);
        box->setFont(font);
        styleAspectBox(box);
        // Filled column by column, six to a column: box 8 stands in row 2 of column 1.
        grid->addWidget(box, i % 6, i / 6);
        // Tied to clicked and not to toggled, so presets and restored choices, which use
        // setChecked, do not come back through ToggleAspectCheck.
        connectCommand(box, &QCheckBox::clicked, this, [this, i] { ToggleAspectCheck(i); });
        m_aspectBoxes[i] = box;
    }
}

// Connects the filter controls to their handlers. The button tags are read once here, so they must
// be set by now and a later change of the property has no effect.
void ViewFiltersController::connectViewFilterControls()
{
    Ui::SetupPanel& s = m_setup->ui;
    connectCommand(s.RxLBViewItemsFM, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!DM().ViewsEnabled)
            return;
        // Making the entry current tells ApplyItemChecks which one was changed. The block lasts
        // through that call, so the checks it takes off other entries do not lead back here.
        const QSignalBlocker block(m_setup->ui.RxLBViewItemsFM);
        m_setup->ui.RxLBViewItemsFM->setCurrentItem(item);
        ApplyItemChecks();
    });
    connectCommand(s.RxLBViewCuspsFM, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!DM().ViewsEnabled)
            return;
        const QSignalBlocker block(m_setup->ui.RxLBViewCuspsFM);
        m_setup->ui.RxLBViewCuspsFM->setCurrentItem(item);
        ApplyCuspChecks();
    });
    for (QToolButton* b : {s.SBItemAll, s.SBItemNone, s.SBItemP, s.SBItemP11, s.SBItemP12, s.SBItemPMAll,
                           s.SBItemTP, s.SBItemNP}) {
        const int tag = b->property("Tag").toInt();
        connectCommand(b, &QToolButton::clicked, this, [this, tag] { ApplyItemPresetButton(tag); });
    }
    for (QToolButton* b : {s.SBCuspAll, s.SBCuspNone, s.SBCuspCard, s.SBCuspFix, s.SBCuspMut}) {
        const int tag = b->property("Tag").toInt();
        connectCommand(b, &QToolButton::clicked, this, [this, tag] { ApplyCuspPresetButton(tag); });
    }
    for (QToolButton* b :
         {s.SBAspAll, s.SBAspNone, s.SBAspP, s.SBAspNP, s.SBAspPM, s.SBAspPlus, s.SBAspMinus}) {
        const int tag = b->property("Tag").toInt();
        connectCommand(b, &QToolButton::clicked, this, [this, tag] { ApplyAspectTypeButtons(tag); });
    }
    connectCommand(s.RGTipFilterAspView, &RadioGroup::itemClicked, this,
                   [this] { RGTipFilterAspViewClick(); });
    connectCommand(s.RGTipFilterAsp, &RadioGroup::itemClicked, this, [this] { RGTipFilterAspClick(); });
    for (QCheckBox* b : {s.CBAspItemReg, s.CBAspItemCusp, s.CBAspItemOcup})
        connectCommand(b, &QCheckBox::clicked, this, &ViewFiltersController::CBAspItemRegClick);
    for (QCheckBox* b :
         {s.CBFilterAsp1Manual, s.CBFilterAspOS, s.CBFilterAspII, s.CBFilterAspIC, s.CBFilterAspCC}) {
        const int tag = b->property("Tag").toInt();
        connectCommand(b, &QCheckBox::clicked, this, [this, tag] { CBFilterAspOSClick(tag); });
    }
    // The click is passed on to the "I C" box first: the shared handler reads that box and copies
    // it back onto this one, and would undo the click otherwise.
    connectCommand(s.CBFilterAspCI, &QCheckBox::clicked, this, [this](bool on) {
        m_setup->ui.CBFilterAspIC->setChecked(on);
        CBFilterAspOSClick(m_setup->ui.CBFilterAspIC->property("Tag").toInt());
    });
    s.CBFilterAspCI->setChecked(s.CBFilterAspIC->isChecked());
    connectCommand(s.RxCLBIdColProg, &QListWidget::itemChanged, this, [this] { ApplyProgColumnChecks(); });
    connectCommand(s.SBColProgAll, &QToolButton::clicked, this, [this] { SetAllProgColumns(1); });
    connectCommand(s.SBColProgNone, &QToolButton::clicked, this, [this] { SetAllProgColumns(0); });
    connectCommand(s.SBResetIdColProg, &QToolButton::clicked, this,
                   &ViewFiltersController::SBResetIdColProgClick);
    for (int k = 0; k < kRadixCount; ++k) {
        for (const WheelRowField& row : kWheelRowFields) {
            // The CBCT names carry FM after the number (CBCT0FM), the others end with it
            // (CBDataNatal0).
            const QString name = row.Prefix == std::string_view("CBCT")
                                     ? QStringLiteral("CBCT%1FM").arg(k)
                                     : QLatin1String(row.Prefix) + QString::number(k);
            auto* combo = m_setup->findChild<QComboBox*>(name);
            // The activated signal comes from the user's choice alone, so filling a combo or
            // setting its index from code stores nothing and starts no calculation.
            connectCommand(combo, &QComboBox::activated, this, [this, combo] {
                if (DM().ViewsEnabled)
                    WheelRowComboChanged(combo);
            });
        }
    }
}

// ---------------------------------------------------------------------------
// What the other areas ask of the filter tabs

void ViewFiltersController::FillItemList() { FillItemCheckList(m_setup->ui.RxLBViewItemsFM); }

std::vector<Qt::CheckState> ViewFiltersController::itemChecks() const
{
    const QListWidget* list = m_setup->ui.RxLBViewItemsFM;
    std::vector<Qt::CheckState> checks;
    for (int i = 0; i < list->count(); ++i)
        checks.push_back(list->item(i)->checkState());
    return checks;
}

// Rebuilds the point list, as for new names, and puts the checks given back over those of the
// chart setup. A list not filled yet is left empty. Checks are usually those of itemChecks, taken
// before the refill.
void ViewFiltersController::RefillItemList(const std::vector<Qt::CheckState>& checks)
{
    QListWidget* list = m_setup->ui.RxLBViewItemsFM;
    if (list->count() == 0)
        return;
    // Each entry also stays open or closed to the user's checks as the
    // filter modes left it (one house at a time the house alone chooses).
    std::vector<bool> open;
    // Read before the refill, which replaces the entries with new ones that are all open.
    for (int i = 0; i < list->count(); ++i)
        open.push_back(entryEnabled(list->item(i)));
    FillItemCheckList(list);
    for (int i = 0; i < list->count() && i < static_cast<int>(checks.size()); ++i)
        list->item(i)->setCheckState(checks[size_t(i)]);
    for (int i = 0; i < list->count() && i < static_cast<int>(open.size()); ++i)
        setEntryEnabled(list->item(i), open[size_t(i)]);
}

// Row 0 is house 1. All houses start unchecked, whatever the setup says; ShowChartSetupChecks or
// SyncItemFilterLists sets the checks afterwards.
void ViewFiltersController::FillCuspCheckList()
{
    QListWidget* list = m_setup->ui.RxLBViewCuspsFM;
    list->clear();
    for (unsigned house = 1; house <= kCuspCount; ++house) {
        auto* item = new QListWidgetItem(HouseNumberText(house, true), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Shows the setup's points and houses as checks in both lists. Signals are not blocked here, so
// the changes are taken as a user's while ViewsEnabled is on. Which entries are open stays as it
// was.
void ViewFiltersController::ShowChartSetupChecks()
{
    const TParametrosCfgRdx& setup = DMRdx().ParametrosCfgRdx;
    Ui::SetupPanel& s = m_setup->ui;
    for (int i = 0; i < s.RxLBViewItemsFM->count() && i < static_cast<int>(setup.Items.size()); ++i)
        s.RxLBViewItemsFM->item(i)->setCheckState(setup.Items[i].Shown ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < s.RxLBViewCuspsFM->count() && i < static_cast<int>(setup.Cusps.size()); ++i)
        s.RxLBViewCuspsFM->item(i)->setCheckState(setup.Cusps[i].Shown ? Qt::Checked : Qt::Unchecked);
}

void ViewFiltersController::FillProgColumnChecks(const std::array<bool, kProgColumnCount>& shown)
{
    QListWidget* list = m_setup->ui.RxCLBIdColProg;
    // Filling is no change of the user's: each new entry would otherwise
    // report itself unchecked and switch its column off before it shows the
    // setting.
    const QSignalBlocker quiet(list);
    list->clear();
    for (int n = 0; n < kProgColumnCount; ++n) {
        auto* item = new QListWidgetItem(QString::number(n + 1), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(shown[size_t(n)] ? Qt::Checked : Qt::Unchecked);
        item->setData(kDataObjectRole, n);
    }
}

namespace {

// Checks and selects entry row of a check list quietly; false when there is
// no such entry.
bool checkEntry(QListWidget* list, int row)
{
    if (row < 0 || row >= list->count())
        return false;
    // Being quiet, this changes the list but not the data or the views; these follow when the
    // checks are applied. Selecting the row matters for that step, which takes the current row as
    // the one last changed.
    const QSignalBlocker block(list);
    list->item(row)->setCheckState(Qt::Checked);
    list->setCurrentRow(row);
    return true;
}

} // namespace

// Here house is a row counted from 0, so CheckCusp(3) checks house 4.
bool ViewFiltersController::CheckCusp(int house) { return checkEntry(m_setup->ui.RxLBViewCuspsFM, house); }

bool ViewFiltersController::CheckItem(int item) { return checkEntry(m_setup->ui.RxLBViewItemsFM, item); }

// Returns rows counted from 0, in list order, which are also the indices of the points in the
// chart setup.
std::vector<int> ViewFiltersController::checkedItems() const
{
    const QListWidget* list = m_setup->ui.RxLBViewItemsFM;
    std::vector<int> checked;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            checked.push_back(i);
    }
    return checked;
}

QString ViewFiltersController::itemText(int item) const
{
    const QListWidget* list = m_setup->ui.RxLBViewItemsFM;
    return item >= 0 && item < list->count() ? list->item(item)->text() : QString();
}

void ViewFiltersController::SetItemText(int item, const QString& text)
{
    QListWidget* list = m_setup->ui.RxLBViewItemsFM;
    if (item >= 0 && item < list->count()) {
        // A new text is reported as itemChanged too, and would otherwise be taken for a change of
        // the check.
        const QSignalBlocker block(list);
        list->item(item)->setText(text);
    }
}

void ViewFiltersController::SetAllItems(bool shown)
{
    // The special reports' sections of all points show every point, one
    // point at a time or not.
    applyItemPreset((shown ? m_setup->ui.SBItemAll : m_setup->ui.SBItemNone)->property("Tag").toInt());
}

void ViewFiltersController::ClearCusps()
{
    ApplyCuspPresetButton(m_setup->ui.SBCuspNone->property("Tag").toInt());
}

// Setting the index is followed by the click handler, which does the actual switching and reads
// the index just set.
void ViewFiltersController::SetAspectFilter(int mode)
{
    m_setup->ui.RGTipFilterAsp->setItemIndex(mode);
    RGTipFilterAspClick();
}

int ViewFiltersController::aspectFilterView() const { return m_setup->ui.RGTipFilterAspView->itemIndex(); }

// Takes the same path as a click on the box, passing its own tag, so the options, the buttons and
// the views follow.
void ViewFiltersController::SetManualAspectFilter(bool on)
{
    QCheckBox* box = m_setup->ui.CBFilterAsp1Manual;
    box->setChecked(on);
    CBFilterAspOSClick(box->property("Tag").toInt());
}

void ViewFiltersController::ShowAspectFilterCaption(const QString& caption)
{
    m_setup->ui.RGTipFilterAsp->setTitle(caption);
}

// Each group has two choices. A missing or empty text leaves the present label in place.
void ViewFiltersController::ShowFilterModeTexts(const QStringList& filters, const QStringList& views)
{
    for (int i = 0; i < 2; ++i) {
        if (i < filters.size() && !filters[i].isEmpty())
            m_setup->ui.RGTipFilterAsp->setItemText(i, filters[i]);
        if (i < views.size() && !views[i].isEmpty())
            m_setup->ui.RGTipFilterAspView->setItemText(i, views[i]);
    }
}

void ViewFiltersController::InstallOwnerDrawing(const QColor& entries, const QColor& checked,
                                                const QColor& natal, const QColor& progressed)
{
    for (int k = 0; k < kRadixCount; ++k) {
        DrawComboItems(m_setup->findChild<QComboBox*>(QStringLiteral("CBDataNatal%1").arg(k)), natal);
        DrawComboItems(m_setup->findChild<QComboBox*>(QStringLiteral("CBDataProg%1").arg(k)), progressed);
    }
    Ui::SetupPanel& s = m_setup->ui;
    for (QListWidget* list : {s.RxLBViewItemsFM, s.RxLBViewCuspsFM, s.RxCLBIdColProg})
        DrawCheckListItems(list, entries, checked);
}

// Gives the combos of each wheel their entries and first choice. RadixViews is not written, so the
// settings have to agree by other means. The CBCT combos are not filled here.
void ViewFiltersController::FillWheelRowCombos()
{
    const QStringList slotNumbers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                     QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
    QStringList calcNames;
    for (QStringView name : ItemCalcNames)
        calcNames << name.toString();
    QStringList houseNames;
    for (QStringView name : HouseSystemNames)
        houseNames << name.toString();
    const QStringList directions = {QStringLiteral("Directa"), QStringLiteral("Conversa")};
    for (int k = 0; k < kRadixCount; ++k) {
        auto fill = [&](const QString& name, const QStringList& entries, int selected) {
            auto* combo = m_setup->findChild<QComboBox*>(name);
            combo->clear();
            combo->addItems(entries);
            combo->setCurrentIndex(selected);
        };
        // Wheel k starts on slot k, so the four wheels show "1" to "4".
        fill(QStringLiteral("CBDataNatal%1").arg(k), slotNumbers, k);
        fill(QStringLiteral("CBDataProg%1").arg(k), slotNumbers, 0);
        fill(QStringLiteral("CBItemPla%1").arg(k), calcNames, 0);
        fill(QStringLiteral("CBItemCas%1").arg(k), houseNames, 0);
        fill(QStringLiteral("RGItemPlaDir%1").arg(k), directions, 0);
        fill(QStringLiteral("RGItemCasDir%1").arg(k), directions, 0);
    }
}

bool ViewFiltersController::aspectTypeHasBox(int index) const
{
    // Asks for the box's own hidden state, set by ShowAspectCheckBoxes. Testing for visible would
    // say no for all boxes while their tab or panel is not on show.
    return !m_aspectBoxes[size_t(index)]->isHidden();
}
