// The contacts file of the main window and its person and event slots.

#include "app/App_Main.h"
#include "app/Controllers.h"
#include "app/KSTR_Routines.h"

#include "app/MainAreas.h"
#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DataPersonSelect.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_FilterData.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Progressions.h"
#include "platform/Clock.h"
#include "platform/KestruneError.h"
#include "tools/forms/ContactsPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QRadioButton>

#include <cmath>

namespace {

QRadioButton* slotRadio(QWidget* panel, const QString& pattern, int number)
{
    return panel->findChild<QRadioButton*>(pattern.arg(number));
}

// The radio of person slot 1-4 (RBDataA .. RBDataD).
QRadioButton* personRadio(QWidget* panel, int slot)
{
    return panel->findChild<QRadioButton*>(QStringLiteral("RBData") + QChar(u'A' + slot - 1));
}

// The event of a free slot: no row, person or place (so zone 0), at the
// present instant in that zone, to the second, as "now" sets it; not the
// computer's clock reading taken for that zone's time.
TEvento freeSlotEvent()
{
    TEvento event = NewEvento(-1);
    QDateTime instant = CurrentUtc();
    instant = instant.addMSecs(-instant.time().msec());
    const EventInstantTime now = EventTimeOfInstant(instant, event.TZ, event.Is_GMT, ComputerTimeZone());
    event.DateEvento = now.DateEvento;
    event.DST = now.DST;
    event.Is_DST = now.Is_DST;
    return event;
}

} // namespace

SlotsController::SlotsController(TFormMain& main, const MainControllers& areas) : m_main(main), m_areas(areas)
{
    m_slots = new SlotsPanel;
}

SlotsController::~SlotsController() = default;

void SlotsController::CalcProgressionsIntoLabel()
{
    CalcProgressionsIntoLabel(m_slots->ui.CBTipDataNatal->currentIndex(),
                              m_slots->ui.CBTipDataEvent->currentIndex());
}

void SlotsController::CalcProgressionsIntoLabel(int personSlot, int eventSlot)
{
    TDM& contacts = DM();
    const int person = std::clamp(personSlot, 0, kPersonSlotCount - 1);
    eventSlot = std::max(eventSlot, 0);
    if (DMRdx().EventSlots.empty())
        return;
    ProgressionTextFormats formats;
    formats.PersonName = [](const TEvento& e) { return GetPersonFullName(e.Id_Persona, e.IdEvento, false); };
    formats.EventDateTime = [](const TEvento& e, int format, bool asGMT) {
        return FormatEventDateTime(e, format, asGMT);
    };
    formats.DateDifference = [](bool isSigned, double a, double b) {
        return FormatDateDifference(isSigned, a, b);
    };
    formats.Angle = [](double value, int hemisphere) { return FormatAngle(value, hemisphere); };
    m_slots->ui.LabelInfoProg->setText(
        CalcProgressions(contacts.PersonSlotEvent[person], eventSlot, formats));
}

void SlotsController::ShowSlotNames(const TEvento& event)
{
    Ui::SlotsPanel& s = m_slots->ui;
    s.LabelCurrentDataEvent->setText(event.Nombre);
    s.LabelNameAsociado->setText(GetPersonFullName(event.Id_Persona, event.IdEvento, false));
    const TEvento& first = DMRdx().EventSlots[0]->Event;
    s.LabelInfoContacto->setText(GetPersonFullName(first.Id_Persona, first.IdEvento, false));
}

void SlotsController::ShowSlotMarks(const TEvento& event)
{
    const TDMRdx& chart = DMRdx();
    MarkSlotButtons(m_slots->ui.PanelTipDataEvento);
    MarkSlotButtons(m_slots->ui.PanelTipDataPersona);
    // Years shown to the field's decimals; what rounds to zero is an
    // unsigned zero.
    const double years =
        (EventDateTimeET(event) - EventDateTimeET(chart.EventSlots[0]->Event)) / kTropicalYear;
    const double unit = std::pow(10.0, -m_slots->ui.RXEdadAno->decimals());
    m_slots->ui.RXEdadAno->setValue(std::round(years / unit) == 0 ? 0.0 : years);
}

bool SlotsController::keepsFirstEvent() const { return m_slots->ui.CBFijarEventoen1->isChecked(); }

