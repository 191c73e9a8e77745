#pragma once

// The place editor: name, country, latitude and longitude in degrees,
// minutes and seconds with their hemispheres, the standard zone in hours and
// minutes east or west of Greenwich, and a description. While the user
// types, the coordinate fields are coloured by whether a stored place has
// the same coordinates, and that place is summarised below them.
//
// OK refuses, with a message and the focus on the field to mend, an empty
// name, no country, a name another place has (letter case ignored) and the
// coordinates of another place; then it writes the place itself. A failed
// write is shown and the dialog stays open with what was typed.
//
// Longitudes run to 180° and latitudes to 90° (the minutes and seconds of
// those two values are 0), zones to 14 h, so that every place on Earth
// opens and is stored unchanged.

#include "contacts/RLV_ControlValues.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_Records.h"

#include "ui_RLV_ItemLugarGeo.h"

#include <QDialog>

#include <optional>

class QComboBox;

class TFormItemLugarGeo : public QDialog, public Ui::FormItemLugarGeo {
    Q_OBJECT

public:
    explicit TFormItemLugarGeo(QWidget* parent = nullptr);

    // Prepares the dialog: mode 0 (kEditNew) a new place, mode 1
    // (kEditCurrent) the place id. Reads DM().
    void SetupPlace(int id, int mode);

    // Shows the coordinates and zone of values (the main window's place
    // panel) in place of the record's, as code, then reads them in as the
    // country's change handler does.
    void TakeCoordinates(const PlaceControlValues& values);

    // The place as the controls describe it.
    const TLugarGeo& Place() const { return m_place; }
    // The key of the row OK wrote; -1 before.
    int SavedId() const { return m_savedId; }
    // The stored place the duplicate check found with the same coordinates,
    // -1 when none; and the check's state (kPlaceCoordinates...).
    int DuplicateId() const { return m_foundId; }
    int DuplicateState() const { return m_duplicateState; }

public slots:
    // OK: the checks, then the place is written and the dialog closes.
    void accept() override;
    // Cancel, Escape, the close button: asks first when something was typed.
    void reject() override;

    // Name, country, every coordinate and zone field, the hemisphere and zone
    // buttons: read the place from the controls (only while every coordinate
    // and zone field holds text), show it again and run the duplicate check.
    void ChangePlaceControls();
    // The description: read into the place, no duplicate check.
    void MEventDescChange();
    // "+" beside the countries: a new country, selected at once.
    void SBAddPaisClick();

private:
    PlaceControls controls() const;
    void readControls();
    void showPlace();
    void checkDuplicate();
    // Minutes and seconds end at 0 at the largest degrees (59 with release).
    void limitAtMaximum(bool release = false);

    bool m_loading = false;
    bool m_dirty = false;
    int m_ownId = -1;
    int m_savedId = -1;
    int m_foundId = -1;
    int m_duplicateState = 0;
    TLugarGeo m_place;
};

// Opens the place editor for a new place (mode 0) or for the place selected
// in placeCombo (mode 1; none selected: a new place), modally. With
// fromMainWindow, the coordinates and zone shown by the main window's place
// panel are taken over first (TakeCoordinates). Returns the id of the place
// OK wrote, -1 for Cancel. The caller refills its place and country combos.
int EditPlaceDialog(int mode, const QComboBox* placeCombo,
                    const std::optional<PlaceControlValues>& fromMainWindow = std::nullopt,
                    QWidget* parent = nullptr);
