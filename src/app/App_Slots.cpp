// The contacts file of the main window and its person and event slots.

#include "app/App_Main.h"

#include "app/MainAreas.h"
#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DataPersonSelect.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "model/KSTR_DataRdx.h"
#include "platform/KestruneError.h"
#include "tools/forms/ContactsPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QRadioButton>

namespace {

// The program's questions.
class ProgramDialogs : public IMainDialogs {
public:
    // Callers act on one answer: 1 means the edited event is to be saved. With any other result
    // they leave the stored record as it is.
    int compareEvents(const TEvento& stored, const TEvento& edited) override
    {
        return ShowEventComparison(stored, edited);
    }
    // Returns -1 when the picker is closed without accepting, which SaveEventAs takes as a cancel
    // of the whole command.
    int choosePerson(QWidget* parent) override
    {
        TFormDataPersonSelect picker(parent);
        return picker.exec() == QDialog::Accepted ? picker.selectedId() : -1;
    }
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& prompt) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
        // Cancel and an empty answer are kept apart: cancel gives nullopt, while OK on an empty
        // line gives an empty string that the caller has to judge for itself.
        if (!ok)
            return std::nullopt;
        return text;
    }
    int showItemInfo(int flags) override { return ShowCurrentItemInfo(QPoint(), flags, nullptr); }
};

// Finds the radio by object name, so "RBE%1" with number 3 looks for RBE3. The result is null when
// the panel has no such child, and callers that use it directly rely on the names in the form.
QRadioButton* slotRadio(QWidget* panel, const QString& pattern, int number)
{
    return panel->findChild<QRadioButton*>(pattern.arg(number));
}

// The radio of person slot 1-4 (RBDataA .. RBDataD).
QRadioButton* personRadio(QWidget* panel, int slot)
{
    return panel->findChild<QRadioButton*>(QStringLiteral("RBData") + QChar(u'A' + slot - 1));
}

} // namespace

// Null selects the program's own dialogs, which are created once and owned by the form. A set
// passed in is not owned, so it must outlive its use here.
void TFormMain::setDialogs(IMainDialogs* dialogs)
{
    if (!m_ownDialogs)
        m_ownDialogs = std::make_unique<ProgramDialogs>();
    m_mainDialogs = dialogs ? dialogs : m_ownDialogs.get();
}

// The stored setting is clamped on each read, so that slot - 1 is a valid array index whatever the
// settings hold: 0 is read as slot 1 and leads to index 0.
int TFormMain::currentEventSlot() const { return std::clamp(DM().DataSetUp.EventSlot, 1, kEventSlotCount); }

TDataEvent& TFormMain::currentSlot() { return *DMRdx().EventSlots.at(currentEventSlot() - 1); }

// Works from the path in DataSetUp.Data, so callers set that first. An existing file is opened. A
// missing one is reported once the window is active, and an empty path is passed over silently.
// All three ways meet at the end, where the slots are rebuilt and the controls are set to match
// the database.
void TFormMain::OpenDataFileAndSlots()
{
    TDM& contacts = DM();
    TDataSetUp& setUp = contacts.DataSetUp;
    // Ids belong to one database, so those kept per kind must go before another file is opened; -1
    // stands for no record.
    contacts.CurrentIdByKind.fill(-1);
    ResetItemListsForNewFile();

    const QString path = setUp.Data;
    if (QFileInfo(path).isFile()) {
        try {
            OpenContactsDbFile(path);
            contacts.PersonSlotIds.fill(-1);
            // Zero-based event slot indexes, one per person slot: person slot 1 starts with event
            // slot 1 (index 0). LoadEventIntoSlot later writes the index that was really used.
            contacts.PersonSlotEvent = {0, 1, 2, 3};
            Ui::PlacePanel& p = m_place->ui;
            // The place lists are filled under the same guard as the opening, so a KestruneError
            // raised here closes the database as well.
            FillComboFromTable(contacts.ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"),
                               QString(), p.CBPaisFM, true);
            FillComboFromTable(contacts.ASQDataBase, QStringLiteral("LugaresGeo"),
                               QStringLiteral("IdLugarGeo"), QString(), p.CBLugarGeoFM, true, -1,
                               QStringLiteral("Id_Pais"));
        } catch (const KestruneError& e) {
            // A file that cannot be opened leaves the program without a
            // database (not with the one before under another file's name);
            // the user is told why.
            contacts.ASQDataBase.close();
            MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(196) + QStringLiteral("\n\n") +
                               e.text(),
                           kMessageWarning);
        }
    } else if (!path.isEmpty() && contacts.FormMainActivated) {
        contacts.ASQDataBase.close();
        const QFileInfo info(path);
        MainMessageBox(
            QStringLiteral("No es posible abrir el archivo de datos:%1[%2]%3Este archivo no se encuentra en "
                           "el directorio:%4[%5]")
                .arg(QStringLiteral("\n\n"), info.fileName(), QStringLiteral("\n\n\n"),
                     QStringLiteral("\n\n"), info.absolutePath()),
            kMessageWarning);
        // With the path cleared, a later call takes neither branch and the message is not repeated
        // for the same file.
        setUp.Data.clear();
    }

    // Done after a failure too, because events of the former file must not stay in the slots. The
    // ids are freed right after the slots are rebuilt so that both agree, and the last call needs
    // the new current slot.
    DMRdx().recreateSlotsAndCharts();
    contacts.EventSlotIds.fill(-1);
    EnableDataControls();
    UpdateEventButtons(currentSlot().Event);
}

