/*
 * Edits the name of a single row. SetupItem must run before the dialog is shown, since it fixes
 * the kind, the id and the loaded name that accept and reject work with.
 */
#include "contacts/forms/RLV_Item.h"

#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "platform/CommandGuard.h"

TFormItem::TFormItem(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    ApplyFormColour(this);
    SBOk->setText(OkCaption());
    SBCancel->setText(CancelCaption());
    LabelName->setText(GetLangTextContacts(11) + QLatin1Char(':'));
    connectCommand(SBOk, &QPushButton::clicked, this, &TFormItem::accept);
    connectCommand(SBCancel, &QPushButton::clicked, this, &TFormItem::reject);
}

void TFormItem::SetupItem(int id, RecordKind kind, int mode)
{
    int title = 0;
    switch (kind) {
    case RecordKind::Countries: title = 70; break;
    case RecordKind::PersonGroups: title = 71; break;
    case RecordKind::EventGroups: title = 72; break;
    // Refused before any member is changed.
    default:
        throw KestruneError(
            QStringLiteral("Record kind %1 is not a name-only kind.").arg(RecordKindNumber(kind)));
    }
    m_kind = kind;
    // For a new row the given id is ignored; -1 stands for a row without a key in the check and
    // the save below.
    m_id = mode == kEditNew ? -1 : id;
    m_savedId = -1;
    setWindowTitle(QStringLiteral("%1: %2").arg(GetLangTextContacts(mode == kEditNew ? 65 : 66),
                                                GetLangTextContacts(title)));
    m_loadedName = m_id >= 0 ? GetItemData(m_id, kind).Nombre : QString();
    DBEditName->setText(m_loadedName);
    DBEditName->selectAll();
    DBEditName->setFocus();
}

void TFormItem::accept()
{
    const QString name = DBEditName->text().trimmed();
    if (name.isEmpty()) {
        RefuseOk(94, DBEditName);
        return;
    }
    // The row's own id goes along, so keeping its name is no clash.
    if (FindIdByName(m_id, name, m_kind) >= 0) {
        RefuseOk(125, DBEditName);
        return;
    }
    // Stored before the base class ends exec, after which the caller reads SavedId.
    m_savedId = SaveItemName(m_id, m_kind, name);
    QDialog::accept();
}

void TFormItem::reject()
{
    // Compared untrimmed: an added blank already counts as a change.
    if (DBEditName->text() != m_loadedName && !ConfirmDiscardChanges())
        return;
    QDialog::reject();
}
