/*
 * Shows progressions in a table whose columns the user can rearrange by dragging. The widget hands
 * its inputs to a model, which supplies the texts, and to a delegate, which paints each cell from
 * those texts, the model's rows and the widget's marks. Inputs are held as pointers, so the
 * pointed-to data must outlive their use, and a changed column order is picked up by laying out
 * again. A drop moves a header section and emits columnMoved; shownColumnNumbers then reads the
 * new order, and reorderColumns restores the model's order once the options hold it.
 */
#include "tools/forms/KSTR_ProgTableGrid.h"

#include "drawing/Canvas.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

void ProgTableModel::setInputs(const ProgGridInputs& in)
{
    // Setup is dereferenced here, so it must not be null. The reset also invalidates the view's
    // current index, which is why setModelInputs reads the current cell before calling this.
    beginResetModel();
    m_in = in;
    m_rows = ProgTableRows(*in.Setup);
    endResetModel();
}

int ProgTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Two header rows plus one per code, but at least three: 10 codes give 12 rows, and no codes
    // still give one blank row under the headers.
    return std::max(3, int(m_rows.Codes.size()) + 2);
}

int ProgTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 13; }

QVariant ProgTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || !m_in.Options)
        return {};
    const int r = index.row(), c = index.column();
    // value() yields an empty string past the last code, which covers the blank row; mid(1) drops
    // the code's first character.
    if (c == 0)
        return r >= 2 ? m_rows.Codes.value(r - 2).mid(1) : QString();
    const int type = m_in.Options->ColProg[size_t(c - 1)];
    // Types count from 0 and are shown from 1, so type 4 reads "5". shownColumnNumbers parses this
    // text back, so it must stay a plain number.
    if (r == 0)
        return QString::number(type + 1);
    if (r == 1)
        return ProgColumnName(type, m_in.ProgClave);
    if (r - 2 >= m_rows.Codes.size() || !m_in.Prog)
        return QString();
    return ProgCellText(*m_in.Prog, type, m_rows.Codes[r - 2]);
}

void ProgTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    // Until fill has supplied the pointers there is nothing to draw from, and the cell is left
    // unpainted.
    if (!Inputs.Setup || !Inputs.Options || !Inputs.Prog || !Rows || !Marks)
        return;
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    Canvas canvas(*painter);
    ProgCellStyle style;
    style.Coloured = Coloured;
    style.SearchDown = SearchDown;
    style.Focused = option.state & QStyle::State_HasFocus;
    DrawProgCellBody(canvas, option.rect, index.column(), index.row(), index.data().toString(), style,
                     *Inputs.Setup, Inputs.Table, *Inputs.Prog, *Rows, *Inputs.Options, *Marks);
    painter->restore();
}

ProgTableGrid::ProgTableGrid(QWidget* parent) : QWidget(parent)
{
    // -1 stands for no known type, so setModelInputs keeps the plain column number until options
    // have been taken in.
    m_columnTypes.fill(-1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("SGInfo"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setModel(&m_model);
    m_delegate = new ProgTableDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    layout->addWidget(m_grid);
    // In a table view the mouse events over cells go to the viewport, so the filter sits there and
    // not on the view.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
        if (!m_reordering)
            emit columnMoved();
    });
}

void ProgTableGrid::fill(const ProgGridInputs& in)
{
    // The marks belong to the positions: a new computation (or another
    // table) starts without them.
    const bool samePositions =
        m_in.Prog == in.Prog && m_in.Computation == in.Computation && in.Prog && m_marks.matches(*in.Prog);
    // Replaced only after the comparison above, which needs the previous inputs.
    m_in = in;
    setModelInputs(in);
    if (in.Prog && !samePositions)
        m_marks.clear(*in.Prog);
    m_delegate->Inputs = in;
    m_delegate->Rows = &m_model.rows();
    m_delegate->Marks = &m_marks;
    layoutColumns();
}

void ProgTableGrid::reorderColumns()
{
    if (m_in.Setup && m_in.Options) {
        setModelInputs(m_in);
        m_delegate->Rows = &m_model.rows();
    }
    layoutColumns();
}

void ProgTableGrid::setModelInputs(const ProgGridInputs& in)
{
    // The current cell stays on its point or cusp and its progression type,
    // wherever the type's column is now: a refill or a column moved is no
    // choice of a cell.
    const QModelIndex current = m_grid->currentIndex();
    // Row code and type must be read before setInputs, which replaces the rows, and before
    // m_columnTypes is overwritten.
    const int row = current.row();
    const QString code = row >= 2 ? m_model.rows().Codes.value(row - 2) : QString();
    const int type = current.column() >= 1 && current.column() <= kProgTypeCount
                         ? m_columnTypes[size_t(current.column() - 1)]
                         : -1;
    m_model.setInputs(in);
    if (in.Options)
        m_columnTypes = in.Options->ColProg;
    if (!current.isValid())
        return;
    // Header rows keep their number; other rows are found again by code. A code that moves from
    // index 4 to index 2 takes the current cell from row 6 to row 4; one no longer listed leaves
    // no current cell.
    int kept = row < 2 ? row : -1;
    for (int r = 0; kept < 0 && r < m_model.rows().Codes.size(); ++r) {
        if (m_model.rows().Codes[r] == code)
            kept = r + 2;
    }
    int column = current.column();
    if (type >= 0 && in.Options)
        column = ProgColumnOfType(*in.Options, type);
    if (kept < 0 || column > kProgTypeCount)
        return;
    // With the signals blocked the view isn't told of the change either, hence the explicit
    // repaint below.
    const QSignalBlocker quiet(m_grid->selectionModel());
    m_grid->selectionModel()->setCurrentIndex(m_model.index(kept, column),
                                              QItemSelectionModel::ClearAndSelect);
    m_grid->viewport()->update();
}

