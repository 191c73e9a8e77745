/*
 * Edits one event through a panel that holds the record and a separate combo that holds its
 * person. SetupEvent fills both and then clears the change flag, which later edits set and reject
 * consults. On OK the panel's record and the combo's person are joined, saved, and the resulting
 * id is given back to the panel. Group membership is edited in its own dialog and needs an event
 * that already has an id.
 */
#include "contacts/forms/RLV_ItemEvento.h"

#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_ItemGrupos.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"

namespace {

// As many characters as the slot prefix " [ A ]  ", so names without a slot start about where the
// others do.
const QString kEightBlanks = QStringLiteral("        ");

// The person's text in the persons' record list, else the full name.
QString listedPersonText(int idPersona)
{
    const ItemList& listed = DM().ListPersonas;
    const int index = IndexOfItemId(idPersona, listed);
    if (index >= 0)
        return listed[size_t(index)].Text;
    return GetPersonFullName(idPersona, -1, false);
}

// The person slot (0-3) holding idPersona, -1 for none.
int personSlotOf(int idPersona)
{
    // The caller passes ids from 0 up, so empty slots, which hold a negative id, do not match.
    const auto& ids = DM().PersonSlotIds;
    for (int slot = 0; slot < kPersonSlotCount; ++slot) {
        if (ids[size_t(slot)] == idPersona)
            return slot;
    }
    return -1;
}

QString slotEntryText(int slot, const QString& name)
{
    // Slot 1 and the name Ana give " [ B ]  Ana".
    return QStringLiteral(" [ %1 ]  %2").arg(QChar(u'A' + slot), name);
}

} // namespace

TFormItemEvento::TFormItemEvento(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    ApplyFormColour(this);
    SBOk->setText(OkCaption());
    SBCancel->setText(CancelCaption());
    LabelPerson->setText(GetLangTextContacts(176) + QLatin1Char(':'));
    PanelEvent->EditSearchLugar->hide();
    DrawComboItems(CBPersonAsociated, Qt::darkBlue);
    connectCommand(SBOk, &QPushButton::clicked, this, &TFormItemEvento::accept);
    connectCommand(SBCancel, &QPushButton::clicked, this, &TFormItemEvento::reject);
    connectCommand(PanelEvent, &EventEditPanel::eventEdited, this, [this] { m_dirty = true; });
    connectCommand(PanelEvent, &EventEditPanel::groupsClicked, this, &TFormItemEvento::SBGruposEventoClick);
    connectCommand(CBPersonAsociated, &QComboBox::currentIndexChanged, this, [this] { m_dirty = true; });
}

void TFormItemEvento::fillPersonCombo(int idPersona)
{
    // Clearing and adding entries changes the current index, which would otherwise mark the event
    // as edited.
    const QSignalBlocker blocker(CBPersonAsociated);
    CBPersonAsociated->clear();
    const auto add = [this](int id, const QString& text) {
        CBPersonAsociated->addItem(text);
        CBPersonAsociated->setItemData(CBPersonAsociated->count() - 1,
                                       QVariant::fromValue(TDataObject{id, text}), kDataObjectRole);
    };
    // The entry for no person carries the id -1, the same value an event without a person has, so
    // the selection at the end finds it.
    add(-1, kEightBlanks + GetLangTextContacts(48));
    if (idPersona >= 0) {
        const int slot = personSlotOf(idPersona);
        const QString name = listedPersonText(idPersona);
        add(idPersona, slot >= 0 ? slotEntryText(slot, name) : kEightBlanks + name);
    }
    const auto& slotIds = DM().PersonSlotIds;
    for (int slot = 0; slot < kPersonSlotCount; ++slot) {
        const int id = slotIds[size_t(slot)];
        // The event's person was added above and is skipped here. With person 7 in slot B and
        // person 3 in slot A, the combo lists no person, then B with 7, then A with 3.
        if (id >= 0 && id != idPersona)
            add(id, slotEntryText(slot, listedPersonText(id)));
    }
    SelectComboItemById(idPersona, CBPersonAsociated);
}

void TFormItemEvento::updateGroupsText()
{
    const int id = PanelEvent->eventRecord().IdEvento;
    PanelEvent->setGroupsText(GetGroupNamesOfItem(id, RecordKind::EventGroups));
    // Groups are stored against an event id, so a new event has to be saved before they can be
    // edited.
    PanelEvent->SBGruposEvento->setEnabled(id >= 0);
}

void TFormItemEvento::SetupEvent(int id, int mode)
{
    PanelEvent->fillPlaceLists();
    TEvento event;
    if (mode == kEditNew) {
        InitEvento(event, -1);
    } else {
        event = LoadEvento(id);
    }
    setWindowTitle(QStringLiteral("%1: %2").arg(GetLangTextContacts(mode == kEditNew ? 65 : 66),
                                                GetLangTextContacts(68)));
    fillPersonCombo(event.Id_Persona);
    PanelEvent->showEventRecord(event);
    // Reads the id from the panel, so it has to follow showEventRecord.
    updateGroupsText();
    // Cleared last, because filling the controls may itself report edits.
    m_dirty = false;
    m_savedId = -1;
    PanelEvent->NameEvent->setFocus();
}

void TFormItemEvento::SBGruposEventoClick()
{
    const TEvento& event = PanelEvent->eventRecord();
    if (event.IdEvento < 0)
        return;
    const QString title =
        QStringLiteral("%1\n\n[ %2 ]").arg(event.Nombre, GetPersonFullName(event.Id_Persona, -1, false));
    EditGroupMembersDialog(event.IdEvento, title, RecordKind::EventGroups, this);
    // The change flag stays as it was, since the event's own fields have not changed.
    updateGroupsText();
}

void TFormItemEvento::accept()
{
    if (PanelEvent->NameEvent->text().trimmed().isEmpty()) {
        RefuseOk(94, PanelEvent->NameEvent);
        return;
    }
    TEvento event = PanelEvent->eventRecord();
    // The panel's record still has the person it was loaded with; the combo decides.
    event.Id_Persona = SelectedComboItemId(CBPersonAsociated);
    // A failed write leaves the dialog open with what was typed.
    const int id = SaveEvento(event);
    // A new event gets its id only from the save. Passing it on keeps Event() in step with the row
    // written.
    PanelEvent->setRecordKeys(id, event.Id_Persona);
    m_savedId = id;
    QDialog::accept();
}

void TFormItemEvento::reject()
{
    // A flag, not a comparison: a change typed and then undone by hand still asks.
    if (m_dirty && !ConfirmDiscardChanges())
        return;
    QDialog::reject();
}
