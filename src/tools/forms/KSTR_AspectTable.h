#pragma once

#include "drawing/KSTR_ChartTables.h"
#include "tools/KSTR_AspectStats.h"

#include <QAbstractTableModel>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QTableView;

// The aspect table of the tool window "TWAspectario": a square grid
// (`SGTableAspects`) with one row and one column per shown point and cusp,
// each cell the aspect of the chosen chart between the two, drawn by the
// chart tables' cell painter; and the count of the aspects shown.

// The grid's contents: row and column 0 hold the headers ("p<n>", "c<n>"),
// the other cells the index of an aspect in the chosen chart's list. Each
// cell also names the chart-setup table it is painted with (role
// kCellTableRole): a row's header that of the row's chart, a column's
// header that of the column's chart, the other cells the first wheel's.
class AspectTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kCellTableRole = kAspectCellTableRole;
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(const AspectTableLayout& layout, const AspectCells& cells);
    // The tables: the first wheel's, the row's chart's and the column's chart's.
    void setTables(int first, int rowTable, int columnTable);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    AspectTableLayout m_layout;
    AspectCells m_cells;
    int m_firstTable = 0;
    int m_rowTable = 0;
    int m_columnTable = 0;
};

// Paints a cell with DrawAspectTableCell, with the cell's own table.
class AspectTableDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    TableInputs Inputs;                // chart setup, options, lists; the first wheel's table
    const TDataRadix* Chart = nullptr; // the chosen chart
    int HoverRow = -1;                 // the last hovered row and column (-1 none)
    int HoverColumn = -1;
    bool Highlight = false; // hovered row and column in grey
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// What the table shows.
struct AspectTableInputs {
    const TParametrosCfgRdx* Setup = nullptr;
    const TAppOpciones* Options = nullptr;
    const DrawContext* Context = nullptr;
    const TDataRadix* Chart = nullptr; // the chosen chart (its drawn aspects)
    QString ChartText;                 // its entry in the chart choice ("R1" ..)
    const DignityTables* Weights = nullptr;
    bool ValueWeights = false;
    int Table = 0;       // the first wheel's chart-setup table: the cells
    int RowTable = 0;    // the chosen chart's: the rows' headers
    int ColumnTable = 0; // the chart its partners belong to: the columns' headers
};

class AspectTable : public QWidget {
    Q_OBJECT
public:
    explicit AspectTable(QWidget* parent = nullptr);

    // Rebuilds the rows, counts the chosen chart's drawn aspects and fills
    // the cells; returns the statistics and sets the caption.
    TAspectStats rebuild(const AspectTableInputs& in);
    QString caption() const;
    QTableView* grid() const { return m_grid; }
    const AspectTableModel& model() const { return m_model; }
    // What the cells were last painted from (the chart setup, the options,
    // the lists, the first wheel's table and the chosen chart).
    const TableInputs& cellInputs() const { return m_delegate->Inputs; }
    const TDataRadix* chart() const { return m_delegate->Chart; }
    // The hovered row and column in grey ("Resaltar").
    void setHighlight(bool on);
    bool highlight() const { return m_delegate->Highlight; }
    // The last hovered cell (column, row), (-1, -1) before the first.
    QPoint hoveredCell() const { return {m_delegate->HoverColumn, m_delegate->HoverRow}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
    QLabel* m_count;
    AspectTableModel m_model;
    AspectTableDelegate* m_delegate;
};
