/*
 * Shows the record list of the current kind as a grid and keeps the view's current cell and the
 * program's current record in step. The model stores only the kind and reads rows straight from
 * the shared lists, so a refilled list has to be followed by a model reset, as RefreshItemList
 * does. A user's move or click ends in cellChosen, which sets the current record, announces a new
 * row and then acts on the clicked column. Moves made by the grid itself run with m_selecting set,
 * which keeps currentCellChanged from treating them as the user's.
 */
#include "contacts/forms/RLV_ItemGrid.h"

#include "contacts/Comun_Data.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_Info.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "platform/CommandGuard.h"
#include "platform/Notifier.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include <array>

namespace {

// The current record of the listed kind, -1 without a data unit.
int currentId() { return DMExists() ? GetCurrentItemId() : -1; }

} // namespace

// ---------------------------------------------------------------------------
// Model

ItemListModel::ItemListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset makes the view drop its old rows and its current cell, so the caller has to select the
// current record again.
void ItemListModel::showList(RecordKind kind)
{
    beginResetModel();
    m_kind = kind;
    endResetModel();
}

// Points into the shared list, so the result must not be kept across a refill. Gives nullptr
// without a data unit, for the row -1 of an invalid index and for rows past the end, which lets
// callers pass a row unchecked.
const TDataItem* ItemListModel::itemAt(int row) const
{
    if (!DMExists() || row < 0)
        return nullptr;
    const ItemList& list = ItemListOfKind(m_kind);
    return size_t(row) < list.size() ? &list[size_t(row)] : nullptr;
}

// Searches from the top, so the cost grows with the list; -1 means the id is not listed.
int ItemListModel::rowOfId(int id) const
{
    if (!DMExists())
        return -1;
    const ItemList& list = ItemListOfKind(m_kind);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Id == id)
            return int(i);
    }
    return -1;
}

