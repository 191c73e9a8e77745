/*
 * Shows a square grid of aspects between points and cusps, with a caption counting them. Control
 * starts in rebuild, which derives the rows from the setup, counts the statistics, hands the
 * drawing inputs to the delegate and the cells to the model, then puts the current cell back.
 * Painting runs per cell: the delegate asks the model for the text and the chart-setup table and
 * passes both to the shared cell painter. The hover position lives in the delegate, where the
 * event filter writes it and painting reads it. A rebuild must come before the cells can be drawn,
 * since the delegate paints nothing without its inputs.
 */
#include "tools/forms/KSTR_AspectTable.h"

#include "drawing/Canvas.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

void AspectTableModel::setTable(const AspectTableLayout& layout, const AspectCells& cells)
{
    // Layout and cells change between the two reset calls, so the view never sees new headers over
    // old cells. The reset also drops the view's current index, which is why rebuild notes it
    // beforehand.
    beginResetModel();
    m_layout = layout;
    m_cells = cells;
    endResetModel();
}

void AspectTableModel::setTables(int first, int rowTable, int columnTable)
{
    // Sends no signal of its own: rebuild calls it just before setTable, whose reset makes the
    // view ask for everything again.
    m_firstTable = first;
    m_rowTable = rowTable;
    m_columnTable = columnTable;
}

int AspectTableModel::rowCount(const QModelIndex& parent) const
{
    // One more than the elements, for the header line: 12 elements give 13 rows and 13 columns. A
    // valid parent gives 0, as cells have no children.
    return parent.isValid() ? 0 : m_layout.size() + 1;
}

int AspectTableModel::columnCount(const QModelIndex& parent) const { return rowCount(parent); }

QVariant AspectTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row(), c = index.column();
    // The corner (0, 0) meets neither condition and so gets the first wheel's table, like the
    // inner cells.
    if (role == kCellTableRole)
        return r == 0 && c > 0 ? m_columnTable : c == 0 && r > 0 ? m_rowTable : m_firstTable;
    if (role != Qt::DisplayRole)
        return {};
    if (r == 0 && c == 0)
        return QString();
    if (r == 0)
        return m_layout.Headers.value(c - 1);
    if (c == 0)
        return m_layout.Headers.value(r - 1);
    // The cells are addressed with the grid's own row and column, headers included, while the
    // header list starts at 0. A negative entry means no aspect between the pair and leaves the
    // cell blank; 0 is a valid index and shows as "0".
    const int aspect = m_cells.at(r, c);
    return aspect < 0 ? QString() : QString::number(aspect);
}

void AspectTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // The pointers are null until the first rebuild, so a paint that comes earlier draws nothing.
    if (!Inputs.Setup || !Inputs.Options || !Inputs.Context)
        return;
    painter->save();
    Canvas canvas(*painter);
    CellState state;
    state.Selected = option.state & QStyle::State_Selected;
    // The whole cross is marked: with row 3 and column 5 hovered, every cell in row 3 or in column
    // 5 counts as hovered.
    state.Hovered = Highlight && (index.row() == HoverRow || index.column() == HoverColumn);
    const bool header = index.row() == 0 || index.column() == 0;
    TableInputs in = Inputs;
    // Works on a copy, because the table differs between header and inner cells while Inputs is
    // shared by all of them.
    in.Table = index.data(AspectTableModel::kCellTableRole).toInt();
    DrawAspectTableCell(canvas, in, option.rect, index.data().toString(), header, Chart, state);
    painter->restore();
}