// The state comes from the database being open and not from the path, since a path can be set
// while its file failed to open.
void TFormMain::EnableDataControls()
{
    const bool open = DM().ASQDataBase.isOpen();
    for (QAbstractButton* b : m_data->ui.PanelControlTipData->findChildren<QAbstractButton*>())
        b->setEnabled(open);
    m_data->ui.SBFileSaveAs->setEnabled(open);
    m_data->ui.SBFileCompact->setEnabled(open);
    m_place->ui.PanelLugarGeo->setEnabled(open);
    m_slots->ui.CBTipDataNatal->setEnabled(open);
    m_slots->ui.CBTipDataEvent->setEnabled(open);
}

// Saving needs an event that has a record and was edited: IdEvento 12 with Modified set enables
// both save and undo, while an edited event with IdEvento -1 enables neither and can be stored
// through the add button.
void TFormMain::UpdateEventButtons(const TEvento& event)
{
    const bool open = DM().ASQDataBase.isOpen();
    Ui::SlotsPanel& s = m_slots->ui;
    s.SBEventAddFM->setEnabled(open);
    s.SBEventFree->setEnabled(open);
    s.SBEventFreeAll->setEnabled(open);
    s.SBEventSaveFM->setEnabled(event.IdEvento >= 0 && event.Modified);
    s.SBEventUndoFM->setEnabled(s.SBEventSaveFM->isEnabled());
}

// ---------------------------------------------------------------------------
// Loading persons and events

void TFormMain::LoadEventIntoSlot(int personId)
{
    // Notes the person in the current person slot, looks up the id of the natal event and passes
    // it to SelectEventForSlot, which does the loading. A person without a natal event leaves the
    // event slot free and brings up a warning.
    TDM& contacts = DM();
    TDataSetUp& setUp = contacts.DataSetUp;
    const int person = std::clamp(setUp.PersonSlot, 1, kPersonSlotCount);
    contacts.PersonSlotIds[person - 1] = personId;
    const int natal = GetItemField(personId, RecordKind::Persons, QStringLiteral("Id_EventoNatal"));
    // With the box checked, person slot n loads into event slot n, so person slot 3 goes to RBE3.
    // If the current event slot lies beyond the person slots, it stays the target.
    if (m_slots->ui.CBDataToEvent->isChecked() && setUp.EventSlot >= 1 &&
        setUp.EventSlot <= kPersonSlotCount) {
        // ViewsEnabled is off because switching the slot shows its old event, which is about to be
        // replaced. It is put back before the new event is loaded.
        FlagScope paused(contacts.ViewsEnabled, false);
        slotRadio(m_slots->ui.PanelTipDataEvento, QStringLiteral("RBE%1"), person)->setChecked(true);
        // setChecked does not emit clicked, the signal the radios are connected to, so the handler
        // is called by hand.
        RBE1Click(person);
        paused.restore();
    }
    SelectEventForSlot(natal >= 0 ? natal : kFreeSlotEvent);
    // Read after the possible switch above, so that it names the slot the event really went to.
    contacts.PersonSlotEvent[person - 1] = currentEventSlot() - 1;
    if (contacts.EventSlotIds[currentEventSlot() - 1] == -1)
        MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(149), kMessageWarning);
    // The cusp checks follow the new chart; contacts found for the slot
    // before no longer belong to it.
    if (contacts.FormMainActivated)
        ApplyCuspChecks();
    if (m_contactsPanel)
        m_contactsPanel->eventSlotLoaded();
}