bool SlotsController::rotatesListedOnly() const { return m_slots->ui.CBOnlyrEventInList->isChecked(); }

void SlotsController::CBTipDataNatalChange()
{
    CalcProgressionsIntoLabel();
    m_areas.charts->FillProgGrid();
}

int SlotsController::currentEventSlot() const
{
    return std::clamp(DM().DataSetUp.EventSlot, 1, kEventSlotCount);
}

TDataEvent& SlotsController::currentSlot() { return *DMRdx().EventSlots.at(currentEventSlot() - 1); }

void SlotsController::OpenDataFileAndSlots()
{
    TDM& contacts = DM();
    TDataSetUp& setUp = contacts.DataSetUp;
    contacts.CurrentIdByKind.fill(-1);
    ResetItemListsForNewFile();

    const QString path = setUp.Data;
    if (QFileInfo(path).isFile()) {
        try {
            OpenContactsDbFile(path);
            contacts.PersonSlotIds.fill(-1);
            contacts.PersonSlotEvent = {0, 1, 2, 3};
            m_areas.events->FillCountryCombo();
            m_areas.events->FillPlaceComboForCountry(-1);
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
        setUp.Data.clear();
    }

    DMRdx().recreateSlotsAndCharts();
    for (const auto& slot : DMRdx().EventSlots)
        slot->Event = freeSlotEvent();
    contacts.EventSlotIds.fill(-1);
    EnableDataControls();
    UpdateEventButtons(currentSlot().Event);
}

void SlotsController::EnableDataControls()
{
    const bool open = DM().ASQDataBase.isOpen();
    m_areas.records->EnableFileCommands(open);
    m_areas.events->EnablePlaceControls(open);
    m_slots->ui.CBTipDataNatal->setEnabled(open);
    m_slots->ui.CBTipDataEvent->setEnabled(open);
}

void SlotsController::UpdateEventButtons(const TEvento& event)
{
    const bool open = DM().ASQDataBase.isOpen();
    Ui::SlotsPanel& s = m_slots->ui;
    s.SBEventAddFM->setEnabled(open);
    s.SBEventFree->setEnabled(open);
    s.SBEventFreeAll->setEnabled(open);
    s.SBEventSaveFM->setEnabled(event.IdEvento >= 0 && event.Modified);
    s.SBEventUndoFM->setEnabled(s.SBEventSaveFM->isEnabled());
    if (m_areas.commands)
        m_areas.commands->updateUndoAction(s.SBEventUndoFM->isEnabled());
}

// ---------------------------------------------------------------------------
// Loading persons and events

void SlotsController::LoadEventIntoSlot(int personId)
{
    TDM& contacts = DM();
    TDataSetUp& setUp = contacts.DataSetUp;
    const int person = std::clamp(setUp.PersonSlot, 1, kPersonSlotCount);
    const int before = contacts.PersonSlotIds[person - 1];
    contacts.PersonSlotIds[person - 1] = personId;
    const int natal = GetItemField(personId, RecordKind::Persons, QStringLiteral("Id_EventoNatal"));
    if (m_slots->ui.CBDataToEvent->isChecked() && setUp.EventSlot >= 1 &&
        setUp.EventSlot <= kPersonSlotCount) {
        FlagScope paused(contacts.ViewsEnabled, false);
        slotRadio(m_slots->ui.PanelTipDataEvento, QStringLiteral("RBE%1"), person)->setChecked(true);
        RBE1Click(person);
        paused.restore();
    }
    if (!SelectEventForSlot(natal >= 0 ? natal : kFreeSlotEvent)) {
        // The slot keeps its changed event, and the person slot its person,
        // marked as it was ("DE" showed the slot taken on the way).
        contacts.PersonSlotIds[person - 1] = before;
        MarkSlotButtons(m_slots->ui.PanelTipDataPersona);
        return;
    }
    contacts.PersonSlotEvent[person - 1] = currentEventSlot() - 1;
    if (contacts.EventSlotIds[currentEventSlot() - 1] == -1)
        MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(149), kMessageWarning);
    // The cusp checks follow the new chart; contacts found for the slot
    // before no longer belong to it.
    if (contacts.FormMainActivated)
        m_areas.filters->ApplyCuspChecks();
    if (m_areas.hosted->contactsPanel())
        m_areas.hosted->contactsPanel()->eventSlotLoaded();
}

