// The record list of the main window and the view filters of the charts:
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
#include "model/KSTR_ChartRules.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Recompute.h"
#include "model/forms/KSTR_DignityForms.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/KestruneError.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDockWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPalette>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

// ---------------------------------------------------------------------------
// Record list

RecordListController::RecordListController(TFormMain& main, const MainControllers& areas)
    : m_main(main), m_areas(areas)
{
    // Made at once because the other methods use the panel without a check, unlike the filter
    // window, which may not exist yet.
    m_data = new DataPanel;
}

RecordListController::~RecordListController() = default;

// Brings the panel in line with the kind listed: page, list and caption, the "S" box, then the
// item commands. The list is refreshed before the commands because deleting the checked records is
// offered only when it has rows.
void RecordListController::UpdateItemActions()
{
    TDM& contacts = DM();
    const int kind = contacts.DataSetUp.Kind;
    // Kinds 0 to 2 have a page each; the kinds from 3 on share page 3.
    m_data->ui.NBSelectData->setCurrentIndex(kind <= 2 ? kind : 3);
    QString status;
    try {
        // m_writtenId names a record an editor has just saved, which is listed even if the filter
        // would leave it out. The caption changes only when the refresh returns true.
        if (m_data->ui.SGListReg->RefreshItemList(status, m_writtenId))
            m_data->ui.Label_TipData->setText(status);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
    // "S" shows whether only checked records are listed, whichever kind the
    // filter window applied it to.
    if (m_data->ui.CBFilterSelect->isChecked() != contacts.DataSetUp.CheckedOnly) {
        const QSignalBlocker block(m_data->ui.CBFilterSelect);
        m_data->ui.CBFilterSelect->setChecked(contacts.DataSetUp.CheckedOnly);
    }
    const bool open = contacts.ASQDataBase.isOpen();
    // A negative id means that no record is current, as after a deletion. The id is asked for only
    // while the database is open.
    const bool current = open && GetCurrentItemId() >= 0;
    // Actions are found by object name under the main window. A name that is not found is passed
    // over in silence, so renaming an action means changing it here as well.
    auto enable = [&](const char* name, bool on) {
        if (auto* action = m_main.findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(on);
    };
    enable("ActionItemAdd", open);
    enable("ActionItemEdit", current);
    enable("ActionItemDel", current);
    enable("ActionItemDelList", current && m_data->ui.SGListReg->itemModel()->rowCount() > 0);
}

void RecordListController::applyFilter()
{
    // The filter window copies its criteria into the filter records and has
    // the list rebuilt; before it exists the records are listed as they stand.
    if (m_filter)
        m_filter->ApplyFilter();
    else
        UpdateItemActions();
}

void RecordListController::CreateDependentWindows()
{
    // The filter window is made once; a second call keeps it and repeats only the steps below.
    if (!m_filter) {
        m_filter = new TFormFilterData(this, &m_main);
        m_filter->setWindowFlag(Qt::Tool);
        m_filter->hide();
    }
    InstallItemEditorDialogs(&m_main);
    m_areas.hosted->CreateHostedWindows();
    m_main.ApplyButtonGlyphs();
    // Tool tips as the settings say from the start, not only once the
    // set-up dialog changes them.
    m_areas.hosted->hostsPtr()->applyHints(DM().DataSetUp.Hint);
}

void RecordListController::showNameFilter(const QString& text)
{
    // The text typed here comes back from the filter window: the edit keeps
    // its caret.
    if (m_data->ui.EditFilterName->text() == text)
        return;
    const QSignalBlocker block(m_data->ui.EditFilterName);
    m_data->ui.EditFilterName->setText(text);
}

// The way back from the filter choices to the panel. CBFilterPersonasIsMainClick and
// CBFilterSelectClick carry the same two choices the other way; the boxes' signals are held here
// so that showing a choice is not taken for making one.
void RecordListController::showPersonFilterChoices(bool mainOnly, bool checkedOnly)
{
    const QSignalBlocker blockMain(m_data->ui.CBFilterPersonasIsMain);
    const QSignalBlocker blockSelect(m_data->ui.CBFilterSelect);
    m_data->ui.CBFilterPersonasIsMain->setChecked(mainOnly);
    m_data->ui.CBFilterSelect->setChecked(checkedOnly);
}

// slotFlags[k] belongs to boxes[k], in the order A to D, so kPersonSlotCount can be no more than
// the four boxes listed. With the switch off the slot boxes still show their flags, but cannot be
// changed.
void RecordListController::showSlotPersonChoices(bool on, const std::array<bool, kPersonSlotCount>& slotFlags)
{
    Ui::DataPanel& d = m_data->ui;
    QCheckBox* boxes[] = {d.CBTipDataA, d.CBTipDataB, d.CBTipDataC, d.CBTipDataD};
    const QSignalBlocker block(d.CBEventsA_D);
    d.CBEventsA_D->setChecked(on);
    for (int k = 0; k < kPersonSlotCount; ++k) {
        const QSignalBlocker blockBox(boxes[k]);
        boxes[k]->setChecked(slotFlags[k]);
        boxes[k]->setEnabled(on);
    }
}

// Puts the setting and the button right after the window is closed. If the setting stayed true,
// the next ActionControlViewFilterExecute would flip it to false and hide a window that is already
// gone from the screen.
void RecordListController::filterWindowClosed()
{
    DM().DataSetUp.FilterVisible = false;
    m_data->ui.SBViewPanelFilter->setChecked(false);
}

void RecordListController::ActionControlViewFilterExecute()
{
    TDataSetUp& setUp = DM().DataSetUp;
    // The setting and the button change even before the filter window exists; only showing it has
    // to wait.
    setUp.FilterVisible = !setUp.FilterVisible;
    m_data->ui.SBViewPanelFilter->setChecked(setUp.FilterVisible);
    if (!m_filter)
        return;
    m_filter->setVisible(setUp.FilterVisible);
    // The kind may have changed while the window was hidden, and the next and previous commands
    // leave a hidden window's page alone, so the page is chosen again here.
    if (setUp.FilterVisible)
        m_filter->ShowPageForKind();
}

void RecordListController::ActionResetFilterDataExecute()
{
    if (m_filter)
        m_filter->ResetFilter();
}

// Carries the panel's box over to the filter window and applies the filter from there. One check
// box stands against two radio buttons: checked presses RBIsMain1, unchecked RBIsMain2. Without
// the filter window the click changes nothing in the list.
void RecordListController::CBFilterPersonasIsMainClick()
{
    TDM& contacts = DM();
    if (contacts.IsUpdating || !m_filter)
        return;
    // IsUpdating is held while the window's controls change, so that handlers testing it return at
    // once. It is given back before ApplyFilter, which then runs once, with the controls complete.
    FlagScope updating(contacts.IsUpdating);
    (m_data->ui.CBFilterPersonasIsMain->isChecked() ? m_filter->RBIsMain1 : m_filter->RBIsMain2)
        ->setChecked(true);
    updating.restore();
    m_filter->ApplyFilter();
}

// Takes the same road as CBFilterPersonasIsMainClick. Afterwards UpdateItemActions compares the
// panel's box with DataSetUp.CheckedOnly, so the setting, not the click, has the last word on what
// it shows.
void RecordListController::CBFilterSelectClick()
{
    TDM& contacts = DM();
    if (contacts.IsUpdating || !m_filter)
        return;
    FlagScope updating(contacts.IsUpdating);
    m_filter->CBFilterSelect->setChecked(m_data->ui.CBFilterSelect->isChecked());
    updating.restore();
    m_filter->ApplyFilter();
}

void RecordListController::EditFilterNameChange(const QString& text)
{
    if (!m_filter)
        return;
    // The first three kinds have a name field each and the others share EditFilterName. Only the
    // text is handed over; nothing is applied here, as reacting to the changed field is left to
    // the filter window.
    switch (DM().DataSetUp.Kind) {
    case 0: m_filter->EditFilterPersonaName->setText(text); break;
    case 1: m_filter->EditFilterEventName->setText(text); break;
    case 2: m_filter->EditFilterLugarGeoName->setText(text); break;
    default: m_filter->EditFilterName->setText(text); break;
    }
}

// Runs for the switch and for each of the four slot boxes, so it copies all five states and not
// just the one clicked. The slot boxes can be used only while the switch is on, but their checks
// are copied either way.
void RecordListController::CBEventsA_DClick()
{
    TDM& contacts = DM();
    if (contacts.IsUpdating || !m_filter)
        return;
    FlagScope updating(contacts.IsUpdating);
    Ui::DataPanel& d = m_data->ui;
    m_filter->CBEventsA_D->setChecked(d.CBEventsA_D->isChecked());
    QCheckBox* mine[] = {d.CBTipDataA, d.CBTipDataB, d.CBTipDataC, d.CBTipDataD};
    QCheckBox* theirs[] = {m_filter->CBTipDataA, m_filter->CBTipDataB, m_filter->CBTipDataC,
                           m_filter->CBTipDataD};
    for (int k = 0; k < kPersonSlotCount; ++k) {
        mine[k]->setEnabled(d.CBEventsA_D->isChecked());
        theirs[k]->setChecked(mine[k]->isChecked());
    }
    updating.restore();
    m_filter->ApplyFilter();
}

void RecordListController::SBSelectTipData01Click(int tag)
{
    TDM& contacts = DM();
    if (contacts.IsUpdating)
        return;
    FlagScope updating(contacts.IsUpdating);
    // The tag is the button's position, counted from 0 in connectFilterControls. The number stored
    // comes from the record kind it is mapped to, not from the tag directly.
    contacts.DataSetUp.Kind = RecordKindNumber(ItemKindFromTag(tag));
    if (m_filter)
        m_filter->ShowPageForKind();
    // The page was changed under the flag; the records are listed only after it is given back.
    updating.restore();
    applyFilter();
}

namespace {

// Button names count from 01 and kinds from 0: kind 0 presses SBSelectTipData01, kind 3
// SBSelectTipData04. setChecked emits no clicked, so SBSelectTipData01Click does not run and
// listing the records is left to the caller.
void pressKindButton(DataPanel* data, int kind)
{
    if (auto* b = data->findChild<QToolButton*>(
            QStringLiteral("SBSelectTipData%1").arg(kind + 1, 2, 10, QLatin1Char('0'))))
        b->setChecked(true);
}

} // namespace

void RecordListController::ActionControlDataSelectNextExecute()
{
    if (DM().IsUpdating)
        return;
    // The remainder leads from the last kind round to kind 0.
    DM().DataSetUp.Kind = (DM().DataSetUp.Kind + 1) % kRecordKindCount;
    pressKindButton(m_data, DM().DataSetUp.Kind);
    if (m_filter && m_filter->isVisible())
        m_filter->ShowPageForKind();
    applyFilter();
    UpdateItemActions();
}

void RecordListController::ActionControlDataSelectPrevExecute()
{
    if (DM().IsUpdating)
        return;
    // Adding the count less one steps back without going below zero. With 5 kinds, for example, 3
    // becomes 7 % 5 = 2 and 0 becomes 4 % 5 = 4, the last.
    DM().DataSetUp.Kind = (DM().DataSetUp.Kind + kRecordKindCount - 1) % kRecordKindCount;
    pressKindButton(m_data, DM().DataSetUp.Kind);
    if (m_filter && m_filter->isVisible())
        m_filter->ShowPageForKind();
    applyFilter();
    UpdateItemActions();
}

void RecordListController::SBAscClick(int tag)
{
    // 0 comes from SBAsc and 1 from SBDesc. The criteria stay the same, so the list is refreshed
    // without going through applyFilter.
    DM().DataSetUp.NameSort = tag;
    UpdateItemActions();
}

void RecordListController::ActionControlListSelectExecute()
{
    // While the TWData window is hidden the command does nothing; it does not open the window.
    if (!m_main.toolWindow(QStringLiteral("TWData"))->isHidden())
        m_data->ui.SGListReg->setFocus();
}

void RecordListController::SBItemSelectAllClick(int mode)
{
    SetCheckedAll(mode);
    UpdateItemActions();
}

void RecordListController::ActionControlViewShowInfoExecute()
{
    TDM& contacts = DM();
    if (contacts.IsUpdating)
        return;
    FlagScope updating(contacts.IsUpdating);
    const bool wasOn = contacts.DataSetUp.InfoPopup;
    // Changed before the row is selected again, so that ItemGridSelectRow already finds the new
    // value. With no current row, switching on changes only the setting.
    contacts.DataSetUp.InfoPopup = !wasOn;
    if (wasOn) {
        CloseInfoPopup();
    } else {
        const QModelIndex current = m_data->ui.SGListReg->currentIndex();
        if (current.isValid())
            m_data->ui.SGListReg->ItemGridSelectRow(current.column(), current.row());
    }
    updating.restore();
}

void RecordListController::ActionControlViewShowInfoChangeExecute() { ToggleInfoDetail(); }

// ---------------------------------------------------------------------------
// Record editing

void RecordListController::afterRecordEdit(RecordKind kind)
{
    // Persons and events read the id of the current record, so the record edited must still be
    // current when this runs. Places and countries do not need it, which is why a deletion can
    // call this for them after the current id has been set to -1.
    EventController* places = m_areas.events;
    switch (kind) {
    case RecordKind::Persons: m_areas.eventSlots->LoadEventIntoSlot(GetCurrentItemId()); break;
    case RecordKind::Events: m_areas.eventSlots->SelectEventForSlot(GetCurrentItemId()); break;
    // A place refills the combo of the chosen country and falls through to the country combo; a
    // country refills only the latter.
    case RecordKind::Places: places->FillPlaceComboForCountry(places->selectedCountryId()); [[fallthrough]];
    case RecordKind::Countries: places->FillCountryCombo(); break;
    default: break;
    }
}

void RecordListController::ActionItemAddExecute()
{
    try {
        // The new record is listed and chosen whatever the filter holds.
        QScopedValueRollback<int> written(m_writtenId);
        if (EditCurrentItem(kEditNew)) {
            // Set before applyFilter, whose refresh reads it in UpdateItemActions. The rollback
            // gives the former value back when the block is left, by an exception too, so the
            // record is kept past the filter for this command only.
            m_writtenId = GetCurrentItemId();
            afterRecordEdit(CurrentKind());
        }
        // A person's or an event's editor may have added or changed places.
        m_areas.events->RefillPlaceCombos();
        applyFilter();
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
}

void RecordListController::ActionItemEditExecute()
{
    TDM& contacts = DM();
    // Held while the editor is open, so that handlers testing IsUpdating stay quiet until the edit
    // is finished.
    FlagScope updating(contacts.IsUpdating);
    // The record edited stays listed and chosen whatever the filter holds.
    QScopedValueRollback<int> written(m_writtenId);
    try {
        // Noted before the editor opens, to be compared below with the place chosen for the event.
        const int edited = GetCurrentItemId();
        const bool saved = EditCurrentItem(kEditCurrent);
        if (saved)
            m_writtenId = GetCurrentItemId();
        // With the info popup on, the combos and slots are brought up to date even when the editor
        // reports nothing saved.
        if (saved || contacts.DataSetUp.InfoPopup) {
            const RecordKind kind = CurrentKind();
            if (kind == RecordKind::Places) {
                // Places do not go through afterRecordEdit here: their combo is refilled while the
                // flag is still held, and only then is the flag given back for the event to be
                // updated.
                m_areas.events->FillPlaceCombo();
                updating.restore();
                // Only an edit of the place now chosen for the event is applied to it; any other
                // place just refills the combos.
                if (m_areas.events->selectedPlaceId() == edited)
                    m_areas.events->ApplyEventEdits(20);
                m_areas.events->FillCountryCombo();
            } else {
                updating.restore();
                afterRecordEdit(kind);
            }
        }
        // When nothing was saved and the popup is off, neither branch above has given the flag
        // back, and the refresh would run with an update still marked as under way.
        contacts.IsUpdating = false;
        m_areas.events->RefillPlaceCombos();
        UpdateItemActions();
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
    updating.restore();
}

// Deletes the current record after two answers of 1: the first window shows the record and reports
// one that is in use, the second asks for confirmation. Each later step runs only if the one
// before it agreed, so a refusal leaves the record and the slots as they were.
void RecordListController::ActionItemDelExecute()
{
    try {
        const RecordKind kind = CurrentKind();
        // Kept from before the deletion: the current id is -1 by the time the slots have to be
        // told whose events to let go.
        const int id = GetCurrentItemId();
        // An event held by a slot stays: the slot would hold a deleted row.
        if (kind == RecordKind::Events && !m_areas.eventSlots->EventNotInSlots(id, true))
            return;
        const int first = m_main.mainDialogs()->showItemInfo(kInfoFlagModal);
        if (first == kInfoResultInUse) {
            MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(24), kMessageWarning);
            return;
        }
        // A person's changed events in the slots its deletion frees are
        // saved or given up first; kept, nothing is deleted.
        if (first == 1 && m_main.mainDialogs()->showItemInfo(kInfoFlagModal | kInfoFlagConfirm) == 1 &&
            (kind != RecordKind::Persons || m_areas.eventSlots->SaveChangedEventsOfPerson(id))) {
            if (DeleteCurrentItem()) {
                // Cleared only once the deletion has succeeded, since DeleteCurrentItem works on
                // the current record.
                SetCurrentItemId(-1);
                if (kind == RecordKind::Persons)
                    m_areas.eventSlots->ResetEventSlotsOfRecord(id);
                else if (kind == RecordKind::Places || kind == RecordKind::Countries)
                    afterRecordEdit(kind == RecordKind::Places ? RecordKind::Places : RecordKind::Countries);
            }
        }
        UpdateItemActions();
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
}

// Deletes the checked records of the current kind. Unchecking is how a record is left out, first
// for events held by a slot, then for records in use; the user is asked once before this sorting
// out and once after it, when what remains is known.
void RecordListController::ActionItemDelListExecute()
{
    try {
        if (MainMessageBox(GetLangTextContacts(59), kMessageAsk) != 1)
            return;
        TDM& contacts = DM();
        const RecordKind kind = CurrentKind();
        if (kind == RecordKind::Events) {
            // Events held by a slot are not deleted.
            for (TDataItem& item : ItemListOfKind(kind)) {
                // Once unchecked, the event is missing from the count below and from
                // DeleteCheckedItems.
                if (item.Checked && !m_areas.eventSlots->EventNotInSlots(item.Id, false))
                    SetItemChecked(kind, item, false);
            }
        }
        // With 5 records checked and 3 of them deletable, 3 < 5 brings the message and a second
        // count, which gives 3 of 3 when the other two have been unchecked.
        ItemsInUse use = CheckItemsInUse();
        if (use.Deletable < use.Checked) {
            // The records still in use were unchecked: the user is told,
            // then the others are offered for deletion.
            MainMessageBox(GetLangTextContacts(24), kMessageInformation);
            UpdateItemActions();
            use = CheckItemsInUse();
        }
        // Stops when nothing is left to delete, or when some checked record is still in use after
        // the second count.
        if (use.Checked == 0 || use.Deletable < use.Checked)
            return;
        if (MainMessageBox(GetLangTextContacts(81) + QStringLiteral(". ") + GetLangTextContacts(59),
                           kMessageAsk) != 1)
            return;
        // Deleted persons free all nine event slots: their changed events
        // are saved or given up first; kept, nothing is deleted.
        if (kind == RecordKind::Persons && !m_areas.eventSlots->SaveChangedEventsAtClose())
            return;
        // The popup is switched off before the deletion, as the record it would show may be among
        // those deleted.
        contacts.DataSetUp.InfoPopup = false;
        // Made after the last question, so the wait cursor covers only the deletion and the
        // refresh.
        const WaitCursor wait;
        TFormCountItems progress(&m_main);
        DeleteCheckedItems(progress);
        // Any number of persons may have gone, so all slots are reset, where ActionItemDelExecute
        // resets only those of the one person deleted.
        if (kind == RecordKind::Persons)
            m_areas.eventSlots->ResetAllEventSlots();
        else if (kind == RecordKind::Places || kind == RecordKind::Countries)
            afterRecordEdit(kind);
        UpdateItemActions();
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
    }
}

// ---------------------------------------------------------------------------
// View filters: points, cusps and aspects

// ---------------------------------------------------------------------------
// Progression columns

// ---------------------------------------------------------------------------
// Wheel rows

// ---------------------------------------------------------------------------
// Connections

const TDataItem* RecordListController::currentListItem() const
{
    // With no current cell the row is -1 and goes to itemAt as it is. SelectListRow shows that
    // itemAt can answer null, so the result needs a check before use.
    const ItemGrid* grid = m_data->ui.SGListReg;
    return grid->itemModel()->itemAt(grid->currentIndex().row());
}

int RecordListController::listRowCount() const { return m_data->ui.SGListReg->itemModel()->rowCount(); }

// Returns false and leaves the current cell where it is for a row outside the list or one with no
// record behind it.
bool RecordListController::SelectListRow(int row)
{
    ItemGrid* grid = m_data->ui.SGListReg;
    if (row < 0 || row >= listRowCount() || !grid->itemModel()->itemAt(row))
        return false;
    grid->setCurrentIndex(grid->itemModel()->index(row, 0));
    return true;
}

// Sends the current cell through ItemGridSelectRow again, for when the row is the same but what
// depends on it has to follow. Without a current cell nothing happens.
void RecordListController::ReselectCurrentRow()
{
    ItemGrid* grid = m_data->ui.SGListReg;
    const QModelIndex current = grid->currentIndex();
    if (current.isValid())
        grid->ItemGridSelectRow(current.column(), current.row());
}

void RecordListController::ShowInfoUnderMouse()
{
    ItemGrid* grid = m_data->ui.SGListReg;
    // The cursor position is in screen coordinates and the cells lie on the viewport, so it is
    // mapped there and not to the grid, whose origin includes frame and headers. The call below
    // takes y before x.
    const QPoint at = grid->viewport()->mapFromGlobal(QCursor::pos());
    grid->ItemGridMouseInfo(true, false, at.y(), at.x());
}

// The cells are painted on the viewport; update() on the grid itself would not redraw them.
void RecordListController::RepaintList() { m_data->ui.SGListReg->viewport()->update(); }

void RecordListController::FocusList() { m_data->ui.SGListReg->setFocus(); }

void RecordListController::EnableFileCommands(bool open)
{
    // The buttons are searched for, so one added to PanelControlTipData follows the file's state
    // without a change here. The two file commands are named one by one.
    for (QAbstractButton* b : m_data->ui.PanelControlTipData->findChildren<QAbstractButton*>())
        b->setEnabled(open);
    m_data->ui.SBFileSaveAs->setEnabled(open);
    m_data->ui.SBFileCompact->setEnabled(open);
}

bool RecordListController::mainPersonsOnly() const { return m_data->ui.CBFilterPersonasIsMain->isChecked(); }

// setChecked emits no clicked, so CBFilterPersonasIsMainClick does not run and the list stays as
// it is until a filter is applied.
void RecordListController::setMainPersonsOnly(bool on) { m_data->ui.CBFilterPersonasIsMain->setChecked(on); }

void RecordListController::ResetKindPage()
{
    // The buttons show the kind listed and the sort direction from the start.
    const TDataSetUp& setUp = DM().DataSetUp;
    // The page rule of UpdateItemActions again: kind 2 gives page 2, and from kind 3 on it is page
    // 3.
    m_data->ui.NBSelectData->setCurrentIndex(std::min(setUp.Kind, 3));
    pressKindButton(m_data, setUp.Kind);
    (setUp.NameSort == 0 ? m_data->ui.SBAsc : m_data->ui.SBDesc)->setChecked(true);
}

void RecordListController::ClearKindCaption() { m_data->ui.Label_TipData->clear(); }

void RecordListController::SetListBackground(const QColor& colour)
{
    FillBackground(m_data->ui.SGListReg, colour);
}

void RecordListController::KeepListRows(int rows)
{
    ItemGrid* list = m_data->ui.SGListReg;
    // Room for the rows, the frame above and below, and a horizontal scroll bar, so that the bar
    // does not cover the last row. For 5 rows of 20 pixels, a frame of 1 and a bar of 16 this is
    // 100 + 2 + 16 = 118.
    list->setMinimumHeight(rows * list->verticalHeader()->defaultSectionSize() + 2 * list->frameWidth() +
                           list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
}

void RecordListController::connectFilterControls()
{
    Ui::DataPanel& d = m_data->ui;
    // The contacts file's commands and the list's double click belong to the
    // slots, the places' export to the window's commands.
    SlotsController* slotArea = m_areas.eventSlots;
    connectCommand(d.SBFileOpen, &QAbstractButton::clicked, slotArea, &SlotsController::SBFileOpenClick);
    connectCommand(d.SBFileNew, &QAbstractButton::clicked, slotArea, &SlotsController::SBFileNewClick);
    connectCommand(d.SBFileSaveAs, &QAbstractButton::clicked, slotArea, &SlotsController::SBFileSaveAsClick);
    connectCommand(d.SBFileCompact, &QAbstractButton::clicked, slotArea,
                   &SlotsController::SBFileCompactClick);
    connectCommand(d.SGListReg, &ItemGrid::itemActivated, slotArea,
                   [slotArea] { slotArea->SGListRegDblClick(); });
    connectCommand(d.SBExportLG, &QToolButton::clicked, m_areas.commands,
                   &CommandsController::SBExportLGClick);
    // The names count from 01 as in pressKindButton. k is captured by value, so each button keeps
    // its own position after the loop has moved on.
    for (int k = 0; k < kRecordKindCount; ++k) {
        auto* b = m_data->findChild<QToolButton*>(
            QStringLiteral("SBSelectTipData%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        connectCommand(b, &QToolButton::clicked, this, [this, k] { SBSelectTipData01Click(k); });
    }
    connectCommand(d.SBAsc, &QToolButton::clicked, this, [this] { SBAscClick(0); });
    connectCommand(d.CBFilterPersonasIsMain, &QCheckBox::clicked, this,
                   &RecordListController::CBFilterPersonasIsMainClick);
    connectCommand(d.CBFilterSelect, &QCheckBox::clicked, this, &RecordListController::CBFilterSelectClick);
    // textEdited comes from the user's typing and not from setText, so a text set by
    // showNameFilter is not sent back to the filter window.
    connectCommand(d.EditFilterName, &QLineEdit::textEdited, this,
                   &RecordListController::EditFilterNameChange);
    for (QCheckBox* b : {d.CBEventsA_D, d.CBTipDataA, d.CBTipDataB, d.CBTipDataC, d.CBTipDataD})
        connectCommand(b, &QCheckBox::clicked, this, &RecordListController::CBEventsA_DClick);
    connectCommand(d.SBDesc, &QToolButton::clicked, this, [this] { SBAscClick(1); });
    for (QToolButton* b : {d.SBItemSelectAll, d.SBItemSelectNone, d.SBItemSelectInvert}) {
        // The mode is the button's Tag property, read once while connecting: a later change of the
        // property has no effect, and a button without one would pass 0.
        const int mode = b->property("Tag").toInt();
        connectCommand(b, &QToolButton::clicked, this, [this, mode] { SBItemSelectAllClick(mode); });
    }
}
