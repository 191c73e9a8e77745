#pragma once

// The group assignment: every person (or event) of the main window's current
// list added to a chosen group, or a group emptied of its members (the group
// itself stays). The filter window opens it while persons or events are
// listed; for the other kinds its group list stays empty. OK refuses with a
// message while no action or no group is chosen; a failure is shown and the
// dialog stays open. Reads DM().

#include "ui_RLV_AssignGrupo.h"

#include <QDialog>

class TFormAssignGrupo : public QDialog, public Ui::FormAssignGrupo {
    Q_OBJECT

public:
    explicit TFormAssignGrupo(QWidget* parent = nullptr);

    // The number of links the action wrote (add) or deleted (empty).
    int LinksChanged() const { return m_changed; }

public slots:
    void accept() override;

private:
    int m_changed = 0;
};