bool SlotsController::SelectEventForSlot(int eventId)
{
    if (!offerToSaveSlotEvent(currentEventSlot() - 1))
        return false;
    FlagScope updating(DM().IsUpdating);
    ReplaceSlotEvent(eventId);
    updating.restore();
    return true;
}

bool SlotsController::offerToSaveSlotEvent(int index)
{
    TDM& contacts = DM();
    TDataEvent& slot = *DMRdx().EventSlots.at(index);
    if (!slot.Event.Modified || slot.Event.IdEvento < 0)
        return true;
    FlagScope updating(contacts.IsUpdating);
    return askToSaveSlotEvent(slot, LoadEvento(contacts.EventSlotIds[index]), updating);
}

bool SlotsController::askToSaveSlotEvent(TDataEvent& slot, const TEvento& stored, FlagScope& updating)
{
    if (SameEvento(stored, slot.Event) || m_main.mainDialogs()->compareEvents(stored, slot.Event) != 1)
        return true;
    try {
        SaveEvento(slot.Event);
    } catch (const KestruneError& e) {
        // The slot keeps the changed event rather than losing it.
        updating.restore();
        MainMessageBox(e.text(), kMessageError);
        return false;
    }
    return true;
}

void SlotsController::ReplaceSlotEvent(int eventId)
{
    TDM& contacts = DM();
    const int index = currentEventSlot() - 1;
    TDataEvent& slot = currentSlot();
    if (eventId < 0) {
        contacts.EventSlotIds[index] = -1;
        slot.Event = freeSlotEvent();
        slot.Order = kFreeSlotOrder;
        slot.Name.clear();
    } else {
        contacts.EventSlotIds[index] = eventId;
        slot.Event = LoadEvento(eventId);
        slot.Order = index;
        slot.Name = GetPersonFullName(slot.Event.Id_Persona, slot.Event.IdEvento, false);
    }
    slot.Place = LoadLugarGeo(slot.Event.Id_LugarGeo);
    slot.Event.Modified = false;
    m_areas.events->ShowCurrentEvent();
    // The record list names the slots that hold each record.
    m_areas.records->RepaintList();
}

void SlotsController::LoadListRowIntoSlot()
{
    const RecordKind kind = CurrentKind();
    if (kind != RecordKind::Persons && kind != RecordKind::Events)
        return;
    const TDataItem* item = m_areas.records->currentListItem();
    if (!item)
        return;
    if (kind == RecordKind::Persons)
        LoadEventIntoSlot(item->Id);
    else
        SelectEventForSlot(item->Id);
    m_areas.records->RepaintList();
}

void SlotsController::SGListRegDblClick() { LoadListRowIntoSlot(); }

void SlotsController::FillPersonSlotChoices()
{
    QComboBox* persons = m_slots->ui.CBTipDataNatal;
    persons->clear();
    persons->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    persons->setCurrentIndex(0);
}

void SlotsController::FillEventSlotChoices()
{
    QComboBox* events = m_slots->ui.CBTipDataEvent;
    events->clear();
    for (int i = 1; i <= kEventSlotCount; ++i)
        events->addItem(QString::number(i));
    events->setCurrentIndex(1);
}

double SlotsController::elapsedYears() const { return m_slots->ui.RXEdadAno->value(); }

// ---------------------------------------------------------------------------
// Slot buttons

void SlotsController::SelectEventSlot(int slot)
{
    DM().DataSetUp.EventSlot = std::clamp(slot, 1, kEventSlotCount);
    SelectSlotButton(slotRadio(m_slots->ui.PanelTipDataEvento, QStringLiteral("RBE%1"), currentEventSlot()),
                     m_slots->ui.PanelTipDataEvento);
    m_areas.events->ShowCurrentEvent();
}

void SlotsController::SelectPersonSlot(int slot)
{
    DM().DataSetUp.PersonSlot = std::clamp(slot, 1, kPersonSlotCount);
    SelectSlotButton(personRadio(m_slots->ui.PanelTipDataPersona, DM().DataSetUp.PersonSlot),
                     m_slots->ui.PanelTipDataPersona);
}

void SlotsController::MarkSlotButtons(QWidget* panel)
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

