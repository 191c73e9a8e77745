/*
 * Edits a person with home and work addresses, notes, groups and events. Names, notes and
 * addresses collect in the dialog until accept passes them to StorePersonEdit as one PersonEdit,
 * while the event actions that store something write at once, so Cancel does not take them back.
 * m_events, the rows of LBEventos and m_selectedIndex run in parallel, and PanelEvent holds the
 * working copy of the shown event. Before a list click, a filter change or OK moves on,
 * offerToSaveShownEvent settles unsaved event changes. m_loading silences handlers while code
 * fills fields; m_dirty covers person and addresses, not the event.
 */
#include "contacts/forms/RLV_ItemPersona.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_PersonEvents.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/CellClick.h"
#include "contacts/forms/KSTR_Aviso.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "contacts/forms/RLV_ItemGrupos.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/KestruneError.h"

#include <QInputDialog>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kNotesLength = 8000;

// An address that was never stored and holds nothing.
bool isBlankNewAddress(const TLugarHW& a)
{
    return a.IdLugarHW < 0 && a.Id_Persona < 0 && a.Id_LugarGeo < 0 && a.ValidMail < 1 && a.Dir.isEmpty() &&
           a.Tel.isEmpty() && a.Cel.isEmpty() && a.Fax.isEmpty() && a.Web.isEmpty() && a.Mail.isEmpty();
}

QString withColon(int n) { return GetLangTextContacts(n) + QLatin1Char(':'); }

} // namespace

