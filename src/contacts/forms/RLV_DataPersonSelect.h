#pragma once

// The person-slot picker: the user chooses one of the persons held in the
// person slots A-D (the main window asks with it when it stores the current
// event as a new event). Shown modally; after OK, selectedId() is the chosen
// person's id.

#include "ui_RLV_DataPersonSelect.h"

#include <QDialog>

class TFormDataPersonSelect : public QDialog, public Ui::FormDataPersonSelect {
    Q_OBJECT

public:
    // Lists " [ A ]  <person>" for each slot A-D that holds a person, in slot
    // order, with the person's text of the persons' record list (its full
    // name when the list does not hold it). Reads DM().
    explicit TFormDataPersonSelect(QWidget* parent = nullptr);

    // The chosen person's id; -1 until OK chose one.
    int selectedId() const { return m_selectedId; }

public slots:
    // OK (also Enter and a double click on an entry): with no entry selected
    // the list gets the focus, a warning says so and the picker stays open;
    // otherwise the entry's person is chosen and the picker closes.
    void accept() override;

private:
    int m_selectedId = -1;
};