void SlotsController::SelectSlotButton(QAbstractButton* sender, QWidget* panel)
{
    // The sender is checked first: the radio it takes the check from is
    // marked normal again, whatever order the buttons are selected in.
    if (sender)
        sender->setChecked(true);
    MarkSlotButtons(panel);
}

void SlotsController::RBE1Click(int slot)
{
    if (!DM().IsUpdating)
        SelectEventSlot(slot);
}

void SlotsController::RBDataAClick(int slot)
{
    SelectPersonSlot(slot);
    const int person = DM().PersonSlotIds[DM().DataSetUp.PersonSlot - 1];
    if (!m_slots->ui.CBDataToEvent->isChecked() && person != -1)
        LoadEventIntoSlot(person);
}

// ---------------------------------------------------------------------------
// Saving and freeing

bool SlotsController::SaveChangedEvents()
{
    TDM& contacts = DM();
    FlagScope updating(contacts.IsUpdating);
    for (int i = 0; i < kEventSlotCount; ++i) {
        TDataEvent& slot = *DMRdx().EventSlots[i];
        if (slot.Event.IdEvento == -1)
            continue;
        // A save that fails stops the command that frees the slots here:
        // this event stays changed in its slot, the others as they are.
        if (!askToSaveSlotEvent(slot, LoadEvento(slot.Event.IdEvento), updating))
            return false;
    }
    updating.restore();
    return true;
}

bool SlotsController::SaveChangedEventsAtClose()
{
    return saveChangedEventsOfSlots([](const TDataEvent&) { return true; });
}

namespace {

// Whether slot holds an event of the person personId.
bool holdsEventOf(const TDataEvent& slot, int personId) { return slot.Event.Id_Persona == personId; }

} // namespace

bool SlotsController::SaveChangedEventsOfPerson(int personId)
{
    return saveChangedEventsOfSlots(
        [personId](const TDataEvent& slot) { return holdsEventOf(slot, personId); });
}

bool SlotsController::saveChangedEventsOfSlots(const std::function<bool(const TDataEvent&)>& freed)
{
    TDM& contacts = DM();
    if (!contacts.ASQDataBase.isOpen())
        return true;
    std::vector<TDataEvent*> changed;
    std::vector<std::pair<TEvento, TEvento>> versions;
    for (const auto& slot : DMRdx().EventSlots) {
        if (!slot->Event.Modified || slot->Event.IdEvento < 0 || !freed(*slot))
            continue;
        TEvento stored;
        try {
            stored = LoadEvento(slot->Event.IdEvento);
        } catch (const KestruneError&) {
            // Unreadable now: still a change the user is asked about.
            InitEvento(stored, -1);
        }
        if (SameEvento(stored, slot->Event))
            continue;
        changed.push_back(slot.get());
        versions.emplace_back(stored, slot->Event);
    }
    if (changed.empty())
        return true;
    if (m_main.mainDialogs()->compareChangedEvents(versions) != 1)
        return MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(95), kMessageAsk) == 1;
    FlagScope updating(contacts.IsUpdating);
    bool saved = true;
    for (TDataEvent* slot : changed) {
        try {
            SaveEvento(slot->Event);
        } catch (const KestruneError& e) {
            // The event stays changed in its slot, and the program open.
            MainMessageBox(e.text(), kMessageError);
            saved = false;
        }
    }
    updating.restore();
    UpdateEventButtons(currentSlot().Event);
    return saved;
}

void SlotsController::SaveCurrentEvent()
{
    TDataEvent& slot = currentSlot();
    const TEvento stored = LoadEvento(slot.Event.IdEvento);
    if (m_main.mainDialogs()->compareEvents(stored, slot.Event) != 1)
        return;
    try {
        SaveEvento(slot.Event);
    } catch (const KestruneError& e) {
        MainMessageBox(e.text(), kMessageError); // the event stays changed in its slot
    }
    UpdateEventButtons(slot.Event);
}

void SlotsController::SBEventSaveFMClick()
{
    SaveCurrentEvent();
    m_areas.records->applyFilter();
}