void ItemListModel::rowChanged(int row)
{
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, kItemGridColumnCount - 1));
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    if (parent.isValid() || !DMExists())
        return 0;
    return int(ItemListOfKind(m_kind).size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kItemGridColumnCount;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    // Fonts, colours and alignment come from the delegate, not from other roles.
    if (role != Qt::DisplayRole)
        return QVariant();
    const TDataItem* item = itemAt(index.row());
    if (!item)
        return QVariant();
    const bool events = m_kind == RecordKind::Events;
    switch (index.column()) {
    case kItemGridColId: return item->Id;
    // Counts from 1: row 0 shows 1.
    case kItemGridColNumber: return index.row() + 1;
    case kItemGridColSlots: return ItemSlotMarks(m_kind, *item);
    case kItemGridColCheck: return item->Checked ? QStringLiteral("1") : QStringLiteral("0");
    case kItemGridColText: return item->Text;
    case kItemGridColPersona: return events ? QVariant(item->Id_Persona) : QVariant();
    case kItemGridColNatal: return events ? QVariant(item->Is_Natal) : QVariant();
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Drawing a cell

void ItemGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const auto* model = qobject_cast<const ItemListModel*>(index.model());
    const TDataItem* item = model ? model->itemAt(index.row()) : nullptr;
    // The highlight follows the current record, not the view's selection. The view does not notice
    // when that record changes, which is why the code that sets it also calls
    // viewport()->update().
    const bool currentRow = item && item->Id == currentId();
    const int col = index.column();

    painter->save();
    painter->fillRect(option.rect, ColorApp(currentRow ? 1 : 0));
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the common fields such as rectangle, state and palette through the base class,
        // while the option keeps its own type as a focus option.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = ColorApp(currentRow ? 1 : 0);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }

    if (col == kItemGridColCheck) {
        // A check box in the middle of the cell, at the style's size.
        QStyleOptionButton box;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
        box.rect = QRect(0, 0, w, h);
        box.rect.moveCenter(option.rect.center());
        box.state = QStyle::State_Enabled | (item && item->Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        painter->restore();
        return;
    }

    const QRect textRect = option.rect.adjusted(4, 1, -4, -1);
    QFont font = option.font;
    QColor colour = option.palette.color(QPalette::WindowText);
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // Only the remaining columns turn red in the current row; the row number keeps the normal text
    // colour and the slot marks stay blue.
    if (col == kItemGridColNumber) {
        font.setPointSize(7);
        align = Qt::AlignRight | Qt::AlignVCenter;
    } else if (col == kItemGridColSlots) {
        font.setPointSize(8);
        font.setBold(true);
        colour = Qt::blue;
    } else {
        font.setPointSize(8);
        if (currentRow)
            colour = Qt::red;
    }
    painter->setFont(font);
    painter->setPen(colour);
    // Keeps a long text from running into the neighbouring cell.
    painter->setClipRect(option.rect);
    painter->drawText(textRect, int(align | Qt::TextSingleLine), index.data().toString());
    painter->restore();
}

// ---------------------------------------------------------------------------
// Grid

ItemGrid::ItemGrid(QWidget* parent) : QTableView(parent), m_model(new ItemListModel(this))
{
    setObjectName(QStringLiteral("SGListReg"));
    setModel(m_model);
    setItemDelegate(new ItemGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed row heights: the view never measures 100,000 rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(false);
    // Needs the model set above, since hiding and sizing work on existing columns.
    SetupItemGridColumns();

    // The selection model belongs to the model set above; setting another model later would
    // replace it and lose this connection.
    connectCommand(selectionModel(), &QItemSelectionModel::currentChanged, this,
                   &ItemGrid::currentCellChanged);
    connectCommand(this, &QTableView::clicked, this, &ItemGrid::cellClicked);
    connectCommand(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const TDataItem* item = m_model->itemAt(index.row()))
            emit itemActivated(item->Id);
    });
}

// Returns false, with status and grid untouched, when there is no open database. Otherwise the
// list is refilled first and the model reset afterwards.
bool ItemGrid::RefreshItemList(QString& status, int alsoListedId)
{
    if (!DMExists() || !DM().ASQDataBase.isOpen())
        return false;
    const ItemListing listing = FillItemList(CurrentKind(), alsoListedId);
    SetupItemGridColumns();
    // An open box may describe a record of the old listing; FillItemGrid opens a new one if popups
    // are switched on.
    CloseInfoPopup();
    FillItemGrid();
    status = listing.Status;
    return true;
}

void ItemGrid::SetupItemGridColumns()
{
    // A negative width hides the column, which still delivers its data through the model.
    static constexpr std::array<int, kItemGridColumnCount> widths{-1, -1, 25, 15, 225, -1, -1};
    for (int col = 0; col < kItemGridColumnCount; ++col) {
        const int width = ScaleForLargeFonts(widths[size_t(col)]);
        setColumnHidden(col, width < 0);
        if (width >= 0)
            setColumnWidth(col, width);
    }
}

void ItemGrid::FillItemGrid()
{
    // The reset and the new selection must not count as choices by the user, which would open
    // popups and announce a new record.
    m_selecting = true;
    m_model->showList(CurrentKind());
    SelectGridRowById(GetCurrentItemId());
    m_selecting = false;
    // When the current record is not in the list, the reset leaves no current cell. Row -1 then
    // goes in, which sets the current record to -1 and closes the box.
    if (DM().DataSetUp.InfoPopup)
        ItemGridSelectRow(kItemGridColText, currentIndex().isValid() ? currentIndex().row() : -1);
}

bool ItemGrid::SelectGridRowById(int id)
{
    const int row = m_model->rowOfId(id);
    // An id that is not listed leaves cell and current record as they are.
    if (row < 0)
        return false;
    // The old value is restored instead of false, because FillItemGrid calls this with the flag
    // already set and still needs it afterwards.
    const bool selecting = m_selecting;
    m_selecting = true;
    setCurrentIndex(m_model->index(row, kItemGridColText));
    scrollTo(currentIndex());
    m_selecting = selecting;
    // currentCellChanged is silenced during the move, so the current record is set here.
    SetCurrentItemId(id);
    viewport()->update();
    return true;
}

void ItemGrid::ItemGridClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The toggle works on the current record, not on index, so ItemGridSelectRow has to run before
    // this, as cellChosen arranges.
    if (index.column() == kItemGridColCheck) {
        ToggleCurrentItemCheck();
        return;
    }
    const bool selecting = m_selecting;
    m_selecting = true;
    // A click in another column puts the current cell on the text of the same row, without
    // counting as a further choice.
    setCurrentIndex(m_model->index(index.row(), kItemGridColText));
    m_selecting = selecting;
}

