#pragma once

// Place import: the places of a places file (".lgv") shown in a grid with a
// check box each, filtered by name, country and checked state, and the
// checked ones copied into the open contacts database (ImportPlaces of
// contacts/RLV_PlaceImport.h: countries matched by name or created, places
// whose coordinates are stored already left out, one transaction).
//
// Grid keys: Space or Enter checks or unchecks the current place; a click on
// the check column does the same. Down in the name filter goes to the grid.
//
// A large file (the atlas of the factory tree, some 170,000 places) stays
// quick: the names' search keys and their order are made once when the file
// is read, and each change of a filter only walks that order.

#include "contacts/RLV_PlaceImport.h"

#include "ui_RLV_GetLugarGeo.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

// Columns of the import grid.
inline constexpr int kImportColId = 0;      // hidden: the place's position in the file
inline constexpr int kImportColNumber = 1;  // row number from 1
inline constexpr int kImportColCheck = 2;   // "1" checked, "0" not, drawn as a check box
inline constexpr int kImportColName = 3;    // place name
inline constexpr int kImportColCountry = 4; // the file's name of its country
inline constexpr int kImportColDst = 5;     // hidden: "sí" for Is_DST 1, else "no"
inline constexpr int kImportColZone = 6;    // "+5 h : 30 m"
inline constexpr int kImportColLat = 7;     // latitude, FormatAngle
inline constexpr int kImportColLon = 8;     // longitude, FormatAngle
inline constexpr int kImportColDesc = 9;    // description (the atlas: the region), shown beside the country
inline constexpr int kImportColumnCount = 10;

// The shown places of a places file as the grid's rows: checked rows on
// yellow, the others on white.
class PlaceImportModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PlaceImportModel(QObject* parent = nullptr);

    // Shows the places of file at the positions shown, in that order.
    void showPlaces(const PlacesFileContents* file, std::vector<int> shown);
    // The file position of a row, -1 outside.
    int positionAt(int row) const;
    const std::vector<int>& shownPositions() const { return m_shown; }
    // Tells the views that every row's check may have changed.
    void checksChanged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const PlacesFileContents* m_file = nullptr;
    std::vector<int> m_shown;
};

class TFormImportLugarGeo : public QDialog, public Ui::FormImportLugarGeo {
    Q_OBJECT

public:
    explicit TFormImportLugarGeo(QWidget* parent = nullptr);

    // Reads the places file path (the progress window up while its places
    // load), shows its name, fills the country filter (" [*] " first) and the
    // grid; nothing is checked. A file that cannot be read raises
    // KestruneError and leaves the dialog as it was.
    void LoadFile(const QString& path);

    const PlacesFileContents& File() const { return m_file; }
    PlaceImportModel* ImportModel() const { return m_model; }
    // The checked places' positions in the shown order.
    std::vector<int> CheckedPositions() const;
    int CheckedCount() const { return m_checked; }

    // Filters and sorts the places into the grid: a place is shown when its
    // name contains the name filter (letter case and accents ignored), it is
    // checked or "selecc" is off, and its country is the one chosen (any for
    // " [*] "). Sorted by name (PlaceSearchKey), places of one name by
    // country and then description; with a name filter, the names that begin
    // with it come first, then the others that contain it. Updates the two
    // count labels.
    void FillGrid();
    // Checks or unchecks the place of a grid row.
    void TogglePlace(int row);

public slots:
    // OK: refused while nothing is checked; otherwise the filter is reset, so
    // that every checked place is in the shown list, and the dialog closes.
    void accept() override;
    // Cancel, Escape or the window closed: with places checked, asks first
    // whether to give them up.
    void reject() override;
    // The open button: another places file; with places checked it asks
    // first whether to give them up. One that cannot be read is reported
    // and the dialog keeps the file it has.
    void SBOpenClick();
    // "T" (Tag 1) checks, "N" (Tag 0) unchecks, "I" inverts the shown places.
    void SBSelectAllClick();
    // "* ": country " [*] ", no name filter, "selecc" off, then the grid.
    void SBResetFilterClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateLabels();
    void setShownChecks(int mode);

    PlacesFileContents m_file;
    std::vector<QString> m_keys; // PlaceSearchKey of each place's name, by file position
    std::vector<int> m_byName;   // the file positions in the grid's order
    PlaceImportModel* m_model;
    int m_checked = 0;
    bool m_loading = false;
};

// The whole place import: the open dialog of places files (in the data
// folder's "Lugares Geograficos LGV/"), the import dialog, and on its OK the
// import with the progress window; each place left out because its
// coordinates are stored is compared with the stored one when "informar
// existentes" is checked. When places were imported, their number is told.
// Returns true when the user confirmed an import. A file that cannot be read
// or an import that fails shows the contacts text 196 (with the reason) and
// gives false; a failed import writes nothing. Reads and changes DM().
bool ImportPlacesFromFile(QWidget* parent = nullptr);
