#pragma once

// The groups of one person or one event: the groups it belongs to on the
// left, the others on the right, and buttons (or a double click) that move
// the selected entries across. OK makes the links exactly the left list's
// groups, in one transaction; a failure is shown and the dialog stays open.

#include "contacts/RLV_RecordKinds.h"

#include "ui_RLV_ItemGrupos.h"

#include <QDialog>

#include <vector>

class TFormItemGroup : public QDialog, public Ui::FormItemGroup {
    Q_OBJECT

public:
    explicit TFormItemGroup(QWidget* parent = nullptr);

    // Lists the groups of kind (PersonGroups for a person, EventGroups for an
    // event; KestruneError for the others) for the item itemId, with title
    // above the lists. Reads DM().
    void SetupGroup(int itemId, const QString& title, RecordKind kind);

    // The ids of the left list's groups, in list order.
    std::vector<int> MemberGroupIds() const;

public slots:
    void accept() override;
    // Cancel, Escape, the close button: asks first when entries were moved.
    void reject() override;

    // ">" (and a double click on the left list): the selected groups leave.
    void SBToRightClick();
    // "<" (and a double click on the right list): the selected groups join.
    void SBToLeftClick();

private:
    void moveSelected(QListWidget* from, QListWidget* to);
    void updateCounts();

    int m_itemId = -1;
    RecordKind m_kind = RecordKind::PersonGroups;
    bool m_moved = false;
};

// Opens the membership editor for the person (kind PersonGroups) or event
// (EventGroups) id with text as its title, modally. Returns whether OK
// changed the links.
bool EditGroupMembersDialog(int id, const QString& text, RecordKind kind, QWidget* parent = nullptr);
