#include "tools/forms/KSTR_AspectTable.h"

#include "drawing/Canvas.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

void AspectTableModel::setTable(const AspectTableLayout& layout, const AspectCells& cells)
{
    beginResetModel();
    m_layout = layout;
    m_cells = cells;
    endResetModel();
}

int AspectTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_layout.size() + 1;
}

int AspectTableModel::columnCount(const QModelIndex& parent) const { return rowCount(parent); }

QVariant AspectTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const int r = index.row(), c = index.column();
    if (r == 0 && c == 0)
        return QString();
    if (r == 0)
        return m_layout.Headers.value(c - 1);
    if (c == 0)
        return m_layout.Headers.value(r - 1);
    const int aspect = m_cells.at(r, c);
    return aspect < 0 ? QString() : QString::number(aspect);
}

void AspectTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    if (!Inputs.Setup || !Inputs.Options || !Inputs.Context)
        return;
    painter->save();
    Canvas canvas(*painter);
    CellState state;
    state.Selected = option.state & QStyle::State_Selected;
    state.Hovered = Highlight && (index.row() == HoverRow || index.column() == HoverColumn);
    const bool header = index.row() == 0 || index.column() == 0;
    DrawAspectTableCell(canvas, Inputs, option.rect, index.data().toString(), header, Chart, state);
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
    m_grid->horizontalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setShowGrid(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setModel(&m_model);
    m_delegate = new AspectTableDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LabelNoAspects"));
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_count);
}

TAspectStats AspectTable::rebuild(const AspectTableInputs& in)
{
    const AspectTableLayout rows = AspectTableRows(*in.Setup);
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
    m_delegate->Inputs = {in.Setup, in.Options, in.Context, 0};
    m_delegate->Chart = in.Chart;
    m_model.setTable(rows, AspectTableCells(stats, rows, in.Chart && in.Chart->AspBetween));
    m_count->setText(AspectCountCaption(in.ChartText, result.Count, int(stats.Aspects->size())));
    return result;
}

QString AspectTable::caption() const { return m_count->text(); }