// Puts an event into the current slot, but first offers to save what the slot holds. If that save
// fails, the method ends with the slot unchanged. A negative id frees the slot.
void TFormMain::SelectEventForSlot(int eventId)
{
    TDM& contacts = DM();
    // RBE1Click ignores clicks while this flag is set, so the current slot cannot be changed that
    // way while the comparison is open.
    FlagScope updating(contacts.IsUpdating);
    TDataEvent& slot = currentSlot();
    // An event with no record has nothing to be compared with, so it is replaced without a
    // question.
    if (slot.Event.Modified && slot.Event.IdEvento >= 0) {
        const TEvento stored = LoadEvento(contacts.EventSlotIds[currentEventSlot() - 1]);
        // The user is asked when the contents really differ; an edit that was changed back by hand
        // still has Modified set but brings up no dialog.
        if (!SameEvento(stored, slot.Event) && m_mainDialogs->compareEvents(stored, slot.Event) == 1) {
            try {
                SaveEvento(slot.Event);
            } catch (const KestruneError& e) {
                // The slot keeps the changed event rather than losing it.
                updating.restore();
                MainMessageBox(e.text(), kMessageError);
                return;
            }
        }
    }
    ReplaceSlotEvent(eventId);
    updating.restore();
}

// Replaces without asking, so edits must have been dealt with before. It keeps the slot's id,
// event, order, name and place in step, then shows the result.
void TFormMain::ReplaceSlotEvent(int eventId)
{
    TDM& contacts = DM();
    const int index = currentEventSlot() - 1;
    TDataEvent& slot = currentSlot();
    if (eventId < 0) {
        contacts.EventSlotIds[index] = -1;
        slot.Event = NewEvento(-1);
        slot.Order = kFreeSlotOrder;
        slot.Name.clear();
    } else {
        contacts.EventSlotIds[index] = eventId;
        slot.Event = LoadEvento(eventId);
        // A filled slot is ordered by its index, a free one by kFreeSlotOrder.
        slot.Order = index;
        slot.Name = GetPersonFullName(slot.Event.Id_Persona, slot.Event.IdEvento, false);
    }
    slot.Place = LoadLugarGeo(slot.Event.Id_LugarGeo);
    // A freshly loaded event carries no edits. A mark left here would enable the save button and
    // make the next SelectEventForSlot compare the event with its own record.
    slot.Event.Modified = false;
    ShowCurrentEvent();
}

// A person row goes the long way through the natal event, an event row goes straight into the
// slot, and rows of other kinds do nothing.
void TFormMain::LoadListRowIntoSlot()
{
    const RecordKind kind = CurrentKind();
    if (kind != RecordKind::Persons && kind != RecordKind::Events)
        return;
    ItemGrid* grid = m_data->ui.SGListReg;
    const TDataItem* item = grid->itemModel()->itemAt(grid->currentIndex().row());
    if (!item)
        return;
    if (kind == RecordKind::Persons)
        LoadEventIntoSlot(item->Id);
    else
        SelectEventForSlot(item->Id);
    // Schedules a repaint of the visible rows; the list itself is not read again.
    grid->viewport()->update();
}

void TFormMain::SGListRegDblClick() { LoadListRowIntoSlot(); }

// ---------------------------------------------------------------------------
// Slot buttons

void TFormMain::SelectEventSlot(int slot)
{
    // Stored before the button is looked up, because currentEventSlot reads this setting.
    DM().DataSetUp.EventSlot = std::clamp(slot, 1, kEventSlotCount);
    SelectSlotButton(slotRadio(m_slots->ui.PanelTipDataEvento, QStringLiteral("RBE%1"), currentEventSlot()),
                     m_slots->ui.PanelTipDataEvento);
    ShowCurrentEvent();
}