AspectTable::AspectTable(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("SGTableAspects"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // Columns 20 pixels wide and rows 18 high, whatever the style's least.
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->horizontalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setShowGrid(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setModel(&m_model);
    // The grid is the delegate's parent and deletes it; setItemDelegate does not take ownership.
    m_delegate = new AspectTableDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    // The hovered row and column are followed for the highlighting.
    m_grid->setMouseTracking(true);
    m_grid->viewport()->setMouseTracking(true);
    // An item view receives its mouse events on the viewport, so a filter on the grid itself would
    // miss the moves.
    m_grid->viewport()->installEventFilter(this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LabelNoAspects"));
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_count);
}

TAspectStats AspectTable::rebuild(const AspectTableInputs& in)
{
    // Setup is dereferenced here and must not be null; Chart may be.
    const AspectTableLayout rows = AspectTableRows(*in.Setup);
    // Empty lists that outlive the call stand in when no chart is chosen, so the count and the
    // caption below can use the pointers without a check.
    static const std::vector<TAspecto> none;
    static const std::vector<TInfoPlanetaAstrologia> noPositions;
    StatsInputs stats;
    stats.Aspects = in.Chart ? &in.Chart->Aspects : &none;
    stats.Positions = in.Chart ? &in.Chart->Display : &noPositions;
    stats.Cusps = in.Chart ? &in.Chart->Cusps : nullptr;
    stats.Rules = in.Chart ? &in.Chart->RulesMain : nullptr;
    stats.Setup = in.Setup;
    stats.Context = in.Context;
    stats.Options = in.Options;
    stats.Weights = in.Weights;
    stats.ValueWeights = in.ValueWeights;
    const TAspectStats result = CountAspectStats(stats);
    // The chart is kept by address, not copied: it has to stay alive until the next rebuild
    // replaces it, since each repaint reads it.
    m_delegate->Inputs = {in.Setup, in.Options, in.Context, in.Table};
    m_delegate->Chart = in.Chart;
    m_model.setTables(in.Table, in.RowTable, in.ColumnTable);
    // The current cell stays on the same pair of elements (found by the
    // headers of its row and column) when both are still in the table.
    const QModelIndex current = m_grid->currentIndex();
    // Read before setTable, while the old headers can still be looked up.
    const QString rowHeader =
        current.isValid() ? m_model.index(current.row(), 0).data().toString() : QString();
    const QString columnHeader =
        current.isValid() ? m_model.index(0, current.column()).data().toString() : QString();
    m_model.setTable(rows, AspectTableCells(stats, rows, in.Chart && in.Chart->AspBetween));
    if (current.isValid()) {
        // Finds the new position of an old header. Position 0 is the header line and stays 0;
        // otherwise the first equal header wins, and -1 means the element is gone. A cell on "p4"
        // in row 5 moves to row 4 if an earlier row was dropped.
        auto place = [&](int at, const QString& header, bool row) {
            if (at == 0)
                return 0;
            for (int k = 1; k < m_model.rowCount(); ++k) {
                if ((row ? m_model.index(k, 0) : m_model.index(0, k)).data().toString() == header)
                    return k;
            }
            return -1;
        };
        const int r = place(current.row(), rowHeader, true);
        const int c = place(current.column(), columnHeader, false);
        if (r >= 0 && c >= 0) {
            // Put back quietly: the cell was chosen before, nothing new is.
            const QSignalBlocker quiet(m_grid->selectionModel());
            m_grid->selectionModel()->setCurrentIndex(m_model.index(r, c),
                                                      QItemSelectionModel::ClearAndSelect);
            // The view did not hear of the blocked change, so it is told to repaint here.
            m_grid->viewport()->update();
        }
    }
    m_count->setText(AspectCountCaption(in.ChartText, result.Count, int(stats.Aspects->size())));
    return result;
}

QString AspectTable::caption() const { return m_count->text(); }

void AspectTable::setHighlight(bool on)
{
    m_delegate->Highlight = on;
    m_grid->viewport()->update();
}

bool AspectTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseMove) {
        const QModelIndex cell = m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Outside the cells the index is invalid and the last hovered position stays. Moves within
        // one cell cause no repaint.
        if (cell.isValid() &&
            (cell.row() != m_delegate->HoverRow || cell.column() != m_delegate->HoverColumn)) {
            m_delegate->HoverRow = cell.row();
            m_delegate->HoverColumn = cell.column();
            if (m_delegate->Highlight)
                m_grid->viewport()->update();
        }
    }
    // The event is only observed, so the grid goes on handling it as usual.
    return QWidget::eventFilter(watched, event);
}
