#pragma once

// The editor of the records that hold only a name: countries, person groups
// and event groups. Modal; OK refuses an empty name and a name another row
// of the same table has (letter case ignored), then writes the row itself:
// a failed write is shown and the dialog stays open with the name typed.

#include "contacts/RLV_RecordKinds.h"

#include "ui_RLV_Item.h"

#include <QDialog>

class TFormItem : public QDialog, public Ui::FormItem {
    Q_OBJECT

public:
    explicit TFormItem(QWidget* parent = nullptr);

    // Prepares the dialog for kind (Countries, PersonGroups or EventGroups;
    // KestruneError for the others): mode 0 (kEditNew) a new row with an
    // empty name, mode 1 (kEditCurrent) the row id. Reads DM().
    void SetupItem(int id, RecordKind kind, int mode);

    // The key of the row OK wrote; -1 before.
    int SavedId() const { return m_savedId; }

public slots:
    // OK: the checks, then the row is written and the dialog closes.
    void accept() override;
    // Cancel, Escape, the close button: asks first when the name was changed.
    void reject() override;

private:
    RecordKind m_kind = RecordKind::Countries;
    int m_id = -1;
    int m_savedId = -1;
    QString m_loadedName;
};