// Moves the selection and loads nothing; RBDataAClick adds the loading.
void TFormMain::SelectPersonSlot(int slot)
{
    DM().DataSetUp.PersonSlot = std::clamp(slot, 1, kPersonSlotCount);
    SelectSlotButton(personRadio(m_slots->ui.PanelTipDataPersona, DM().DataSetUp.PersonSlot),
                     m_slots->ui.PanelTipDataPersona);
}

// Bold shows the checked radio, blue a filled slot and grey an empty one. The panel's Tag of 1
// means person slots, and each radio's Tag is its slot number. A radio without a Tag reads as 0,
// falls outside both ranges and is drawn grey.
void TFormMain::MarkSlotButtons(QWidget* panel)
{
    const TDM& contacts = DM();
    const bool persons = panel->property("Tag").toInt() == 1;
    for (QRadioButton* radio : panel->findChildren<QRadioButton*>()) {
        const int number = radio->property("Tag").toInt();
        bool filled = false;
        if (persons && number >= 1 && number <= kPersonSlotCount)
            filled = contacts.PersonSlotIds[number - 1] != -1;
        else if (!persons && number >= 1 && number <= kEventSlotCount)
            filled = contacts.EventSlotIds[number - 1] != -1;
        QFont font = radio->font();
        font.setBold(radio->isChecked());
        radio->setFont(font);
        QPalette palette = radio->palette();
        palette.setColor(QPalette::WindowText, filled ? QColor(Qt::blue) : QColor(0x80, 0x80, 0x80));
        radio->setPalette(palette);
    }
}

void TFormMain::SelectSlotButton(QAbstractButton* sender, QWidget* panel)
{
    MarkSlotButtons(panel);
    if (!sender)
        return;
    // The marking above ran before this check, so the bold font has to be set here for the sender
    // as well.
    sender->setChecked(true);
    QFont font = sender->font();
    font.setBold(true);
    sender->setFont(font);
}

// Clicks are dropped while an event is being swapped or saved, so that the slot being worked on
// stays the current one.
void TFormMain::RBE1Click(int slot)
{
    if (!DM().IsUpdating)
        SelectEventSlot(slot);
}

void TFormMain::RBDataAClick(int slot)
{
    SelectPersonSlot(slot);
    // The setting is read back instead of using the argument, because SelectPersonSlot has clamped
    // it to a valid slot.
    const int person = DM().PersonSlotIds[DM().DataSetUp.PersonSlot - 1];
    // With the box clear, choosing a filled person slot loads that person into the current event
    // slot. With it checked, the click just selects where the next person goes.
    if (!m_slots->ui.CBDataToEvent->isChecked() && person != -1)
        LoadEventIntoSlot(person);
}

// ---------------------------------------------------------------------------
// Saving and freeing

void TFormMain::SaveChangedEvents()
{
    // Compares each event that has a record with the database and does not look at Modified. It
    // must run while the database the events came from is still open, which is why the file
    // commands call it first.
    TDM& contacts = DM();
    FlagScope updating(contacts.IsUpdating);
    for (int i = 0; i < kEventSlotCount; ++i) {
        TDataEvent& slot = *DMRdx().EventSlots[i];
        if (slot.Event.IdEvento == -1)
            continue;
        const TEvento stored = LoadEvento(slot.Event.IdEvento);
        if (!SameEvento(stored, slot.Event) && m_mainDialogs->compareEvents(stored, slot.Event) == 1) {
            try {
                SaveEvento(slot.Event);
            } catch (const KestruneError& e) {
                // The event stays changed in its slot; the others are still offered.
                MainMessageBox(e.text(), kMessageError);
            }
        }
    }
    updating.restore();
}

// Asks without testing for a difference first, since the save button is enabled just for an edited
// event with a record.
void TFormMain::SaveCurrentEvent()
{
    TDataEvent& slot = currentSlot();
    const TEvento stored = LoadEvento(slot.Event.IdEvento);
    if (m_mainDialogs->compareEvents(stored, slot.Event) != 1)
        return;
    try {
        SaveEvento(slot.Event);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError); // the event stays changed in its slot
    }
    // Reached after success and failure alike; the event's Modified mark then decides whether
    // saving is still offered.
    UpdateEventButtons(slot.Event);
}

void TFormMain::SBEventSaveFMClick()
{
    SaveCurrentEvent();
    applyFilter();
}