void SlotsController::SaveEventAs()
{
    const TDM& contacts = DM();
    const bool anyPerson = std::any_of(contacts.PersonSlotIds.begin(), contacts.PersonSlotIds.end(),
                                       [](int id) { return id != -1; });
    int person = -1;
    if (anyPerson) {
        person = m_main.mainDialogs()->choosePerson(&m_main);
        if (person == -1)
            return;
    }
    TEvento event = currentSlot().Event;
    event.IdEvento = -1;
    event.Nombre.clear();
    event.DescEvento.clear();
    event.Id_Persona = person;
    event.Is_Natal = false;
    const std::optional<QString> name = m_main.mainDialogs()->askText(
        &m_main, GetLangTextContacts(73), GetLangTextContacts(68) + QStringLiteral(":"));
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
    m_areas.records->applyFilter();
    SelectEventForSlot(id);
}

void SlotsController::SBEventAddFMClick() { SaveEventAs(); }

void SlotsController::UndoEventChanges()
{
    TDataEvent& slot = currentSlot();
    // The edit stays marked as one until the stored event is back in the slot.
    FlagScope undone(slot.Event.Modified, false);
    SelectEventForSlot(DM().EventSlotIds[currentEventSlot() - 1] >= 0
                           ? DM().EventSlotIds[currentEventSlot() - 1]
                           : kFreeSlotEvent);
    undone.keep();
    UpdateEventButtons(currentSlot().Event);
}

void SlotsController::ActionEventUndoExecute() { UndoEventChanges(); }

bool SlotsController::EventNotInSlots(int eventId, bool warn)
{
    const auto& ids = DM().EventSlotIds;
    const bool held = std::find(ids.begin(), ids.end(), eventId) != ids.end();
    if (held && warn)
        MainMessageBox(QStringLiteral("\r") + GetLangText(66), kMessageWarning);
    return !held;
}

namespace {

// Slot index freed after its record was deleted: a new event of no person.
void resetSlot(int index)
{
    TDataEvent& slot = *DMRdx().EventSlots[index];
    slot.Event = freeSlotEvent();
    slot.Name.clear();
    slot.Order = kFreeSlotOrder;
    DM().EventSlotIds[index] = -1;
}

} // namespace

void SlotsController::ResetAllEventSlots()
{
    for (int i = 0; i < kEventSlotCount; ++i)
        resetSlot(i);
    // A person slot keeps no deleted person: its radio would load nothing
    // and free the current event slot.
    for (int& person : DM().PersonSlotIds) {
        if (person != -1 && LoadPersona(person).IdPersona == -1)
            person = -1;
    }
    // The charts, the panels and the slot buttons no longer show the
    // deleted persons.
    m_areas.events->ShowCurrentEvent();
}

void SlotsController::ResetEventSlotsOfRecord(int personId)
{
    for (int i = 0; i < kEventSlotCount; ++i) {
        if (holdsEventOf(*DMRdx().EventSlots[i], personId))
            resetSlot(i);
    }
    for (int& person : DM().PersonSlotIds) {
        if (person == personId)
            person = -1;
    }
    m_areas.events->ShowCurrentEvent();
}

void SlotsController::SBEventFreeClick()
{
    if (!SelectEventForSlot(kFreeSlotEvent))
        return;
    const int slot = currentEventSlot();
    if (slot <= kPersonSlotCount) {
        DM().PersonSlotIds[slot - 1] = -1;
        // Its radio is marked empty too (the slots were marked before).
        MarkSlotButtons(m_slots->ui.PanelTipDataPersona);
    }
    m_areas.records->UpdateItemActions();
    m_areas.records->applyFilter();
}

void SlotsController::SBEventFreeAllClick()
{
    if (!SaveChangedEvents())
        return;
    TDM& contacts = DM();
    for (int i = 0; i < kEventSlotCount; ++i) {
        TDataEvent& slot = *DMRdx().EventSlots[i];
        slot.Event = freeSlotEvent();
        slot.Name.clear();
        slot.Order = kFreeSlotOrder;
        contacts.EventSlotIds[i] = -1;
    }
    contacts.PersonSlotIds.fill(-1);
    SBEventFreeClick();
}

void SlotsController::SBCleanDataPersonClick()
{
    TDM& contacts = DM();
    contacts.PersonSlotIds.fill(-1);
    for (int slot = kPersonSlotCount; slot >= 1; --slot)
        SelectPersonSlot(slot);
    m_areas.records->UpdateItemActions();
    m_areas.records->applyFilter();
}

// ---------------------------------------------------------------------------
// File commands

