#pragma once

// The event editor: one event's name, date, time and their kind, place,
// person, groups and description (EventEditPanel), modally. OK refuses an
// empty name, then writes the event itself; a failed write keeps the dialog
// open with everything typed. Cancel (and Escape) asks before typed changes
// are thrown away.

#include "model/KSTR_Records.h"

#include "ui_RLV_ItemEvento.h"

#include <QDialog>

class TFormItemEvento : public QDialog, public Ui::FormItemEvento {
    Q_OBJECT

public:
    explicit TFormItemEvento(QWidget* parent = nullptr);

    // Prepares the dialog: mode 0 (kEditNew) a new event without a person,
    // mode 1 (kEditCurrent) the event id. The person combo offers no person,
    // the event's person and the persons of the person slots A-D. Reads DM().
    void SetupEvent(int id, int mode);

    // The event as the controls describe it.
    const TEvento& Event() const { return PanelEvent->eventRecord(); }
    // The id of the event OK wrote; -1 before.
    int SavedId() const { return m_savedId; }

public slots:
    void accept() override;
    void reject() override;
    // The groups of an event that has an id (EditGroupMembersDialog).
    void SBGruposEventoClick();

private:
    void fillPersonCombo(int idPersona);
    void updateGroupsText();

    bool m_dirty = false;
    int m_savedId = -1;
};