void TFormMain::SaveEventAs()
{
    // Stores a copy of the current event as a new, non-natal one and then loads that record into
    // the slot. A cancel in either dialog ends the method before anything is written.
    const TDM& contacts = DM();
    const bool anyPerson = std::any_of(contacts.PersonSlotIds.begin(), contacts.PersonSlotIds.end(),
                                       [](int id) { return id != -1; });
    int person = -1;
    // The chooser is shown if at least one person slot is filled; otherwise the event is stored
    // with Id_Persona -1, belonging to nobody.
    if (anyPerson) {
        person = m_mainDialogs->choosePerson(this);
        if (person == -1)
            return;
    }
    // Working on a copy leaves the event in the slot as it was if the user cancels or the save
    // fails.
    TEvento event = currentSlot().Event;
    event.IdEvento = -1;
    event.Nombre.clear();
    event.DescEvento.clear();
    event.Id_Persona = person;
    event.Is_Natal = false;
    const std::optional<QString> name =
        m_mainDialogs->askText(this, GetLangTextContacts(73), GetLangTextContacts(68) + QStringLiteral(":"));
    if (!name)
        return;
    event.Nombre = *name;
    int id = -1;
    try {
        id = SaveEvento(event);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError);
        return;
    }
    applyFilter();
    // The slot still holds the original event, so unsaved edits to a stored one are offered for
    // saving before the new record takes its place.
    SelectEventForSlot(id);
}

void TFormMain::SBEventAddFMClick() { SaveEventAs(); }

void TFormMain::UndoEventChanges()
{
    // Clearing Modified makes SelectEventForSlot skip its comparison and reload at once, so undo
    // does not ask whether to save what it is about to drop.
    TDataEvent& slot = currentSlot();
    // The edit stays marked as one until the stored event is back in the slot.
    FlagScope undone(slot.Event.Modified, false);
    SelectEventForSlot(DM().EventSlotIds[currentEventSlot() - 1] >= 0
                           ? DM().EventSlotIds[currentEventSlot() - 1]
                           : kFreeSlotEvent);
    // Without this the end of the scope would put the old mark back on the reloaded event.
    undone.keep();
    UpdateEventButtons(currentSlot().Event);
}

void TFormMain::ActionEventUndoExecute() { UndoEventChanges(); }

// True when no slot holds the event; warn just adds the message. An id of -1 matches any free
// slot, so callers should pass the id of a real record.
bool TFormMain::EventNotInSlots(int eventId, bool warn)
{
    const auto& ids = DM().EventSlotIds;
    const bool held = std::find(ids.begin(), ids.end(), eventId) != ids.end();
    if (held && warn)
        MainMessageBox(QStringLiteral("\r") + GetLangText(66), kMessageWarning);
    return !held;
}

// Frees the slots without asking about edits and without showing the result; both are left to the
// caller.
void TFormMain::ResetAllEventSlots()
{
    TDM& contacts = DM();
    for (int i = 0; i < kEventSlotCount; ++i) {
        TDataEvent& slot = *DMRdx().EventSlots[i];
        InitEvento(slot.Event, -1);
        slot.Event.IdEvento = -1;
        slot.Order = kFreeSlotOrder;
        contacts.EventSlotIds[i] = -1;
    }
}

// Frees every slot whose event belongs to the person, without offering to save it. Passing -1
// would match the events that belong to nobody.
void TFormMain::ResetEventSlotsOfRecord(int personId)
{
    TDM& contacts = DM();
    for (int i = 0; i < kEventSlotCount; ++i) {
        TDataEvent& slot = *DMRdx().EventSlots[i];
        if (slot.Event.Id_Persona != personId)
            continue;
        InitEvento(slot.Event, -1);
        slot.Event.IdEvento = -1;
        slot.Order = kFreeSlotOrder;
        contacts.EventSlotIds[i] = -1;
    }
    ShowCurrentEvent();
}

// Person and event slots share their numbers here: freeing event slot 2 empties person slot 2 too,
// while an event slot past the person slots has no partner.
void TFormMain::SBEventFreeClick()
{
    SelectEventForSlot(kFreeSlotEvent);
    const int slot = currentEventSlot();
    if (slot <= kPersonSlotCount)
        DM().PersonSlotIds[slot - 1] = -1;
    UpdateItemActions();
    applyFilter();
}

