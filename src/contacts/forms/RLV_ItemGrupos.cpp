/*
 * Sorts the groups of one kind into two lists by whether the item belongs to them, and writes the
 * left list back as the item's memberships. EditGroupMembersDialog runs the cycle: SetupGroup
 * fills the lists, the buttons and double clicks pass entries across through moveSelected, and
 * accept stores the outcome. Until OK the list widgets themselves hold the pending state and the
 * database is not written. SetupGroup has to run before the dialog is shown, since accept writes
 * for the item and kind it set.
 */
#include "contacts/forms/RLV_ItemGrupos.h"

#include "contacts/RLV_GroupLinks.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"

TFormItemGroup::TFormItemGroup(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    ApplyFormColour(this);
    SBOk->setText(OkCaption());
    SBCancel->setText(CancelCaption());
    DrawListBoxItems(ListBoxLeft, palette().color(QPalette::WindowText));
    DrawListBoxItems(ListBoxRight, palette().color(QPalette::WindowText));
    connectCommand(SBOk, &QPushButton::clicked, this, &TFormItemGroup::accept);
    connectCommand(SBCancel, &QPushButton::clicked, this, &TFormItemGroup::reject);
    connectCommand(SBToRight, &QToolButton::clicked, this, &TFormItemGroup::SBToRightClick);
    connectCommand(SBToLeft, &QToolButton::clicked, this, &TFormItemGroup::SBToLeftClick);
    connectCommand(ListBoxLeft, &QListWidget::itemDoubleClicked, this, &TFormItemGroup::SBToRightClick);
    connectCommand(ListBoxRight, &QListWidget::itemDoubleClicked, this, &TFormItemGroup::SBToLeftClick);
}

void TFormItemGroup::SetupGroup(int itemId, const QString& title, RecordKind kind)
{
    // Read before any member or list is touched, so a throw here leaves the dialog as it was.
    const std::vector<TDataObject> groups = ReadGroups(kind);
    m_itemId = itemId;
    m_kind = kind;
    m_moved = false;
    setWindowTitle(GetLangTextContacts(kind == RecordKind::PersonGroups ? 71 : 72));
    LabelTitle->setText(title);
    ListBoxLeft->clear();
    ListBoxRight->clear();
    for (const TDataObject& group : groups) {
        // Asks the database once per group. The list given as the new entry's parent decides the
        // side and appends it there at once, in the order ReadGroups returned.
        QListWidget* list = CountGroupMembership(itemId, group.Id, kind) != 0 ? ListBoxLeft : ListBoxRight;
        SetItemDataObject(new QListWidgetItem(group.Text, list), group);
    }
    updateCounts();
}

std::vector<int> TFormItemGroup::MemberGroupIds() const
{
    std::vector<int> ids;
    for (int row = 0; row < ListBoxLeft->count(); ++row)
        ids.push_back(ItemDataObject(ListBoxLeft->item(row)).Id);
    return ids;
}

// The entries themselves change lists, so the TDataObject attached to each goes along and
// MemberGroupIds can still read its id.
void TFormItemGroup::moveSelected(QListWidget* from, QListWidget* to)
{
    const QList<QListWidgetItem*> selected = from->selectedItems();
    for (QListWidgetItem* item : selected) {
        // takeItem hands the entry to the caller without deleting it; addItem passes the ownership
        // on to the other list.
        from->takeItem(from->row(item));
        to->addItem(item);
        // An entry arrives unselected, so the opposite button does not carry it straight back with
        // the next move.
        item->setSelected(false);
        // Set per entry, so a click with nothing selected leaves it alone. Moving an entry there
        // and back does not clear it, and reject then still asks.
        m_moved = true;
    }
    updateCounts();
}

void TFormItemGroup::SBToRightClick() { moveSelected(ListBoxLeft, ListBoxRight); }

void TFormItemGroup::SBToLeftClick() { moveSelected(ListBoxRight, ListBoxLeft); }

void TFormItemGroup::updateCounts()
{
    LabelLeft->setText(QStringLiteral("%1 : %2").arg(ListBoxLeft->count()).arg(GetLangTextContacts(96)));
    LabelRight->setText(QStringLiteral("%1 : %2").arg(ListBoxRight->count()).arg(GetLangTextContacts(97)));
    SBToLeft->setEnabled(ListBoxRight->count() > 0);
    SBToRight->setEnabled(ListBoxLeft->count() > 0);
}

void TFormItemGroup::accept()
{
    // Replaces the whole set of links instead of tracking single moves. A throw skips
    // QDialog::accept, so the dialog stays open with both lists as arranged.
    ReplaceGroupMemberships(m_itemId, MemberGroupIds(), m_kind);
    QDialog::accept();
}

void TFormItemGroup::reject()
{
    if (m_moved && !ConfirmDiscardChanges())
        return;
    QDialog::reject();
}

bool EditGroupMembersDialog(int id, const QString& text, RecordKind kind, QWidget* parent)
{
    TFormItemGroup editor(parent);
    editor.SetupGroup(id, text, kind);
    return editor.exec() == QDialog::Accepted;
}
