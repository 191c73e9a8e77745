/*
 * Adds all listed persons or events to one group, or empties that group. The kind listed in the
 * main window decides which groups the constructor offers, and accept asks for it again before
 * acting. Both actions leave their count of links in m_changed, and the dialog closes only after
 * the action has returned.
 */
#include "contacts/forms/RLV_AssignGrupo.h"

#include "contacts/RLV_GroupLinks.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "platform/CommandGuard.h"

namespace {

// The group kind whose groups the listed kind's records join, if any.
std::optional<RecordKind> groupKindOfListed()
{
    switch (DM().DataSetUp.Kind) {
    case 0: return RecordKind::PersonGroups;
    case 1: return RecordKind::EventGroups;
    default: return std::nullopt;
    }
}

} // namespace

TFormAssignGrupo::TFormAssignGrupo(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    ApplyFormColour(this);
    SBOk->setText(OkCaption());
    SBCancel->setText(CancelCaption());
    setWindowTitle(GetLangTextContacts(134));
    RGActionGrupo->setTitle(GetLangTextContacts(137));
    RBActionAdd->setText(GetLangTextContacts(135));
    RBActionEmpty->setText(GetLangTextContacts(136));
    DrawComboItems(CBGrupos, Qt::darkBlue);
    connectCommand(SBOk, &QPushButton::clicked, this, &TFormAssignGrupo::accept);
    connectCommand(SBCancel, &QPushButton::clicked, this, &TFormAssignGrupo::reject);

    const std::optional<RecordKind> groupKind = groupKindOfListed();
    // Kinds other than persons and events have no groups to join: the combo stays unfilled and
    // accept refuses.
    if (!groupKind)
        return;
    LabelGrupo->setText(GetLangTextContacts(*groupKind == RecordKind::PersonGroups ? 15 : 16) +
                        QLatin1Char(':'));
    const RecordKindTables& groups = KindTables(*groupKind);
    FillComboFromTable(DM().ASQDataBase, groups.Table, groups.IdColumn, QString(), CBGrupos, true);
}

void TFormAssignGrupo::accept()
{
    if (!RBActionAdd->isChecked() && !RBActionEmpty->isChecked()) {
        RefuseOk(138, RBActionAdd);
        return;
    }
    const std::optional<RecordKind> groupKind = groupKindOfListed();
    const int groupId = SelectedComboItemId(CBGrupos);
    // A negative id means that no real group is selected.
    if (!groupKind || groupId < 0) {
        RefuseOk(139, CBGrupos);
        return;
    }
    if (RBActionAdd->isChecked()) {
        const ItemList& listed =
            *groupKind == RecordKind::PersonGroups ? DM().ListPersonas : DM().ListEventos;
        // Only the ids are handed over, gathered from the list in memory, so what that list holds
        // at this moment decides who joins.
        std::vector<int> ids;
        ids.reserve(listed.size());
        for (const TDataItem& item : listed)
            ids.push_back(item.Id);
        m_changed = AddItemsToGroup(ids, groupId, *groupKind);
    } else {
        // Works on the group's links alone; the listed records play no part here.
        m_changed = EmptyGroup(groupId, *groupKind);
    }
    QDialog::accept();
}