void TFormMain::SBEventFreeAllClick()
{
    // Edits are offered for saving before the loop overwrites the events.
    SaveChangedEvents();
    TDM& contacts = DM();
    for (int i = 0; i < kEventSlotCount; ++i) {
        TDataEvent& slot = *DMRdx().EventSlots[i];
        slot.Event = NewEvento(-1);
        slot.Name.clear();
        slot.Order = kFreeSlotOrder;
        contacts.EventSlotIds[i] = -1;
    }
    contacts.PersonSlotIds.fill(-1);
    // The ordinary freeing of the current slot brings the view, the actions and the list up to
    // date.
    SBEventFreeClick();
}

void TFormMain::SBCleanDataPersonClick()
{
    TDM& contacts = DM();
    contacts.PersonSlotIds.fill(-1);
    // Counting down makes slot 1 the selected one at the end. The event slots keep their events.
    for (int slot = kPersonSlotCount; slot >= 1; --slot)
        SelectPersonSlot(slot);
    UpdateItemActions();
    applyFilter();
}

// ---------------------------------------------------------------------------
// File commands

namespace {

QString captionFor(const QString& path) { return MainWindowCaption(path); }

} // namespace

void TFormMain::SBFileOpenClick()
{
    const std::optional<QString> chosen = ExecuteOpenContactsDialog(this);
    if (!chosen)
        return;
    try {
        TDM& contacts = DM();
        contacts.DataSetUp.InfoPopup = false;
        // The order matters: edits go into the old database while it is open, the person slots are
        // emptied because their ids belong to that file, and then the path changes.
        SaveChangedEvents();
        SBCleanDataPersonClick();
        contacts.DataSetUp.Data = *chosen;
        OpenDataFileAndSlots();
        UpdateItemActions();
        setWindowTitle(captionFor(contacts.DataSetUp.Data));
        if (m_filter)
            m_filter->RefreshChoiceLists();
        // Checking the radio does not emit clicked, so the slot is selected explicitly below.
        m_slots->ui.RBE1->setChecked(true);
        SelectEventSlot(1);
    } catch (const KestruneError& e) {
        MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(196) + QStringLiteral("\n\n") + e.text(),
                       kMessageWarning);
    }
}

void TFormMain::SBFileNewClick()
{
    // Modified events are asked about before their database goes.
    if (DM().ASQDataBase.isOpen())
        SaveChangedEvents();
    // On false the open file and the slots stay as they are. Otherwise the reopening takes its
    // path from DataSetUp.Data.
    if (!CreateOrCopyContactsDb(kNewContactsFile, this))
        return;
    OpenDataFileAndSlots();
    UpdateItemActions();
    setWindowTitle(captionFor(DM().DataSetUp.Data));
    if (m_filter)
        m_filter->RefreshChoiceLists();
}

void TFormMain::SBFileSaveAsClick()
{
    // Edits are saved before the copying, so that the copy contains them as well.
    if (DM().ASQDataBase.isOpen())
        SaveChangedEvents();
    if (!CreateOrCopyContactsDb(kSaveContactsFileAs, this))
        return;
    OpenDataFileAndSlots();
    UpdateItemActions();
    setWindowTitle(captionFor(DM().DataSetUp.Data));
    if (m_filter)
        m_filter->RefreshChoiceLists();
}

void TFormMain::SBFileCompactClick()
{
    if (!DM().ASQDataBase.isOpen())
        return;
    // The events held in the slots are asked about before the file is rewritten.
    SaveChangedEvents();
    if (!CompactContactsDbFile(this))
        return;
    OpenDataFileAndSlots();
    SBDateNowFMClick(0);
}

// ---------------------------------------------------------------------------
// Slot actions

void TFormMain::ActionControlDataSelectPersonaExecute()
{
    if (DM().DataSetUp.Kind != 0)
        return;
    // Slots count from 1, so the remainder wraps at the end: with four slots, 3 leads to 4 and 4
    // leads back to 1.
    const int next = DM().DataSetUp.PersonSlot % kPersonSlotCount + 1;
    personRadio(m_slots->ui.PanelTipDataPersona, next)->setChecked(true);
    RBDataAClick(next);
}