TFormItemPersona::TFormItemPersona(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    const FlagScope loading(m_loading);
    PanelEvent->setCountsDescription(true);
    ApplyFormColour(this);
    SBOk->setText(OkCaption());
    SBCancel->setText(CancelCaption());
    SBGruposPersona->setText(GetLangTextContacts(105) + QStringLiteral("..."));
    PCDetails->setTabText(0, QStringLiteral("  ") + GetLangTextContacts(60));
    PCDetails->setTabText(1, QStringLiteral("  ") + GetLangTextContacts(61));
    DrawPageTabs(PCDetails->tabBar());
    LabelNombre->setText(withColon(62));
    LabelApellido->setText(withColon(63));
    RGSexo->setTitle(withColon(37));
    RBSexo0->setText(GetLangTextContacts(33));
    RBSexo1->setText(GetLangTextContacts(35));
    RGIsMain->setTitle(GetLangTextContacts(222) + QLatin1Char(':'));
    RBIsMain0->setText(GetLangTextContacts(225));
    RBIsMain1->setText(GetLangTextContacts(224));
    RGDirectorio->setTitle(GetLangTextContacts(107));
    RBHome->setText(GetLangTextContacts(108));
    RBWork->setText(GetLangTextContacts(110));
    LabelLugarHW->setText(withColon(26));
    LabelMail->setText(withColon(114));
    LabelWeb->setText(withColon(115));
    LabelCel->setText(withColon(112));
    LabelDir->setText(withColon(117));
    LabelTel->setText(withColon(113));
    LabelFax->setText(withColon(116));
    RGValidMail->setTitle(GetLangTextContacts(114));
    // The position in both lists is the ValidMail value: button 1 carries text 126 and is the one
    // showAddress checks for ValidMail 1.
    const int validity[4] = {129, 126, 127, 128};
    const QList<QRadioButton*> mailButtons{RBValidMail0, RBValidMail1, RBValidMail2, RBValidMail3};
    for (int i = 0; i < 4; ++i)
        mailButtons[i]->setText(GetLangTextContacts(validity[i]));
    LabelObserv->setText(withColon(45));
    const std::pair<QToolButton*, int> actions[] = {{SBEventAdd, 20},  {SBEventSave, 83}, {SBEventNatal, 17},
                                                    {SBEventUndo, 84}, {SBEventDel, 22},  {SBEventFree, 98}};
    for (const auto& [button, text] : actions) {
        button->setText(GetLangTextContacts(text));
        if (DM().DataSetUp.Hint)
            button->setToolTip(GetLangTextContacts(text));
    }
    // Both buttons share SBAscClick, which reads the pressed button's Tag as the new DateSort.
    SBAsc->setProperty("Tag", 0);
    SBDesc->setProperty("Tag", 1);
    SBAsc->setChecked(DM().DataSetUp.DateSort == 0);
    SBDesc->setChecked(DM().DataSetUp.DateSort != 0);
    DrawListBoxItems(LBEventos, palette().color(QPalette::WindowText));
    SetButtonGlyph(SBAsc, 8);
    SetButtonGlyph(SBDesc, 9);
    SetButtonGlyph(SBGruposPersona, 21, true);
    SetButtonGlyph(SBEventFree, 53);
    EditFilterEvento->setPlaceholderText(GetLangTextContacts(46));
    // List entries are a date, a tab and the event's name. The sample text measures a long date in
    // the dialog's font, so that the names can start in one column.
    LBEventos->setProperty("TabWidth",
                           fontMetrics().horizontalAdvance(QStringLiteral("MMM-00-0000, miércoles  ")));
    DrawComboItems(CBPaisHW, Qt::darkBlue);
    DrawComboItems(CBLugarGeoHW, Qt::darkBlue);

    connectCommand(SBOk, &QPushButton::clicked, this, &TFormItemPersona::accept);
    connectCommand(SBCancel, &QPushButton::clicked, this, &TFormItemPersona::reject);
    connectCommand(SBEventAdd, &QToolButton::clicked, this, &TFormItemPersona::SBEventAddClick);
    connectCommand(SBEventSave, &QToolButton::clicked, this, &TFormItemPersona::SBEventSaveClick);
    connectCommand(SBEventUndo, &QToolButton::clicked, this, &TFormItemPersona::SBEventUndoClick);
    connectCommand(SBEventDel, &QToolButton::clicked, this, &TFormItemPersona::SBEventDelClick);
    connectCommand(SBEventNatal, &QToolButton::clicked, this, &TFormItemPersona::SBEventNatalClick);
    connectCommand(SBEventFree, &QToolButton::clicked, this, &TFormItemPersona::SBEventFreeClick);
    connectCommand(SBAsc, &QToolButton::clicked, this, &TFormItemPersona::SBAscClick);
    connectCommand(SBDesc, &QToolButton::clicked, this, &TFormItemPersona::SBAscClick);
    connectCommand(SBGruposPersona, &QToolButton::clicked, this, &TFormItemPersona::SBGruposPersonaClick);
    connectCommand(PanelEvent, &EventEditPanel::groupsClicked, this, &TFormItemPersona::SBGruposEventoClick);
    connectCommand(PanelEvent, &EventEditPanel::eventEdited, this, &TFormItemPersona::updateActions);
    // Taking the main window's event counts as an edit only of a listed event.
    connectCommand(PanelEvent->SBEventFromMain, &QToolButton::clicked, this, [this] {
        PanelEvent->setModified(m_selectedIndex >= 0);
        updateActions();
    });
    // A place added, edited or imported in the event part: the address's
    // lists show it at once.
    connectCommand(PanelEvent, &EventEditPanel::placesChanged, this, [this] {
        // Without the flag, the refilled country combo would call refillAddressPlaces through its
        // index change, as if the user had picked a country.
        const FlagScope loading(m_loading);
        FillComboFromTable(DM().ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(),
                           CBPaisHW, true);
        fillAddressPlaces();
    });
    ConnectCellClick(LBEventos, this, [this](const QModelIndex&) { LBEventosClick(); });
    connectCommand(EditFilterEvento, &QLineEdit::textEdited, this, &TFormItemPersona::filterEdited);

    // toggled also fires when code checks a button, hence the test of m_loading; textEdited comes
    // from the user alone.
    const auto edited = [this] {
        if (!m_loading)
            m_dirty = true;
    };
    connectCommand(DBNombre, &QLineEdit::textEdited, this, edited);
    connectCommand(DBApellido, &QLineEdit::textEdited, this, edited);
    for (QRadioButton* button : {RBSexo0, RBSexo1, RBIsMain0, RBIsMain1})
        connectCommand(button, &QRadioButton::toggled, this, edited);
    LimitMemoLength(MemoPersonaObserv, kNotesLength);
    connectCommand(MemoPersonaObserv, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        const QString text = MemoPersonaObserv->toPlainText();
        LabelObserv->setText(QStringLiteral("Observación: %1").arg(text.size()));
        m_dirty = true;
    });

    // Reacts to the button coming on, so a switch shows the address once. Nothing has to be saved
    // from the fields first, because addressEdited has already put each edit into m_home or
    // m_work.
    connectCommand(RBHome, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked && !m_loading)
            showAddress();
    });
    connectCommand(RBWork, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked && !m_loading)
            showAddress();
    });
    connectCommand(CBPaisHW, &QComboBox::currentIndexChanged, this, &TFormItemPersona::refillAddressPlaces);
    connectCommand(EditSearchHW, &QLineEdit::textEdited, this, &TFormItemPersona::refillAddressPlaces);
    connectCommand(CBLugarGeoHW, &QComboBox::currentIndexChanged, this, &TFormItemPersona::addressEdited);
    for (QRadioButton* button : mailButtons) {
        connectCommand(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                addressEdited();
        });
    }
    for (QLineEdit* edit : {EditDir, EditTel, EditCel, EditFax, EditWeb, EditMail})
        connectCommand(edit, &QLineEdit::textEdited, this, &TFormItemPersona::addressEdited);
}