void ProgTableGrid::layoutColumns()
{
    // Grid column c shows the type of position c - 1: a dragged column is
    // put back in the model's order once its place is in the positions.
    QHeaderView* header = m_grid->horizontalHeader();
    {
        const QScopedValueRollback<bool> quiet(m_reordering, true);
        // Going upwards, places below c are already settled and a move to c leaves them alone.
        // From the order 0, 2, 3, 1, step c = 1 moves the section at place 3 to place 1, giving 0,
        // 1, 2, 3.
        for (int c = 0; c < header->count(); ++c) {
            if (header->logicalIndex(c) != c)
                header->moveSection(header->visualIndex(c), c);
        }
    }
    if (!m_in.Options)
        return;
    m_grid->setColumnWidth(0, 30);
    for (int c = 1; c <= kProgTypeCount; ++c) {
        const int type = m_in.Options->ColProg[size_t(c - 1)];
        // The range is tested first because type indexes ViewCol; a type outside it counts as
        // hidden.
        const bool shown = type >= 0 && type < kProgTypeCount && m_in.Options->ViewCol[size_t(type)];
        m_grid->setColumnHidden(c, !shown);
        m_grid->setColumnWidth(c, 80);
    }
    m_grid->setColumnHidden(13, true);
}

std::optional<std::array<int, kProgTypeCount>> ProgTableGrid::shownColumnNumbers() const
{
    const QHeaderView* header = m_grid->horizontalHeader();
    if (!m_in.Options || header->count() <= kProgTypeCount || header->logicalIndex(0) != 0)
        return std::nullopt;
    std::array<int, kProgTypeCount> numbers{};
    for (int c = 1; c <= kProgTypeCount; ++c) {
        bool ok = false;
        // Goes by shown place, hidden columns included: with headers 1, 2, 3 first, dragging the
        // third to the front makes the result begin 3, 1, 2.
        numbers[size_t(c - 1)] = m_model.index(0, header->logicalIndex(c)).data().toString().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return numbers;
}

bool ProgTableGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A column is dragged by its header rows (0 and 1) and dropped on
    // another of columns 1-12; the item column stays first.
    if (watched != m_grid->viewport())
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    QHeaderView* header = m_grid->horizontalHeader();
    const int row = m_grid->rowAt(at.y());
    const int logical = m_grid->columnAt(at.x());
    const int shown = logical < 0 ? -1 : header->visualIndex(logical);
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || row < 0 || row > 1 || shown < 1 || shown > kProgTypeCount)
            return false;
        m_dragFrom = shown;
        // Consuming the press keeps the view from changing the current cell when a drag starts.
        return true;
    }
    if (m_dragFrom < 0)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        // The release ends the drag wherever it falls; outside columns 1-12, or on the starting
        // column, nothing moves. The row of the drop doesn't matter.
        const int from = std::exchange(m_dragFrom, -1);
        if (shown >= 1 && shown <= kProgTypeCount && shown != from)
            header->moveSection(from, shown);
    }
    return true;
}

void ProgTableGrid::toggleMark(int type, int item)
{
    // The item count is taken from the marks of that type, so before any marks exist the call does
    // nothing.
    if (type < 0 || type >= kProgTypeCount || item < 0 || item >= int(m_marks.InOrb[size_t(type)].size()))
        return;
    m_marks.InOrb[size_t(type)][size_t(item)] = !m_marks.InOrb[size_t(type)][size_t(item)];
    m_grid->viewport()->update();
}

void ProgTableGrid::clearMarks(bool searchDown)
{
    if (m_in.Prog)
        m_marks.clear(*m_in.Prog);
    m_delegate->SearchDown = searchDown;
    m_grid->viewport()->update();
}

void ProgTableGrid::setColoured(bool coloured)
{
    m_delegate->Coloured = coloured;
    m_grid->viewport()->update();
}

int ProgTableGrid::search(int refType, int refItem, int orbIndex, bool only0180,
                          const std::vector<TInfoAspecto>& definitions)
{
    if (!m_in.Prog)
        return 0;
    const int count = SearchProgAspects(*m_in.Prog, m_model.rows(), refType, refItem, orbIndex, only0180,
                                        definitions, m_marks);
    // Set even when the count is 0, so the cells are painted in the search state until clearMarks
    // is told otherwise.
    m_delegate->SearchDown = true;
    m_grid->viewport()->update();
    return count;
}