void TFormMain::ActionSelectPersonInCurrentEventExecute()
{
    if (m_slots->ui.CBDataToEvent->isChecked())
        return;
    const TDM& contacts = DM();
    int slot = contacts.DataSetUp.PersonSlot;
    // Starts after the current slot and skips empty ones; the last try is the current slot itself.
    // With slots 1 and 4 filled and 1 current, it passes 2 and 3 and stops at 4. If all are empty,
    // nothing happens.
    for (int tries = 0; tries < kPersonSlotCount; ++tries) {
        slot = slot % kPersonSlotCount + 1;
        if (contacts.PersonSlotIds[slot - 1] != -1) {
            personRadio(m_slots->ui.PanelTipDataPersona, slot)->setChecked(true);
            RBDataAClick(slot);
            return;
        }
    }
}

void TFormMain::ActionControlDataSelectEventNextExecute()
{
    const int next = currentEventSlot() % kEventSlotCount + 1;
    slotRadio(m_slots->ui.PanelTipDataEvento, QStringLiteral("RBE%1"), next)->setChecked(true);
    RBE1Click(next);
}

void TFormMain::ActionControlDataSelectEventPrevExecute()
{
    // Going back from slot 1 wraps to the last slot.
    const int prev = currentEventSlot() == 1 ? kEventSlotCount : currentEventSlot() - 1;
    slotRadio(m_slots->ui.PanelTipDataEvento, QStringLiteral("RBE%1"), prev)->setChecked(true);
    RBE1Click(prev);
}

void TFormMain::ActionSelectCBDataToEventExecute()
{
    // Changes no slot by itself; the box is read when a person is next loaded or a person slot is
    // clicked.
    m_slots->ui.CBDataToEvent->setChecked(!m_slots->ui.CBDataToEvent->isChecked());
}

// Qt emits clicked and activated for user actions and not for setChecked or setCurrentIndex, so
// code can set these controls without entering the handlers. Code that wants the effect calls the
// handler itself.
void TFormMain::connectSlotControls()
{
    Ui::SlotsPanel& s = m_slots->ui;
    for (int k = 1; k <= kPersonSlotCount; ++k) {
        QRadioButton* radio = personRadio(s.PanelTipDataPersona, k);
        connectCommand(radio, &QRadioButton::clicked, this, [this, k] { RBDataAClick(k); });
    }
    for (int k = 1; k <= kEventSlotCount; ++k) {
        QRadioButton* radio = slotRadio(s.PanelTipDataEvento, QStringLiteral("RBE%1"), k);
        connectCommand(radio, &QRadioButton::clicked, this, [this, k] { RBE1Click(k); });
    }
    connectCommand(s.SBCleanDataPerson, &QAbstractButton::clicked, this, &TFormMain::SBCleanDataPersonClick);
    connectCommand(s.SBEventFree, &QAbstractButton::clicked, this, &TFormMain::SBEventFreeClick);
    connectCommand(s.SBEventFreeAll, &QAbstractButton::clicked, this, &TFormMain::SBEventFreeAllClick);
    connectCommand(s.SBEventAddFM, &QAbstractButton::clicked, this, &TFormMain::SBEventAddFMClick);
    connectCommand(s.SBEventSaveFM, &QAbstractButton::clicked, this, &TFormMain::SBEventSaveFMClick);
    connectCommand(s.SBEventUndoFM, &QAbstractButton::clicked, this, &TFormMain::ActionEventUndoExecute);
    connectCommand(s.SBRotateEvent, &QAbstractButton::clicked, this, &TFormMain::ActionRotateEventExecute);
    connectCommand(s.CBTipDataNatal, &QComboBox::activated, this, [this] { CalcProgressionsIntoLabel(); });
    connectCommand(s.CBTipDataEvent, &QComboBox::activated, this, [this] { CalcProgressionsIntoLabel(); });
    Ui::DataPanel& d = m_data->ui;
    connectCommand(d.SBFileOpen, &QAbstractButton::clicked, this, &TFormMain::SBFileOpenClick);
    connectCommand(d.SBFileNew, &QAbstractButton::clicked, this, &TFormMain::SBFileNewClick);
    connectCommand(d.SBFileSaveAs, &QAbstractButton::clicked, this, &TFormMain::SBFileSaveAsClick);
    connectCommand(d.SBFileCompact, &QAbstractButton::clicked, this, &TFormMain::SBFileCompactClick);
    connectCommand(d.SGListReg, &ItemGrid::itemActivated, this, [this] { SGListRegDblClick(); });
}