// ---------------------------------------------------------------------------
// Setting up

void TFormItemPersona::SetupPerson(int id, int mode)
{
    {
        // Covers the whole load, so that checking buttons and filling combos reaches neither the
        // address nor m_dirty.
        const FlagScope loading(m_loading);
        SqliteDb& db = DM().ASQDataBase;
        PanelEvent->fillPlaceLists();
        FillComboFromTable(db, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(), CBPaisHW, true);
        FillComboFromTable(db, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                           PanelEvent->EditSearchLugar->text(), CBLugarGeoHW, true);
        // Emptied first, so that a new person does not inherit addresses from an earlier setup.
        // The two flags say that the user edited an address, not that one is stored: loading
        // leaves them false and addressEdited sets them.
        m_home = TLugarHW();
        m_work = TLugarHW();
        m_homePresent = false;
        m_workPresent = false;
        m_mode = mode;
        m_savedId = -1;
        if (mode == kEditNew) {
            setWindowTitle(QStringLiteral("%1: %2").arg(GetLangTextContacts(65), GetLangTextContacts(67)));
            m_person = PersonaRow();
            // Without an id there is nothing that events or group links could refer to, so the
            // detail pages are hidden and the groups button is off.
            m_personId = -1;
            m_natalEventId = -1;
            PCDetails->hide();
            RBIsMain0->setChecked(true);
            SBGruposPersona->setEnabled(false);
        } else {
            setWindowTitle(QStringLiteral("%1: %2").arg(GetLangTextContacts(66), GetLangTextContacts(67)));
            m_person = LoadPersona(id);
            m_personId = m_person.IdPersona;
            // Held apart from the row because the event actions change it while the dialog is
            // open; CurrentEdit puts it back into the person.
            m_natalEventId = m_person.Id_EventoNatal;
            PCDetails->show();
            RBSexo0->setChecked(m_person.Sexo == 0);
            RBSexo1->setChecked(m_person.Sexo == 1);
            RBIsMain0->setChecked(m_person.IsMain != 1);
            RBIsMain1->setChecked(m_person.IsMain == 1);
            MemoPersonaObserv->setPlainText(
                DecodeMemoText(m_person.Observacion).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            MemoPersonaObserv->moveCursor(QTextCursor::Start);
            REGruposPersona->setText(GetGroupNamesOfItem(m_personId, RecordKind::PersonGroups));
            SBGruposPersona->setEnabled(true);
            m_work = LoadLugarHW(m_person.Id_LugarHW_Work);
            m_home = LoadLugarHW(m_person.Id_LugarHW_Home);
        }
        DBNombre->setText(m_person.Nombre);
        DBApellido->setText(m_person.Apellido);
        // Reads m_home or m_work, so it comes after both are loaded.
        showAddress();
        LoadPersonEvents(false);
        // The panel starts on an empty event of this person with no entry chosen, even when the
        // list has some. m_selectedIndex is reset because LoadPersonEvents may have set it to an
        // entry it kept.
        TEvento event;
        InitEvento(event, m_personId);
        chooseEventRow(-1);
        m_selectedIndex = -1;
        PanelEvent->showEventRecord(event);
        updateEventGroupsText();
        updateActions();
    }
    m_dirty = false;
    adjustSize();
    DBNombre->setFocus();
}

// ---------------------------------------------------------------------------
// The event list

void TFormItemPersona::chooseEventRow(int row)
{
    // Chosen through the view, the row (or none) counts as set: the focus
    // coming back to the list then leaves it as it is, where the view would
    // choose the first entry of a list with none chosen.
    LBEventos->setCurrentIndex(row >= 0 && row < LBEventos->count() ? LBEventos->model()->index(row, 0)
                                                                    : QModelIndex());
}

// Returns nullptr for -1 and for rows past the end, so callers can pass the current row unchecked.
// The pointer leads into m_events and dies when fillEventList replaces that list; whoever needs
// the event after a reload copies it or its id first.
const TEvento* TFormItemPersona::listedEvent(int row) const
{
    return row >= 0 && row < int(m_events.size()) ? &m_events[size_t(row)].Event : nullptr;
}

// Reload for the actions: the chosen event stays listed even when the filter would leave it out.
// filterEdited calls fillEventList directly to have the filter apply to that event as well.
void TFormItemPersona::LoadPersonEvents(bool withNotice, int chooseId)
{
    fillEventList(withNotice, chooseId, true);
}

// Rebuilds m_events, the rows and the selection from the database. The chosen event is found again
// by its id, since sorting or filtering may move it: an event at row 0 that comes back at row 3
// makes m_selectedIndex 3, and one no longer listed makes it -1. PanelEvent is not touched, so a
// caller that wants the chosen event shown calls showSelectedEvent afterwards.
void TFormItemPersona::fillEventList(bool withNotice, int chooseId, bool chosenAlwaysListed)
{
    const TEvento* current = listedEvent(LBEventos->currentRow());
    // The id is taken now, as current points into the list that is replaced below.
    const int keepId = chooseId >= 0 ? chooseId : current ? current->IdEvento : -1;
    const FlagScope loading(m_loading);
    const WaitCursor wait(withNotice);
    // The busy notice stays up while the rows load, whatever happens.
    std::unique_ptr<TFormAvisoAction, void (*)(TFormAvisoAction*)> notice(
        nullptr, [](TFormAvisoAction* n) { n->close(); });
    if (withNotice) {
        notice.reset(new TFormAvisoAction(QStringLiteral("Un momento actualizando lista de Eventos"), this));
        notice->showNow();
    }
    // Remembers the text this list was built with, for filterEdited to put back when an edit is
    // kept.
    m_listedFilter = EditFilterEvento->text();
    m_events = m_personId >= 0 ? PersonEventList(m_personId, m_listedFilter, chosenAlwaysListed ? keepId : -1)
                               : std::vector<TEventObject>();
    // Counts the person's events without regard to the filter, for the number in brackets.
    m_totalEvents = m_personId >= 0 ? CountReferences(m_personId, QStringLiteral("Id_Persona"),
                                                      QStringLiteral("IdEvento"), QStringLiteral("Eventos"))
                                    : 0;
    LBEventos->clear();
    for (const TEventObject& object : m_events) {
        const TEvento& event = object.Event;
        auto* item = new QListWidgetItem(
            QStringLiteral("%1%2: %3")
                .arg(FormatEventDateTime(event, 2, false), QStringLiteral("\t"), event.Nombre),
            LBEventos);
        // Compares with m_natalEventId, so an action that changes the natal event sets that member
        // before it reloads the list.
        if (event.IdEvento == m_natalEventId)
            item->setForeground(Qt::red);
        SetItemEventObject(item, object);
    }
    SBAsc->setEnabled(!m_events.empty());
    SBDesc->setEnabled(!m_events.empty());
    const int row = keepId >= 0 ? IndexOfListBoxItemId(keepId, LBEventos) : -1;
    chooseEventRow(row);
    m_selectedIndex = row;
    updateCountLabel();
}

void TFormItemPersona::updateCountLabel()
{
    // With the second of 5 listed events chosen and 12 in all this reads "2 : 5 [12]"; with none
    // chosen, "0 : 5 [12]".
    LabelCountEventos->setText(
        QStringLiteral("%1 : %2 [%3]").arg(m_selectedIndex + 1).arg(m_events.size()).arg(m_totalEvents));
}

void TFormItemPersona::updateEventGroupsText()
{
    PanelEvent->setGroupsText(
        GetGroupNamesOfItem(PanelEvent->eventRecord().IdEvento, RecordKind::EventGroups));
}

// Derives the buttons from m_selectedIndex and the panel's Modified mark, so it has to run after
// either changes. Save and undo need a listed event to compare with or return to; an event typed
// with no entry chosen is stored through SBEventAddClick instead.
void TFormItemPersona::updateActions()
{
    const bool selected = m_selectedIndex >= 0;
    const bool edited = selected && PanelEvent->eventRecord().Modified;
    SBEventSave->setEnabled(edited);
    SBEventUndo->setEnabled(edited);
    SBEventDel->setEnabled(selected);
    SBEventNatal->setEnabled(selected);
    PanelEvent->SBGruposEvento->setEnabled(selected && PanelEvent->eventRecord().IdEvento >= 0);
}

// True for an event typed while no entry was chosen, and for a changed one that SBEventFreeClick
// cut loose from its row.
bool TFormItemPersona::typedNewEvent() const
{
    const TEvento& shown = PanelEvent->eventRecord();
    return shown.IdEvento < 0 && shown.Modified;
}

// Settles the shown event before the caller replaces it or closes. A typed new event can be given
// up or kept, but not saved here. For a changed stored event the comparison dialog decides: any
// answer but 1 lets the caller go on without the changes. After Saved, m_events still holds the
// old version until the list is reloaded.
TFormItemPersona::OfferResult TFormItemPersona::offerToSaveShownEvent()
{
    if (typedNewEvent())
        return ConfirmDiscardChanges() ? OfferResult::NothingSaved : OfferResult::KeepShown;
    const TEvento& shown = PanelEvent->eventRecord();
    const TEvento* stored = listedEvent(m_selectedIndex);
    // Modified alone does not bring up the question: when the fields match the listed copy again,
    // there is nothing to save.
    if (shown.IdEvento < 0 || !shown.Modified || !stored || SameEvento(*stored, shown))
        return OfferResult::NothingSaved;
    if (ShowEventComparison(*stored, shown) != 1)
        return OfferResult::NothingSaved;
    // SaveEvento gets a copy, so a failed write leaves the panel's record as typed.
    TEvento toSave = shown;
    try {
        SaveEvento(toSave);
    } catch (const KestruneError& e) {
        // Shown here; the caller keeps the edit on screen.
        ShowFailure(e);
        return OfferResult::KeepShown;
    }
    return OfferResult::Saved;
}

void TFormItemPersona::showSelectedEvent()
{
    const int row = LBEventos->currentRow();
    const TEvento* listed = listedEvent(row);
    TEvento event;
    if (listed) {
        // Read afresh by id instead of taken from m_events. A throw here comes before the panel
        // and m_selectedIndex change, so both still agree on the earlier event.
        event = LoadEvento(listed->IdEvento);
    } else {
        InitEvento(event, m_personId);
    }
    PanelEvent->resetPlaceSearch();
    PanelEvent->showEventRecord(event);
    // Set before the calls below, since the count label and the buttons are worked out from it.
    m_selectedIndex = row;
    updateEventGroupsText();
    updateCountLabel();
    updateActions();
}

void TFormItemPersona::LBEventosClick()
{
    if (m_loading)
        return;
    // The view's current row is already the clicked one, while m_selectedIndex still names the
    // event in the panel. The offer relies on that difference to compare the edit with its own
    // entry.
    const OfferResult offered = offerToSaveShownEvent();
    if (offered == OfferResult::KeepShown) {
        // The edit stays shown, and its entry (or none) selected.
        const FlagScope loading(m_loading);
        chooseEventRow(m_selectedIndex);
        return;
    }
    // The reload keeps the clicked entry by its id, so showSelectedEvent opens that one even if
    // the saved change moved it to another row.
    if (offered == OfferResult::Saved)
        LoadPersonEvents(true);
    showSelectedEvent();
}

void TFormItemPersona::filterEdited()
{
    // An edit kept (not given up, or its save failed) keeps the list as it is,
    // and the filter with it: what was typed there goes, so that the next
    // redraw of the list does not narrow it after all.
    if (offerToSaveShownEvent() == OfferResult::KeepShown) {
        // Moves the cursor back by what the edit added: "ab" turned into "abc" with the cursor at
        // 3 gives 3 - (3 - 2) = 2. A deletion works the other way: "a" with the cursor at 1 gives
        // 1 - (1 - 2) = 2.
        const int cursor =
            EditFilterEvento->cursorPosition() - int(EditFilterEvento->text().size() - m_listedFilter.size());
        // setText does not emit textEdited, so the handler does not run again.
        EditFilterEvento->setText(m_listedFilter);
        EditFilterEvento->setCursorPosition(std::max(0, cursor));
        return;
    }
    // The last argument lets the chosen event drop out when it does not match the filter. No row
    // is chosen then, and showSelectedEvent puts an empty event in the panel.
    fillEventList(true, -1, false);
    showSelectedEvent();
}

// ---------------------------------------------------------------------------
// Event actions

void TFormItemPersona::SBEventAddClick()
{
    // The name field is empty while the new event's name is asked for; an
    // add that adds nothing (cancelled, or its write refused) shows the name
    // of the event shown again, which the event still holds.
    QLineEdit* nameEdit = PanelEvent->NameEvent;
    bool added = false;
    // Runs on each way out, also when SaveEvento throws.
    const auto nameBack = qScopeGuard([&] {
        if (!added)
            nameEdit->setText(PanelEvent->eventRecord().Nombre);
    });
    nameEdit->clear();
    QString name;
    // Asks again after a blank name, until one is given or the input is cancelled.
    for (;;) {
        bool ok = false;
        name = QInputDialog::getText(this, GetLangTextContacts(73), withColon(68), QLineEdit::Normal,
                                     QString(), &ok);
        if (!ok)
            return;
        if (!name.trimmed().isEmpty())
            break;
    }
    // Starts from the event in the panel, so what is shown there carries over into the new one;
    // id, person, name and natal flag are replaced. Adding while a stored event is shown thus
    // makes a second event and leaves the stored one unchanged.
    TEvento event = PanelEvent->eventRecord();
    event.IdEvento = -1;
    event.Id_Persona = m_personId;
    event.Nombre = name.trimmed();
    event.Is_Natal = false;
    const int id = SaveEvento(event);
    added = true;
    // The panel's contents are now stored in the new event, so they no longer count as unsaved,
    // even if the reload below fails.
    PanelEvent->setModified(false);
    // The new event is listed, chosen and shown whatever the filter holds.
    LoadPersonEvents(true, id);
    showSelectedEvent();
    // Offered while the person has no natal event, so an existing one is not replaced from here.
    if (m_natalEventId < 0 &&
        ShowMessageBox(QStringLiteral("\r") + GetLangTextContacts(103), kMessageAsk) == 1) {
        SetPersonNatalEvent(m_personId, id);
        // Both copies follow the database. CurrentEdit writes m_natalEventId into the person row,
        // so a stale value would undo the new link on OK.
        m_natalEventId = id;
        m_person.Id_EventoNatal = id;
        LoadPersonEvents(false);
        showSelectedEvent();
    }
}

void TFormItemPersona::SBEventSaveClick()
{
    const TEvento* stored = listedEvent(m_selectedIndex);
    if (!stored)
        return;
    if (ShowEventComparison(*stored, PanelEvent->eventRecord()) != 1)
        return;
    TEvento event = PanelEvent->eventRecord();
    // A throw leaves list and panel as they are, with the edit still shown. After a success the
    // reload renews the listed copy that later comparisons and undo use.
    SaveEvento(event);
    LoadPersonEvents(true);
    showSelectedEvent();
}

// Goes back to the copy in m_events without asking the database; the list and the selection stay.
void TFormItemPersona::SBEventUndoClick()
{
    const TEvento* stored = listedEvent(m_selectedIndex);
    if (!stored)
        return;
    PanelEvent->showEventRecord(*stored);
    updateActions();
}

void TFormItemPersona::SBEventDelClick()
{
    const TEvento* stored = listedEvent(m_selectedIndex);
    if (!stored)
        return;
    // A copy, because stored points into m_events, which the reload below replaces, and the event
    // is still needed after the confirmation.
    const TEvento event = *stored;
    // An event the main window holds in an event slot stays, as the record
    // list's delete keeps it: the slot would hold a deleted row, and saving
    // the slot would write it back.
    const auto& held = DM().EventSlotIds;
    if (std::find(held.begin(), held.end(), event.IdEvento) != held.end()) {
        ShowMessageBox(QStringLiteral("\r") + GetLangText(66), kMessageWarning);
        return;
    }
    // The event's summary doubles as the confirmation: any answer but 1 leaves it in place.
    if (ShowEventInfoDialog(event) != 1)
        return;
    DeleteItemById(event.IdEvento, RecordKind::Events);
    if (event.IdEvento == m_natalEventId) {
        // The delete cleared the person row's link as well.
        m_natalEventId = -1;
        m_person.Id_EventoNatal = -1;
    }
    {
        // With no row chosen, fillEventList has no event to keep; otherwise it would ask for the
        // deleted id again. showSelectedEvent then shows an empty event.
        const FlagScope loading(m_loading);
        chooseEventRow(-1);
    }
    LoadPersonEvents(true);
    showSelectedEvent();
}

void TFormItemPersona::SBEventNatalClick()
{
    const TEvento* stored = listedEvent(m_selectedIndex);
    if (!stored)
        return;
    const int id = stored->IdEvento;
    // Written first, so a failure changes neither the members nor the mark in the list.
    SetPersonNatalEvent(m_personId, id);
    m_natalEventId = id;
    m_person.Id_EventoNatal = id;
    PanelEvent->setNatalFlag(true);
    // Rebuilds the list for the red entry but does not call showSelectedEvent, which would load
    // the event again and drop unsaved changes in the panel.
    LoadPersonEvents(false);
    updateActions();
}

// Turns the shown event into an unsaved one: its fields stay, its id becomes -1 and no entry is
// chosen. Nothing is written, and the stored event stays in the list; SBEventAddClick can then
// store the contents as a new event.
void TFormItemPersona::SBEventFreeClick()
{
    // An event changed before it was freed keeps its mark: it is a new event
    // typed now, which is not given up without a word.
    PanelEvent->setRecordKeys(-1, m_personId);
    PanelEvent->setNatalFlag(false);
    {
        const FlagScope loading(m_loading);
        chooseEventRow(-1);
    }
    m_selectedIndex = -1;
    updateEventGroupsText();
    updateCountLabel();
    updateActions();
}

void TFormItemPersona::SBAscClick()
{
    // Needs a call through a button's signal, as sender() is null otherwise. DateSort belongs to
    // the shared set-up, so the next dialog's constructor picks up the same order.
    DM().DataSetUp.DateSort = sender()->property("Tag").toInt();
    SBAsc->setChecked(DM().DataSetUp.DateSort == 0);
    SBDesc->setChecked(DM().DataSetUp.DateSort != 0);
    // Changes the order alone: the chosen event is found again by its id, and the panel keeps its
    // contents with any unsaved changes.
    LoadPersonEvents(false);
    m_selectedIndex = LBEventos->currentRow();
    updateCountLabel();
}

void TFormItemPersona::SBGruposPersonaClick()
{
    if (m_personId < 0)
        return;
    EditGroupMembersDialog(m_personId, GetPersonFullName(m_personId, -1, false), RecordKind::PersonGroups,
                           this);
    // Read back whether the editor was accepted or cancelled. Its links are stored by its own OK
    // and do not wait for this dialog's.
    REGruposPersona->setText(GetGroupNamesOfItem(m_personId, RecordKind::PersonGroups));
}

void TFormItemPersona::SBGruposEventoClick()
{
    const TEvento& event = PanelEvent->eventRecord();
    // Group links need a stored event, so an event without a row or an id is passed over.
    if (m_selectedIndex < 0 || event.IdEvento < 0)
        return;
    const QString title =
        QStringLiteral("%1\n\n[ %2 ]").arg(event.Nombre, GetPersonFullName(m_personId, -1, false));
    EditGroupMembersDialog(event.IdEvento, title, RecordKind::EventGroups, this);
    updateEventGroupsText();
}

// ---------------------------------------------------------------------------
// Addresses

TLugarHW& TFormItemPersona::chosenAddress() { return RBWork->isChecked() ? m_work : m_home; }

// Has to choose by the same button as chosenAddress, so that the flag belongs to the address being
// edited. Without RBWork checked, both give the home address.
bool& TFormItemPersona::chosenAddressPresent() { return RBWork->isChecked() ? m_workPresent : m_homePresent; }

// The user's way in, silent during loading. The test is kept out of fillAddressPlaces because the
// placesChanged handler calls that one while m_loading is set.
void TFormItemPersona::refillAddressPlaces()
{
    if (m_loading)
        return;
    fillAddressPlaces();
}

void TFormItemPersona::fillAddressPlaces()
{
    // A refill changes the combo's index, which would otherwise run addressEdited and mark the
    // address as edited.
    const FlagScope loading(m_loading);
    FillPlaceComboOfCountry(DM().ASQDataBase, false, nullptr, CBLugarGeoHW, EditSearchHW, CBPaisHW);
}

void TFormItemPersona::showAddress()
{
    const FlagScope loading(m_loading);
    const TLugarHW& address = chosenAddress();
    EditSearchHW->clear();
    // The country goes back to the first entry and the places are listed without a search text, so
    // that the address's own place is not filtered out before it is selected.
    CBPaisHW->setCurrentIndex(CBPaisHW->count() > 0 ? 0 : -1);
    FillComboFromTable(DM().ASQDataBase, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                       QString(), CBLugarGeoHW, true);
    SelectComboItemById(address.Id_LugarGeo, CBLugarGeoHW);
    const QList<QRadioButton*> mailButtons{RBValidMail0, RBValidMail1, RBValidMail2, RBValidMail3};
    // The value serves as an index into four buttons, so it is brought into 0 to 3: a stored -1
    // checks button 0, a 7 checks button 3.
    mailButtons[std::clamp(address.ValidMail, 0, 3)]->setChecked(true);
    EditMail->setText(address.Mail);
    EditWeb->setText(address.Web);
    EditDir->setText(address.Dir);
    EditTel->setText(address.Tel);
    EditFax->setText(address.Fax);
    EditCel->setText(address.Cel);
}

// Copies all address fields into the chosen address after any one edit, so m_home and m_work are
// current whenever the user switches between them or presses OK.
void TFormItemPersona::addressEdited()
{
    if (m_loading)
        return;
    TLugarHW& address = chosenAddress();
    address.Id_LugarGeo = SelectedComboItemId(CBLugarGeoHW);
    const QList<QRadioButton*> mailButtons{RBValidMail0, RBValidMail1, RBValidMail2, RBValidMail3};
    address.ValidMail = 0;
    for (int i = 0; i < mailButtons.size(); ++i) {
        if (mailButtons[i]->isChecked())
            address.ValidMail = i;
    }
    address.Mail = EditMail->text();
    address.Web = EditWeb->text();
    address.Dir = EditDir->text();
    address.Tel = EditTel->text();
    address.Fax = EditFax->text();
    address.Cel = EditCel->text();
    chosenAddressPresent() = true;
    m_dirty = true;
}

// ---------------------------------------------------------------------------
// Closing

PersonEdit TFormItemPersona::CurrentEdit() const
{
    PersonEdit edit;
    // Starts from the loaded row, so that columns without a control in the dialog keep their
    // values.
    edit.Person = m_person;
    edit.Person.IdPersona = m_personId;
    edit.Person.Nombre = DBNombre->text().trimmed();
    edit.Person.Apellido = DBApellido->text().trimmed();
    // -1 when neither button is checked.
    edit.Person.Sexo = RBSexo0->isChecked() ? 0 : RBSexo1->isChecked() ? 1 : -1;
    edit.Person.IsMain = RBIsMain1->isChecked() ? 1 : 0;
    edit.Person.Observacion = EncodeMemoText(MemoPersonaObserv->toPlainText());
    edit.Person.Id_EventoNatal = m_natalEventId;
    edit.Home = m_home;
    // An address begun and emptied again counts as absent, so no blank one is passed on as new.
    // One that already has an id stays present even when emptied, so clearing it is an edit like
    // any other.
    edit.HomePresent = m_homePresent && !(m_home.IdLugarHW < 0 && isBlankNewAddress(m_home));
    edit.Work = m_work;
    edit.WorkPresent = m_workPresent && !(m_work.IdLugarHW < 0 && isBlankNewAddress(m_work));
    return edit;
}

void TFormItemPersona::accept()
{
    if (DBNombre->text().trimmed().isEmpty()) {
        RefuseOk(94, DBNombre);
        return;
    }
    // Comes before the person is stored, so that keeping the event on screen stops the whole OK.
    // An event saved here stays saved even if the write below fails.
    if (offerToSaveShownEvent() == OfferResult::KeepShown)
        return;
    PersonEdit edit = CurrentEdit();
    // A throw skips the closing, and the dialog stays open with its contents.
    m_savedId = StorePersonEdit(edit, m_mode == kEditNew);
    QDialog::accept();
}

void TFormItemPersona::reject()
{
    const TEvento& shown = PanelEvent->eventRecord();
    const TEvento* stored = listedEvent(m_selectedIndex);
    // An event typed back to its listed values does not count as changed, in line with
    // offerToSaveShownEvent; a typed new event does. Events and group links stored earlier in this
    // dialog are not part of the question and stay.
    const bool eventChanged = (shown.Modified && stored && !SameEvento(*stored, shown)) || typedNewEvent();
    if ((m_dirty || eventChanged) && !ConfirmDiscardChanges())
        return;
    QDialog::reject();
}