namespace {

QString captionFor(const QString& path) { return MainWindowCaption(path); }

// Whether path opens as a contacts database; when it does not, the user is
// told why (contacts text 196 and the reason).
bool contactsFileOpens(const QString& path)
{
    try {
        SqliteDb probe;
        OpenContactsDb(probe, path);
        return true;
    } catch (const KestruneError& e) {
        MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(196) + QStringLiteral("\n\n") + e.text(),
                       kMessageWarning);
        return false;
    }
}

bool sameFile(const QString& a, const QString& b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

} // namespace

void SlotsController::SBFileOpenClick()
{
    const std::optional<QString> chosen = ExecuteOpenContactsDialog(&m_main);
    if (!chosen)
        return;
    try {
        // A file that cannot be opened is refused before anything of the
        // file in use is given up: it stays open, in the caption and in
        // the settings, with its slots.
        if (!contactsFileOpens(*chosen))
            return;
        TDM& contacts = DM();
        const bool another = !sameFile(contacts.DataSetUp.Data, *chosen);
        contacts.DataSetUp.InfoPopup = false;
        if (!SaveChangedEvents())
            return;
        SBCleanDataPersonClick();
        contacts.DataSetUp.Data = *chosen;
        OpenDataFileAndSlots();
        TFormFilterData* filter = m_areas.records->filterWindow();
        // The filter's checked records were the other file's.
        if (filter && another)
            filter->forgetFileEntries();
        m_areas.records->UpdateItemActions();
        m_main.setWindowTitle(captionFor(contacts.DataSetUp.Data));
        if (filter)
            filter->RefreshChoiceLists();
        m_slots->ui.RBE1->setChecked(true);
        SelectEventSlot(1);
    } catch (const KestruneError& e) {
        MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(196) + QStringLiteral("\n\n") + e.text(),
                       kMessageWarning);
    }
}

void SlotsController::SBFileNewClick() { switchToCreatedFile(kNewContactsFile); }

void SlotsController::SBFileSaveAsClick() { switchToCreatedFile(kSaveContactsFileAs); }

void SlotsController::switchToCreatedFile(int mode)
{
    // The slots are made anew for the other file: the changed events are
    // saved or given up first, and the command is dropped when the user
    // keeps them (or a save fails). A copy then holds what was saved.
    TDM& contacts = DM();
    const QString inUse = contacts.DataSetUp.Data;
    if (!SaveChangedEventsAtClose())
        return;
    if (!CreateOrCopyContactsDb(mode, &m_main))
        return;
    // A file made that cannot be opened (the user is told why) leaves the
    // file in use open again, in the caption and in the settings, with its
    // slots; only when that file cannot be opened either do the slots go.
    if (!contactsFileOpens(contacts.DataSetUp.Data)) {
        contacts.DataSetUp.Data = inUse;
        try {
            OpenContactsDb(contacts.ASQDataBase, inUse);
            return;
        } catch (const KestruneError&) {
            // Told below, as a file in use gone missing is.
        }
    }
    OpenDataFileAndSlots();
    TFormFilterData* filter = m_areas.records->filterWindow();
    // A new file has none of the records the filter had checked; a copy
    // has them all, under the same keys.
    if (filter && mode == kNewContactsFile)
        filter->forgetFileEntries();
    m_areas.records->UpdateItemActions();
    m_main.setWindowTitle(captionFor(contacts.DataSetUp.Data));
    if (filter)
        filter->RefreshChoiceLists();
    // The slots are new and empty: the panels, their buttons and the charts
    // show them from the first event slot, as after opening a file.
    m_slots->ui.RBE1->setChecked(true);
    SelectEventSlot(1);
}

void SlotsController::SBFileCompactClick()
{
    if (!DM().ASQDataBase.isOpen())
        return;
    // The changed events of the slots are saved or given up before the file
    // is rewritten and the slots are made anew; kept, the command is dropped.
    if (!SaveChangedEventsAtClose())
        return;
    // The file is opened again and shown before the user is told it was
    // compacted.
    CompactContactsDbFile(&m_main, [this] {
        // The same records under the same keys: the record list keeps the
        // records marked and the one chosen of each kind.
        TDM& contacts = DM();
        const CheckMarkSet marks = contacts.CheckMarks;
        const auto chosen = contacts.CurrentIdByKind;
        OpenDataFileAndSlots();
        if (contacts.ASQDataBase.isOpen()) {
            contacts.CheckMarks = marks;
            contacts.CurrentIdByKind = chosen;
        }
        // The record lists were emptied with the slots: the list is built
        // again from the file, its count with it.
        m_areas.records->UpdateItemActions();
        if (DM().ASQDataBase.isOpen())
            m_areas.events->SBDateNowFMClick(0);
        else
            m_areas.events->ShowCurrentEvent();
    });
}

