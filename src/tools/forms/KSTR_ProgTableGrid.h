#pragma once

#include "tools/KSTR_ProgTable.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <array>
#include <optional>

class QTableView;

// The progressions grid `SGInfo`: columns 1-12 the progression types in the
// options' order (a type whose column is switched off is hidden), rows 0-1
// the headers, then the shown points and cusps; cells painted by
// DrawProgCellBody with the search marks. The user drags a column by its
// header rows to another place among columns 1-12 (columnMoved tells of
// it, also for a move of the grid header's sections by other means).

struct ProgGridInputs {
    const TParametrosCfgRdx* Setup = nullptr;
    const TAppOpciones* Options = nullptr;
    const TDataProg* Prog = nullptr;
    double ProgClave = 7;
    int Table = 0; // the chart-setup table of the colours
    // Which computation of the progressions Prog holds (a count that grows
    // with each): the cells' marks last until it changes.
    int Computation = 0;
};

class ProgTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setInputs(const ProgGridInputs& in);
    const ProgRows& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    ProgGridInputs m_in;
    ProgRows m_rows;
};

class ProgTableDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ProgGridInputs Inputs;
    const ProgRows* Rows = nullptr;
    const ProgMarks* Marks = nullptr;
    bool Coloured = true;
    bool SearchDown = false;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

class ProgTableGrid : public QWidget {
    Q_OBJECT
public:
    explicit ProgTableGrid(QWidget* parent = nullptr);
    // Fills the grid (FillProgGrid): rows, column widths and texts. The
    // marks stay while the positions are those of the same computation.
    void fill(const ProgGridInputs& in);
    // Searches every cell for aspects to the cell (type, item); returns the
    // number of hits besides it.
    int search(int refType, int refItem, int orbIndex, bool only0180,
               const std::vector<TInfoAspecto>& definitions);
    QTableView* grid() const { return m_grid; }
    const ProgTableModel& model() const { return m_model; }
    const ProgMarks& marks() const { return m_marks; }
    // Inverts the in-orb mark of a cell (type, item index) and repaints.
    void toggleMark(int type, int item);
    // Clears both marks of every cell (ClearProgSearchMarks); searchDown
    // tells the painting whether the search button is down.
    void clearMarks(bool searchDown);
    // Cells in their colours or in black (the "Colores" check).
    void setColoured(bool coloured);
    // The numbers of header row 0 of columns 1-12 in the order they are
    // shown; none when the item column is not first or a header is not a
    // number.
    std::optional<std::array<int, kProgTypeCount>> shownColumnNumbers() const;
    // Lays the columns out again in the model's order from the options'
    // positions (after a drag), keeping the marks.
    void reorderColumns();

signals:
    void columnMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutColumns();
    // The model takes in, the current cell kept on its row's point or cusp
    // and its column's type.
    void setModelInputs(const ProgGridInputs& in);

    QTableView* m_grid;
    ProgTableModel m_model;
    ProgTableDelegate* m_delegate;
    ProgMarks m_marks;
    ProgGridInputs m_in;
    // The type each of columns 1-12 showed when the model last took the
    // options: the current cell follows its type when the columns move.
    std::array<int, kProgTypeCount> m_columnTypes{};
    int m_dragFrom = -1;       // the shown place of the column being dragged
    bool m_reordering = false; // while the columns are put back in order
};
