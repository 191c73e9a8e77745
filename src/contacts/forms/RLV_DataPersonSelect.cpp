/*
 * Lets the user pick one of the persons held in the person slots. The constructor lists the
 * occupied slots and attaches the person's id to each row; accept reads that id back from the
 * selected row into m_selectedId.
 */
#include "contacts/forms/RLV_DataPersonSelect.h"

#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"

namespace {

// The person's text in the persons' record list, else the full name.
QString personText(int idPersona)
{
    // The list in memory is tried first; the full name is fetched only for a person who is not in
    // it.
    const ItemList& listed = DM().ListPersonas;
    const int index = IndexOfItemId(idPersona, listed);
    if (index >= 0)
        return listed[size_t(index)].Text;
    return GetPersonFullName(idPersona, -1, false);
}

} // namespace

TFormDataPersonSelect::TFormDataPersonSelect(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorApp(0));
    setPalette(palette);
    setWindowTitle(ContactsTextOr(182, QString()));
    SBOk->setText(OkCaption());
    SBCancel->setText(CancelCaption());
    connectCommand(SBOk, &QPushButton::clicked, this, &TFormDataPersonSelect::accept);
    connectCommand(SBCancel, &QPushButton::clicked, this, &TFormDataPersonSelect::reject);
    connectCommand(LBPersonSlots, &QListWidget::itemDoubleClicked, this, &TFormDataPersonSelect::accept);
    DrawListBoxItems(LBPersonSlots, Qt::blue);

    const TDM& dm = DM();
    for (int slot = 0; slot < kPersonSlotCount; ++slot) {
        const int id = dm.PersonSlotIds[size_t(slot)];
        // A negative id marks an empty slot. It is skipped but keeps its letter: with slots 0 and
        // 2 occupied, the rows read A and C.
        if (id < 0)
            continue;
        const QString text = QStringLiteral(" [ %1 ]  %2").arg(QChar(u'A' + slot), personText(id));
        auto* item = new QListWidgetItem(text, LBPersonSlots);
        SetItemDataObject(item, TDataObject{id, text});
    }
}

// Reached from OK and from a double click on a row. Without a selection it warns and stays open,
// leaving m_selectedId untouched.
void TFormDataPersonSelect::accept()
{
    const QList<QListWidgetItem*> selected = LBPersonSlots->selectedItems();
    if (selected.isEmpty()) {
        LBPersonSlots->setFocus();
        ShowMessageBox(QStringLiteral("\r") + GetLangTextContacts(183), kMessageWarning);
        return;
    }
    m_selectedId = ItemDataObject(selected.first()).Id;
    QDialog::accept();
}
