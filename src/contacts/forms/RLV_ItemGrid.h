#pragma once

// The main window's record grid (SGListReg): the listed records of one kind
// with their slot marks, check marks and texts. A model over the kind's
// record list (RLV_ItemLists.h) and a delegate that draws the cells, so a
// list of 100,000 records costs no widget per cell and draws only what is
// on screen.
//
// Columns: 0 the id and 1 the row number (hidden), 2 the slot marks, 3 the
// check mark, 4 the text, 5 the event's person and 6 its natal flag
// (hidden). The current record's row is drawn on ColorsApp[1] with its text
// in red, the others on ColorsApp[0].
//
// Mouse and keyboard: a click on the check column, or Space, flips the
// current row's mark; a click elsewhere makes the text column current;
// moving to a row makes its record the current one; a double click, Enter
// or Return activates the record (ItemActivated).

#include "contacts/RLV_RecordKinds.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

struct TDataItem;

inline constexpr int kItemGridColumnCount = 7;
inline constexpr int kItemGridColId = 0;
inline constexpr int kItemGridColNumber = 1;
inline constexpr int kItemGridColSlots = 2;
inline constexpr int kItemGridColCheck = 3;
inline constexpr int kItemGridColText = 4;
inline constexpr int kItemGridColPersona = 5;
inline constexpr int kItemGridColNatal = 6;

// The record list of one kind as a table (reads DM()): the display texts of
// the seven columns (column 3 "1" or "0", columns 5 and 6 for events only).
class ItemListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ItemListModel(QObject* parent = nullptr);

    // Shows the kind's list as it is now (after FillItemList).
    void showList(RecordKind kind);
    RecordKind kind() const { return m_kind; }

    // The entry of a row, nullptr outside the list.
    const TDataItem* itemAt(int row) const;
    // The first row of the id, -1 when none.
    int rowOfId(int id) const;
    // Tells the views that a row's cells changed (its mark).
    void rowChanged(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    RecordKind m_kind = RecordKind::Persons;
};

// Draws a cell of the record grid (DrawItemGridCell).
class ItemGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

class ItemGrid : public QTableView {
    Q_OBJECT

public:
    explicit ItemGrid(QWidget* parent = nullptr);

    ItemListModel* itemModel() const { return m_model; }

    // With the contacts database open: lists the listed kind
    // (DataSetUp.Kind, FillItemList, the record alsoListedId whatever the
    // filter holds), sets the columns, closes an open info popup, shows the
    // list (FillItemGrid), puts the status text in status and returns true.
    // With the database closed nothing changes (false). Database errors
    // propagate.
    bool RefreshItemList(QString& status, int alsoListedId = -1);

    // Column widths, each through ScaleForLargeFonts: 2 25, 3 15, 4 225; the
    // others hidden.
    void SetupItemGridColumns();

    // Shows the listed kind's list as it stands and selects the current
    // record's row; with the set-up's InfoPopup, ItemGridSelectRow of it
    // follows.
    void FillItemGrid();

    // Selects the first row of id with its text column current and makes id
    // the current record; no such row changes nothing (false).
    bool SelectGridRowById(int id);

    // A click on a cell: on the check column the current row's mark flips,
    // elsewhere the text column becomes current. Runs once for every cell
    // the user chooses: each click (also on the current cell) and each
    // move of the current cell by the keyboard, after the cell's record has
    // become current (ItemGridSelectRow).
    void ItemGridClick(const QModelIndex& index);

    // Flips the current record's mark and makes the text column current.
    void ToggleCurrentItemCheck();

    // Makes the record of row current (-1 for a row outside the list); with
    // the set-up's InfoPopup pops up its summary at the horizontal middle of
    // the cell, below it, otherwise closes an open info popup.
    void ItemGridSelectRow(int col, int row);

    // The summary popup for the cell at (x, y) of the grid's viewport: closes
    // an open info popup; then, when show is set, a record is current and
    // the point lies on a cell: with select and a column above 0 that cell
    // becomes the current cell (its record the current record), the current
    // record's summary pops up at (x + 50, y) and the grid takes the focus.
    void ItemGridMouseInfo(bool show, bool select, int y, int x);

signals:
    // The user moved to another record (id -1: none).
    void currentItemChanged(int id);
    // Double click, Enter or Return on a record.
    void itemActivated(int id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void currentCellChanged(const QModelIndex& current, const QModelIndex& previous);
    void cellClicked(const QModelIndex& index);
    // A cell chosen by the user: its record made current, then the click.
    void cellChosen(const QModelIndex& index, bool rowMoved);
    // The current record's summary as a popup at globalPos; a database error
    // is shown, never thrown into the event loop.
    void showInfoPopup(const QPoint& globalPos);

    ItemListModel* m_model;
    bool m_selecting = false;   // code moves the current cell
    bool m_movedByPress = true; // the last press moved the current cell (its click is done)
};