void ItemGrid::ToggleCurrentItemCheck()
{
    const int id = GetCurrentItemId();
    const int row = m_model->rowOfId(id);
    if (row < 0)
        return;
    ToggleItemCheck(id);
    // The mark changed in the shared list, which the view cannot see; this makes it draw the row
    // again.
    m_model->rowChanged(row);
    const bool selecting = m_selecting;
    m_selecting = true;
    setCurrentIndex(m_model->index(row, kItemGridColText));
    m_selecting = selecting;
}

void ItemGrid::ItemGridSelectRow(int col, int row)
{
    const TDataItem* item = m_model->itemAt(row);
    const int id = item ? item->Id : -1;
    // Set before the popup opens, because ShowCurrentItemInfo describes the current record. A row
    // outside the list gives -1 and closes the box instead.
    SetCurrentItemId(id);
    viewport()->update();
    if (DM().DataSetUp.InfoPopup && item) {
        // visualRect is in viewport coordinates, hence the mapping through the viewport. The popup
        // is asked for below the middle of the cell's bottom edge.
        const QRect cell = visualRect(m_model->index(row, col));
        showInfoPopup(viewport()->mapToGlobal(QPoint(cell.center().x(), cell.bottom())));
    } else {
        CloseInfoPopup();
    }
}

// Takes y before x, both in viewport coordinates.
void ItemGrid::ItemGridMouseInfo(bool show, bool select, int y, int x)
{
    const QModelIndex cell = indexAt(QPoint(x, y));
    // Closed before the tests, so a call with show false, or one outside the cells, just hides the
    // box.
    CloseInfoPopup();
    if (GetCurrentItemId() < 0 || !show || !cell.isValid())
        return;
    if (select && cell.column() > 0) {
        const bool selecting = m_selecting;
        m_selecting = true;
        setCurrentIndex(cell);
        m_selecting = selecting;
        const TDataItem* item = m_model->itemAt(cell.row());
        const int id = item ? item->Id : -1;
        // A move within the same record announces nothing.
        if (id != GetCurrentItemId()) {
            SetCurrentItemId(id);
            viewport()->update();
            emit currentItemChanged(id);
        }
    }
    // Placed 50 pixels to the right of the given point, so the popup does not cover it.
    showInfoPopup(viewport()->mapToGlobal(QPoint(x + 50, y)));
    setFocus();
}

void ItemGrid::showInfoPopup(const QPoint& globalPos)
{
    // Called from mouse and key handling, where an exception must not travel through the Qt event
    // loop, so the error is reported here.
    try {
        ShowCurrentItemInfo(globalPos, kInfoFlagPopup, window());
    } catch (const KestruneError& error) {
        CloseInfoPopup();
        Notifier().notify(NoticeKind::Error, error.text());
    }
}

void ItemGrid::keyPressEvent(QKeyEvent* event)
{
    // Space and Enter end here and do not reach the view's own key handling. Without a current
    // cell the row is -1, itemAt gives nullptr and nothing is activated.
    switch (event->key()) {
    case Qt::Key_Space: ToggleCurrentItemCheck(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const TDataItem* item = m_model->itemAt(currentIndex().row()))
            emit itemActivated(item->Id);
        return;
    default: break;
    }
    QTableView::keyPressEvent(event);
}

void ItemGrid::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the base class runs, because that call moves the current cell and thereby
    // sets the flag again. In the other order the mark would be lost and the release would toggle
    // a check box a second time.
    m_movedByPress = false;
    QTableView::mousePressEvent(event);
}

void ItemGrid::currentCellChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (m_selecting || !current.isValid())
        return;
    // A press that moves the current cell is its click: the release adds none.
    m_movedByPress = true;
    // Moving sideways in a row chooses a cell but does not announce a new record.
    cellChosen(current, current.row() != previous.row());
}

void ItemGrid::cellClicked(const QModelIndex& index)
{
    // Reached with the flag still false when the press hit the cell that was already current, so
    // no move has handled the click.
    if (!m_movedByPress)
        cellChosen(index, false);
    // Stays set until the next press or move, so another clicked signal without a press of its own
    // does nothing.
    m_movedByPress = true;
}

void ItemGrid::cellChosen(const QModelIndex& index, bool rowMoved)
{
    // The order matters. Pressing the check cell of row 5 while row 2 is current first makes row
    // 5's record current, then announces it, and only then toggles its mark; toggling first would
    // change row 2.
    ItemGridSelectRow(index.column(), index.row());
    if (rowMoved)
        emit currentItemChanged(GetCurrentItemId());
    ItemGridClick(index);
}