// ---------------------------------------------------------------------------
// Slot actions

void SlotsController::ActionControlDataSelectPersonaExecute()
{
    if (DM().DataSetUp.Kind != 0)
        return;
    const int next = DM().DataSetUp.PersonSlot % kPersonSlotCount + 1;
    personRadio(m_slots->ui.PanelTipDataPersona, next)->setChecked(true);
    RBDataAClick(next);
}

void SlotsController::ActionSelectPersonInCurrentEventExecute()
{
    if (m_slots->ui.CBDataToEvent->isChecked())
        return;
    const TDM& contacts = DM();
    int slot = contacts.DataSetUp.PersonSlot;
    for (int tries = 0; tries < kPersonSlotCount; ++tries) {
        slot = slot % kPersonSlotCount + 1;
        if (contacts.PersonSlotIds[slot - 1] != -1) {
            personRadio(m_slots->ui.PanelTipDataPersona, slot)->setChecked(true);
            RBDataAClick(slot);
            return;
        }
    }
}

void SlotsController::ActionControlDataSelectEventNextExecute()
{
    const int next = currentEventSlot() % kEventSlotCount + 1;
    slotRadio(m_slots->ui.PanelTipDataEvento, QStringLiteral("RBE%1"), next)->setChecked(true);
    RBE1Click(next);
}

void SlotsController::ActionControlDataSelectEventPrevExecute()
{
    const int prev = currentEventSlot() == 1 ? kEventSlotCount : currentEventSlot() - 1;
    slotRadio(m_slots->ui.PanelTipDataEvento, QStringLiteral("RBE%1"), prev)->setChecked(true);
    RBE1Click(prev);
}

void SlotsController::ActionSelectCBDataToEventExecute()
{
    m_slots->ui.CBDataToEvent->setChecked(!m_slots->ui.CBDataToEvent->isChecked());
}

void SlotsController::connectSlotControls()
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
    connectCommand(s.SBCleanDataPerson, &QAbstractButton::clicked, this,
                   &SlotsController::SBCleanDataPersonClick);
    connectCommand(s.SBEventFree, &QAbstractButton::clicked, this, &SlotsController::SBEventFreeClick);
    connectCommand(s.SBEventFreeAll, &QAbstractButton::clicked, this, &SlotsController::SBEventFreeAllClick);
    connectCommand(s.SBEventAddFM, &QAbstractButton::clicked, this, &SlotsController::SBEventAddFMClick);
    connectCommand(s.SBEventSaveFM, &QAbstractButton::clicked, this, &SlotsController::SBEventSaveFMClick);
    connectCommand(s.SBEventUndoFM, &QAbstractButton::clicked, this,
                   &SlotsController::ActionEventUndoExecute);
    connectCommand(s.SBRotateEvent, &QAbstractButton::clicked, m_areas.events,
                   &EventController::ActionRotateEventExecute);
    connectCommand(s.CBTipDataNatal, &QComboBox::activated, this, &SlotsController::CBTipDataNatalChange);
    connectCommand(s.CBTipDataEvent, &QComboBox::activated, this, &SlotsController::CBTipDataNatalChange);
    // The elapsed years are the chart tools': an arrow, or a number typed and Enter.
    ChartToolsController* charts = m_areas.charts;
    connectCommand(s.RXEdadAno, &QDoubleSpinBox::valueChanged, charts, [charts] {
        if (!DM().IsUpdating)
            charts->ApplyElapsedYears();
    });
    // The radios show the current slots from the start.
    SelectSlotButton(
        personRadio(s.PanelTipDataPersona, std::clamp(DM().DataSetUp.PersonSlot, 1, kPersonSlotCount)),
        s.PanelTipDataPersona);
    SelectSlotButton(slotRadio(s.PanelTipDataEvento, QStringLiteral("RBE%1"), currentEventSlot()),
                     s.PanelTipDataEvento);
}
