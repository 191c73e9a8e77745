// The chart tool windows of the main window: the aspect table, the
// statistics graphs, the dignity matrix and point values, the orbs, the
// returns and the midpoints.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/CellClick.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "drawing/Canvas.h"
#include "drawing/DrawContext.h"
#include "drawing/KSTR_ChartTables.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_Returns.h"
#include "model/forms/KSTR_DignityForms.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "tools/KSTR_AspectStats.h"
#include "tools/KSTR_ProgTable.h"
#include "tools/SymbolicKey.h"
#include "tools/forms/KSTR_AspectTable.h"
#include "tools/forms/KSTR_ProgTableGrid.h"
#include "tools/forms/KSTR_StatGraphs.h"
#include "tools/forms/SymbolicKeyPanel.h"
#include "tools/forms/ToolHandlers.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// The name is the button's object name, searched at any depth below the bar. With no such button
// the result is null, and callers that use it without a test rely on the name matching the tool
// bar's definition. A renamed button therefore shows up at run time, not when compiling.
QToolButton* barButton(const QToolBar* bar, const char* name)
{
    return bar->findChild<QToolButton*>(QLatin1String(name));
}

// Holds pointers and copies nothing: the setup and options live in DMRdx(), the context with the
// caller. The result must not outlive the context it was given. The dignity cells pass a null
// context.
TableInputs tableInputs(const DrawContext* context, int table)
{
    TableInputs in;
    in.Setup = &DMRdx().ParametrosCfgRdx;
    in.Options = &DMRdx().AppOpcionesCurrent;
    in.Context = context;
    in.Table = table;
    return in;
}

// A picture of the paint box's size drawn by draw(canvas, size), shown on
// the box; returns what draw returned.
template <class Draw>
auto paintInto(PaintBox* box, Draw&& draw)
{
    // A box not laid out yet can have a zero side, and QPainter cannot begin on an empty image. A
    // box of 0 x 40 therefore gets a picture of 1 x 40.
    const QSize size = box->size().expandedTo(QSize(1, 1));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    Canvas canvas(painter);
    // The result is stored before it is returned, so draw must return a value. Callers that have
    // nothing to give back return 0.
    auto result = draw(canvas, size);
    // The painter must end before the picture is handed over, since an image should not be passed
    // on while a painter is still active on it.
    painter.end();
    box->setPicture(picture);
    return result;
}

// The cells of the dignity grid: the point and sign glyphs of the headers,
// the marks of the codes.
class DignityCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the cell's code from the dignity matrix itself, not from the text of the table item,
    // so the matrix must be changed before a repaint is asked for.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TDMRdx& unit = DMRdx();
        const int row = index.row(), column = index.column();
        // Row 0 and column 0 are headers, so the matrix indexes are one lower than the cell's: row
        // 3, column 5 reads MatDig[2][4]. A header or a cell outside the matrix gets code 0 and
        // reads nothing.
        const int code = row >= 1 && row <= kPointCount && column >= 1 && column <= kSignCount
                             ? unit.Dignity.MatDig[row - 1][column - 1]
                             : 0;
        CellState state;
        state.Selected = option.state.testFlag(QStyle::State_Selected);
        // The view uses the same painter for the cells that follow, so pen, brush and clipping are
        // put back after this one.
        painter->save();
        Canvas canvas(*painter);
        DrawDignityCell(canvas, tableInputs(nullptr, unit.RadixViews[0].CT), option.rect, column, row, code,
                        state);
        painter->restore();
    }
};

// Runs work on a double click on the watched widget.
class DoubleClickFilter : public QObject {
public:
    // The parent owns the filter, so it needs no deletion. It watches nothing until it is
    // installed on a widget as an event filter.
    DoubleClickFilter(QObject* parent, std::function<void()> work) : QObject(parent), m_work(std::move(work))
    {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            m_work();
        // The event is passed on even after the work has run, so the watched widget still handles
        // the double click in its own way.
        return false;
    }

private:
    std::function<void()> m_work;
};

// The graphs window's choices as its layout reads them.
StatGraphsLayout GraphsLayoutOf(const Ui::StatisticsPanel& g)
{
    // A radio group without a choice reports a negative index. Models and LabelStyle then fall
    // back to 0, ViewBy to 2, and the comparisons with 1 come out false, so the layout gets no
    // negative number.
    StatGraphsLayout how;
    how.ThreeD = g.RGTip3D->itemIndex() == 1;
    how.Solid = g.CBGraphsColor->isChecked();
    how.Kind = g.RGTipGraph->itemIndex() == 1 ? 1 : 0;
    how.Models = std::max(0, g.RGTwoModelos->itemIndex());
    how.ViewBy = g.RGTipViewGraphElementos->itemIndex() < 0 ? 2 : g.RGTipViewGraphElementos->itemIndex();
    how.ModelB = DMRdx().AppOpcionesCurrent.IsAspEclipAsc == 1;
    how.OnlyGroupPoints = g.CBOnlyGroupPtos->isChecked();
    how.LabelStyle = std::max(0, g.RGGraphTipLabel->itemIndex());
    return how;
}

void LayOutStatGraphs(Ui::StatisticsPanel& g)
{
    LayoutStatGraphs(*g.PanelContentAllGraph, GraphsLayoutOf(g));
}

// "p3" -> "p03", "c11" -> "c11".
QString elementCode(const QString& header)
{
    // Table headers carry plain numbers while the aspect keys use two digits, so a header is
    // padded before it goes into a key. LocateAspectInTable makes the opposite step, from "p04" to
    // "p4".
    return header.left(1) + QStringLiteral("%1").arg(header.mid(1).toInt(), 2, 10, QLatin1Char('0'));
}

} // namespace

// ---------------------------------------------------------------------------
// Aspect table and statistics graphs

ChartToolsController::ChartToolsController(TFormMain& main, const MainControllers& areas)
    : m_main(main), m_areas(areas)
{
    // These four panels exist from construction on. The aspect table, the graphs and the
    // progressions grid are made by buildChartToolWindows, which has to run before
    // connectToolWindowControls and before the methods that use them.
    m_orbs = new OrbsPanel;
    m_returns = new ReturnsPanel;
    m_dispositors = new DispositorsPanel;
    m_dignity = new DignityPanel;
}

ChartToolsController::~ChartToolsController() = default;

// Gathers the dignity tables and the widgets showing them for the helper functions that work on
// both. It is built anew for each use. The callback captures this controller, so the bundle must
// not be kept beyond the controller's life.
PointMatrixPanels ChartToolsController::pointMatrixPanels()
{
    Ui::DignityPanel& d = m_dignity->ui;
    PointMatrixPanels panels;
    panels.Tables = &DMRdx().Dignity;
    panels.SGMatDig = d.SGMatDig;
    panels.GBFilterPlanetas = d.GBFilterPlanetas;
    panels.GBFilterCasas = d.GBFilterCasas;
    panels.LabelPtosItems = d.LabelPtosItems;
    panels.LabelPtoInCasas = d.LabelPtoInCasas;
    panels.LabelPtoAll = d.LabelPtoAll;
    panels.RefreshAspectStats = [this] { RefreshAspectStats(); };
    return panels;
}

// Recounts at once if either window is open. With both hidden only the flag is set: the graphs
// window recounts when it becomes visible, and the table is rebuilt by
// ActionViewAspectTableExecute once the main form is activated.
void ChartToolsController::RefreshAspectStats()
{
    if (!m_main.toolWindow(QStringLiteral("TWAspectario"))->isHidden() ||
        !m_main.toolWindow(QStringLiteral("TWGraph"))->isHidden())
        UpdateAspectStats();
    else
        m_graphsStale = true;
}

int ChartToolsController::chosenChart() const
{
    const int index = m_aspectTablePanel->ui.RGSelectListAsp1->itemIndex();
    // No choice (-1) becomes 0, and an index past the loaded charts becomes the last one: with two
    // charts, 3 gives 1. With no charts the result is still 0, so callers must test RadixSlots for
    // emptiness before using it as an index.
    return std::clamp(index, 0, std::max(0, static_cast<int>(DMRdx().RadixSlots.size()) - 1));
}

// Works in a fixed order: the table is rebuilt for the chosen chart, the balance totals are
// stored, the cell detail and the orb labels follow, and the graphs come last. The graphs are
// skipped while they are pending or their window is hidden, so the earlier steps must not depend
// on them.
void ChartToolsController::UpdateAspectStats()
{
    TDMRdx& unit = DMRdx();
    if (unit.RadixSlots.empty())
        return;
    const int k = chosenChart();
    const TDataRadix& chart = *unit.RadixSlots[k];
    // The table paints its cells later, from what it was given: the context
    // lives with the window.
    m_aspectContext = CurrentDrawContext();
    const DrawContext& context = m_aspectContext;
    AspectTableInputs in;
    in.Setup = &unit.ParametrosCfgRdx;
    in.Options = &unit.AppOpcionesCurrent;
    in.Context = &context;
    in.Chart = &chart;
    in.ChartText = QStringLiteral("R%1").arg(k + 1);
    in.Weights = &unit.Dignity;
    in.ValueWeights = m_graphPanel->ui.RGTipSumPtos->itemIndex() == 1;
    // The cells in the first wheel's table; a row's header in its chart's,
    // a column's in the chart its partners stand on (the first wheel's
    // when the chosen chart's aspects were sought against it).
    in.Table = unit.RadixViews[0].CT;
    in.RowTable = unit.RadixViews[size_t(k)].CT;
    in.ColumnTable = chart.AspBetween ? unit.RadixViews[0].CT : unit.RadixViews[size_t(k)].CT;
    const TAspectStats drawn = m_aspectTable->rebuild(in);
    // The detail describes the pair of the current cell, which the rebuilt
    // table keeps (by its pair); a pair gone from it leaves no detail.
    if (const QModelIndex current = m_aspectTable->grid()->currentIndex(); current.isValid())
        m_aspectCell = {current.column(), current.row()};
    else if (m_aspectCell.x() >= 0)
        clearAspectCellInfo();
    {
        // The count is the window's caption too; the window is sized to the
        // table when its rows change.
        QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWAspectario"));
        dock->setWindowTitle(m_aspectTable->caption());
        // The header row is not counted, so a table of 13 rows gives 12.
        const int rows = m_aspectTable->model().rowCount() - 1;
        // Resized only on a change of the row count, so that a size the user gave the window stays
        // through the refreshes that merely recount the aspects.
        if (rows != m_aspectTableRows) {
            m_aspectTableRows = rows;
            sizeAspectTableWindow(rows);
        }
    }
    // Entry 2 belongs to the chosen chart, entries 0 and 1 to the two models of the first chart.
    // PaintBoxGrapEclPaint uses its tag as the same index and reads each pair as positive, then
    // negative.
    m_balance[2] = {drawn.ByTipo[1], drawn.ByTipo[2]};
    {
        const TDataRadix& radix = *unit.RadixSlots[0];
        // Only the weighting and the activation state are set here. The signs, group points and
        // single ruler choices go into a second choice further down, made for the graphs, and are
        // not passed on for these totals.
        ModelGraphChoice counted;
        counted.ValueWeights = in.ValueWeights;
        counted.Activated = DM().FormMainActivated;
        for (int m = 0; m < 2; ++m) {
            const TAspectStats stats = CountAspectStats(ModelStatsInputs(
                radix, m == 0 ? GraphPanel::ModelA : GraphPanel::ModelB, unit, context, counted));
            m_balance[m] = {stats.ByTipo[1], stats.ByTipo[2]};
        }
    }
    // The detail looks its aspect up through the table, so it is drawn again after the rebuild.
    if (m_aspectTablePanel->ui.PanelDetailAspect->isVisible())
        PaintBoxAspectDetailsPaint();
    Ui::StatisticsPanel& g = m_graphPanel->ui;
    // The depth buttons work in the 3-D view only.
    g.SBView3DUp->setEnabled(g.RGTip3D->itemIndex() == 1);
    g.SBView3DDown->setEnabled(g.RGTip3D->itemIndex() == 1);
    {
        // The orbs the aspects were sought with, beside the graphs' choices
        // and the table's.
        const TDataRadix& shown = *unit.RadixSlots[k];
        QString orbs;
        // The first case that holds decides the text: the common fixed orb, then the fixed orb of
        // a chart compared with the first, then the letter of the chart's own model. The clamps
        // keep a missing choice inside the lists; OrbTypeWithin 1 gives "B", and -1 gives "A".
        if (m_orbs->ui.RGTipModOrb->itemIndex() == 1)
            orbs = QStringLiteral("Orbe: %1")
                       .arg(FormatDegrees(
                           false, true, false,
                           unit.OrbesFix[size_t(std::clamp(m_orbs->ui.RGOrbesFijos->itemIndex(), 0, 7))]));
        else if (shown.AspBetween)
            orbs = QStringLiteral("Orbe: %1")
                       .arg(FormatDegrees(false, true, false,
                                          unit.OrbesFix[size_t(std::clamp(shown.FixedOrbBetween, 0, 7))]));
        else
            orbs =
                QStringLiteral("Modelo Orbes: %1").arg(QChar(u'A' + std::clamp(shown.OrbTypeWithin, 0, 2)));
        g.LabelOrbe01->setText(orbs);
        m_aspectTablePanel->ui.LabelOrbe02->setText(orbs);
    }
    // Until the graphs window is first opened the work ends here. The stale flag is not needed in
    // that state, because ActionViewGraphExecute computes the graphs itself on the first showing.
    if (DM().GraphsPending)
        return;
    if (m_main.toolWindow(QStringLiteral("TWGraph"))->isHidden()) {
        // Counted when the window is shown again.
        m_graphsStale = true;
        return;
    }
    m_graphsStale = false;
    // The boxes draw the totals stored in m_balance above, so they must come after the counting.
    for (int tag = 0; tag < 3; ++tag)
        PaintBoxGrapEclPaint(tag);
    // The graphs of the first chart's ecliptic model (A) and mundane model (B).
    const TDataRadix& radix = *unit.RadixSlots[0];
    ModelGraphChoice choice;
    choice.Signs = g.RGTipGraph->itemIndex() != 1;
    choice.ValueWeights = in.ValueWeights;
    choice.OnlyGroupPoints = g.CBOnlyGroupPtos->isChecked();
    choice.RulerOnce = g.CBRegOcuOne->isChecked();
    choice.Activated = DM().FormMainActivated;
    choice.Table = unit.RadixViews[0].CT;
    // The window's caption names the first chart.
    const QString name = radix.Name.trimmed();
    m_main.toolWindow(QStringLiteral("TWGraph"))
        ->setWindowTitle(name.isEmpty() ? QStringLiteral("Gráficos") : name);
    for (int m = 0; m < 2; ++m) {
        const PanelGraphs graphs =
            ModelPanelGraphs(radix, m == 0 ? GraphPanel::ModelA : GraphPanel::ModelB, unit, context, choice);
        m_statGraphs[m]->showGraphs(graphs, g.CBViewTitle->isChecked(), g.CBGraphsColor->isChecked());
    }
    LayOutStatGraphs(g);
}

// Needs the table made by buildChartToolWindows, as aspectTableModel does.
QString ChartToolsController::aspectTableCaption() const { return m_aspectTable->caption(); }

const AspectTableModel& ChartToolsController::aspectTableModel() const { return m_aspectTable->model(); }

// The row count comes without the header row. With 12 rows and sections of 20 pixels both ways,
// the grid gets 16 x 20 = 320 pixels in width and 17 x 20 = 340 in height, before the other parts
// of the panel are added.
void ChartToolsController::sizeAspectTableWindow(int rows)
{
    // (n + 5) rows of the grid and the buttons above it high, (n + 4)
    // columns wide.
    QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWAspectario"));
    const QTableView* grid = m_aspectTable->grid();
    Ui::AspectTablePanel& a = m_aspectTablePanel->ui;
    // What stands above the grid and, while shown, the detail below it.
    const QSize whole = m_aspectTablePanel->minimumSizeHint();
    // The panel's least height minus the grid area's least height leaves what the rest needs: 200
    // and 80 give 120.
    const int others = whole.height() - a.PanelAspectTable->minimumSizeHint().height();
    const QSize content((rows + 4) * grid->horizontalHeader()->defaultSectionSize(),
                        (rows + 5) * grid->verticalHeader()->defaultSectionSize() + others);
    // The dock's title and frame around its panel.
    const QSize frame = (dock->minimumSizeHint() - whole).expandedTo(QSize(0, 0));
    // The content is raised to the panel's minimum first, so a table of few rows cannot make the
    // window too small for its controls.
    dock->resize(content.expandedTo(whole) + frame);
}

// Toggles the window, then sets the tool bar button from the window's real state, so the two agree
// whichever way the action was started. The statistics are brought up to date here because
// RefreshAspectStats does not rebuild the table while both windows are hidden.
void ChartToolsController::ActionViewAspectTableExecute()
{
    QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWAspectario"));
    dock->setVisible(dock->isHidden());
    if (QToolButton* b = barButton(m_main.mainToolBar(), "SBViewAspectario"))
        b->setChecked(!dock->isHidden());
    if (DM().FormMainActivated) {
        UpdateAspectStats();
        const QModelIndex current = m_aspectTable->grid()->currentIndex();
        if (current.isValid())
            ShowAspectCellInfo(current.column(), current.row());
    }
    dock->raise();
}

void ChartToolsController::RGSelectListAsp1Click()
{
    {
        // The other window's list is made to follow this one. While the flag is off,
        // RGSelectListAsp2Click returns at once, so the two lists cannot call each other in a
        // circle. The flag must be on again before the update below, since
        // PaintBoxAspectDetailsPaint does nothing without it.
        FlagScope paused(DM().ViewsEnabled, false);
        m_graphPanel->ui.RGSelectListAsp2->setItemIndex(m_aspectTablePanel->ui.RGSelectListAsp1->itemIndex());
        paused.restore();
    }
    UpdateAspectStats();
    m_aspectTablePanel->ui.PanelDetailAspect->setVisible(
        m_aspectTablePanel->ui.SBViewAspectInfo->isChecked());
    if (DM().FormMainActivated && m_aspectCell.x() >= 0)
        ShowAspectCellInfo(m_aspectCell.x(), m_aspectCell.y());
    m_aspectTable->grid()->viewport()->update();
}

// Turns the cell's two headers into element codes, finds the pair's aspect in both models of the
// first chart and in the chosen chart, and draws the result with its caption. The cell is stored
// before the checks, so opening the detail panel later shows the cell chosen while it was closed.
void ChartToolsController::ShowAspectCellInfo(int column, int row)
{
    m_aspectCell = {column, row};
    const TDMRdx& unit = DMRdx();
    Ui::AspectTablePanel& a = m_aspectTablePanel->ui;
    if (unit.RadixSlots.empty() || a.RGSelectListAsp1->itemIndex() < 0 || row < 1 || column < 1)
        return;
    const AspectTableModel& model = m_aspectTable->model();
    const QString rowHeader = model.index(row, 0).data().toString();
    const QString columnHeader = model.index(0, column).data().toString();
    if (rowHeader.isEmpty() || columnHeader.isEmpty())
        return;
    const int k = chosenChart();
    const TDataRadix& chosen = *unit.RadixSlots[k];
    const TDataRadix& radix = *unit.RadixSlots[0];
    const QString r = elementCode(rowHeader), c = elementCode(columnHeader);
    const bool rowPoint = r.startsWith(u'p'), columnPoint = c.startsWith(u'p');
    // The group follows from what stands in the row and in the column. Between two charts a cusp
    // in the row with a point in the column is a group of its own, 2, because the members belong
    // to different charts. Within one chart the order makes no difference and both mixed cases are
    // the point and cusp group. Two cusps give 3.
    const int kind = rowPoint && columnPoint ? kGroupPointPoint
                     : rowPoint              ? kGroupPointCusp
                     : columnPoint           ? (chosen.AspBetween ? 2 : kGroupPointCusp)
                                             : 3;
    // The two models of the first chart, the member that stands earlier in
    // the table first.
    const QString first = column < row ? c : r, second = column < row ? r : c;
    // The models lie within one chart, where group 2 does not occur, so that mixed pair is looked
    // up as point and cusp.
    const int modelGroup = kind == 2 ? kGroupPointCusp : kind;
    // Both members carry the model's letter in the key. With "p7" in the row and "p3" in an
    // earlier column, the keys are "ep03ep07" for model A and "ap03ap07" for model B.
    auto modelAspect = [&](QChar letter) {
        return FindAspectByKey(true, letter + first + letter + second, first, radix.ModelAspects, modelGroup,
                               second);
    };
    PairDetail pair;
    pair.Radix = &radix;
    pair.Chosen = &chosen;
    pair.ModelA = modelAspect(u'e');
    pair.ModelB = modelAspect(u'a');
    pair.PointNames = PointNames();
    if (chosen.AspBetween) {
        // The row's member belongs to the chosen chart, the column's to the first.
        const QString key = kind <= kGroupPointCusp ? QStringLiteral("%1%2%3%4").arg(k).arg(r).arg(0).arg(c)
                                                    : QStringLiteral("%1%2%3%4").arg(0).arg(c).arg(k).arg(r);
        pair.Drawn = FindAspectByKey(false, key, QString(), chosen.Aspects, kind, QString());
    } else {
        // Within one chart the cell's text is itself the index of the aspect. A text that is not a
        // number, such as an empty one, gives -1 for no aspect.
        const QString text = model.index(row, column).data().toString();
        bool ok = false;
        const int index = text.toInt(&ok);
        pair.Drawn = ok ? index : -1;
    }
    if (!a.SBViewAspectInfo->isChecked())
        return;
    // A local context is enough here, since the picture is finished before the method returns. The
    // table needs a lasting one because it paints later.
    const DrawContext context = CurrentDrawContext();
    const TableInputs in = tableInputs(&context, unit.RadixViews[k].CT);
    const QString caption = paintInto(a.PaintBoxAspectDetails, [&](Canvas& canvas, QSize size) {
        return DrawAspectPairDetail(canvas, in, size, pair);
    });
    a.LabelInfoAsp->setText(caption);
}

// Drops the chosen cell and paints the box blank, so that no detail of a vanished pair stays in
// view. After this the repaints skip the detail until a cell is chosen again.
void ChartToolsController::clearAspectCellInfo()
{
    m_aspectCell = {-1, -1};
    Ui::AspectTablePanel& a = m_aspectTablePanel->ui;
    paintInto(a.PaintBoxAspectDetails, [](Canvas&, QSize) { return 0; });
    a.LabelInfoAsp->clear();
}

// Also runs when the box changes size. Nothing is drawn before the main form is activated, while
// the views are held, or without a chosen cell.
void ChartToolsController::PaintBoxAspectDetailsPaint()
{
    const TDM& contacts = DM();
    if (contacts.FormMainActivated && contacts.ViewsEnabled && m_aspectCell.x() >= 0)
        ShowAspectCellInfo(m_aspectCell.x(), m_aspectCell.y());
}

// Forgets the aspect located last for this chart. Picking the same aspect again then moves the
// table's cell to it once more, where a mere refresh would not.
void ChartToolsController::AspectPickedInPanel(int chart)
{
    if (chart >= 0 && chart < kRadixCount)
        m_locatedAspects[size_t(chart)].clear();
}

// Leads the table to the aspect selected in a chart's panel: it splits the stored key into two
// headers, switches the table to that chart if needed, and looks for the row and column with those
// headers.
void ChartToolsController::LocateAspectInTable(int chart)
{
    const TDMRdx& unit = DMRdx();
    if (chart < 0 || chart >= static_cast<int>(unit.RadixSlots.size()))
        return;
    const TDataRadix& radix = *unit.RadixSlots[chart];
    const QString key = radix.SelectedRowKey;
    // The cuts below read up to position 7, so a shorter or empty key is left alone.
    if (key.size() < 8)
        return;
    // Each aspect picked in a panel is located once: the refreshes that draw
    // the panel again leave the table's cell and chart as the user chose
    // them since.
    const QString picked = key + u'|' + radix.SelectedElement;
    if (m_locatedAspects[size_t(chart)] == picked)
        return;
    // Noted before the search, so an aspect that is not found in the table is not searched for
    // again at each refresh.
    m_locatedAspects[size_t(chart)] = picked;
    // "1p040c00": the members' letters at 1 and 5, their numbers at 2-3 and 6-7.
    QString rowHeader = key.mid(1, 1) + QString::number(key.mid(2, 2).toInt());
    QString columnHeader = key.mid(5, 1) + QString::number(key.mid(6, 2).toInt());
    // The picked element goes into the row. From "1p040c00" come "p4" and "c0"; if "c0" was
    // picked, the row becomes "c0" and the column "p4".
    if (radix.SelectedElement == columnHeader)
        std::swap(rowHeader, columnHeader);
    RadioGroup* charts = m_aspectTablePanel->ui.RGSelectListAsp1;
    // The switch rebuilds the table for the other chart, so it has to come before the headers are
    // searched. An index beyond the list's entries leaves the list as it is.
    if (charts->itemIndex() != chart && chart < charts->count()) {
        charts->setItemIndex(chart);
        RGSelectListAsp1Click();
    }
    const AspectTableModel& model = m_aspectTable->model();
    int row = 0, column = 0;
    while (row < model.rowCount() && model.index(row, 0).data().toString() != rowHeader)
        ++row;
    while (column < model.columnCount() && model.index(0, column).data().toString() != columnHeader)
        ++column;
    // An element hidden since it was picked has no row or column: nothing
    // to select.
    if (row >= model.rowCount() || column >= model.columnCount())
        return;
    m_aspectTable->grid()->setCurrentIndex(model.index(row, column));
}

// ---------------------------------------------------------------------------
// Elapsed years

void ChartToolsController::ApplyElapsedYears()
{
    // The leading :: calls the free function, which this method's own name would otherwise hide.
    // The event is shown again only when that function returns true.
    if (::ApplyElapsedYears(m_areas.eventSlots->elapsedYears()))
        m_areas.events->ShowCurrentEvent();
}

// ---------------------------------------------------------------------------
// Dispositors and balance boxes

void ChartToolsController::SBDispoClick()
{
    const TDMRdx& unit = DMRdx();
    QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWDispositores"));
    const bool shown = DispositorsWindowShown(m_areas.templates->dispositorsButtonDown(),
                                              unit.AppOpcionesCurrent.IsAspEclipAsc);
    // Shown before painting, because PBDispositoresPaint returns at once for a hidden window.
    dock->setVisible(shown);
    if (shown)
        PBDispositoresPaint();
}

void ChartToolsController::TWDispositoresClose() { m_areas.templates->ReleaseDispositorsButton(); }

// Fits the window's height to the first chart and then draws into the box. The resizing comes
// first because the picture takes the box's size. The height is derived from the chart, not from
// the box, so a call caused by the box's own resize asks for the same height again.
void ChartToolsController::PBDispositoresPaint()
{
    const TDMRdx& unit = DMRdx();
    QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWDispositores"));
    if (unit.RadixSlots.empty() || dock->isHidden())
        return;
    const TDataRadix& chart = *unit.RadixSlots[0];
    const int height = DispositorsWindowHeight(chart);
    // A docked window's size is ruled by the main window's layout, so there the height has to be
    // requested through resizeDocks.
    if (dock->isFloating())
        dock->resize(dock->width(), height);
    else
        m_main.resizeDocks({dock}, {height}, Qt::Vertical);
    const DrawContext context = CurrentDrawContext();
    const TableInputs in = tableInputs(&context, unit.RadixViews[0].CT);
    const QString caption = paintInto(m_dispositors->ui.PBDispositores, [&](Canvas& canvas, QSize size) {
        return DrawDispositors(canvas, in, size, chart);
    });
    dock->setWindowTitle(caption);
}

// Tags 0 and 1 stand for the ecliptic and mundane models of the first chart, tag 2 for the chosen
// chart. The totals are those stored by the last UpdateAspectStats; nothing is counted here.
// Whatever the tag, the visibility of both optional boxes is set.
void ChartToolsController::PaintBoxGrapEclPaint(int tag)
{
    const TDMRdx& unit = DMRdx();
    Ui::StatisticsPanel& g = m_graphPanel->ui;
    PaintBox* boxes[] = {g.PaintBoxGrapEcl, g.PaintBoxGrapAsc, g.PaintBoxGrapProg};
    if (tag < 0 || tag > 2 || unit.RadixSlots.empty())
        return;
    // The mundane model's box only while the two models are on, the chosen
    // chart's only for another chart than the first.
    g.PaintBoxGrapAsc->setVisible(unit.AppOpcionesCurrent.IsAspEclipAsc == 1);
    g.PaintBoxGrapProg->setVisible(chosenChart() > 0);
    BalanceTotals totals;
    totals.Positive = m_balance[tag].first;
    totals.Negative = m_balance[tag].second;
    const DrawContext context = CurrentDrawContext();
    const TableInputs in = tableInputs(&context, unit.RadixViews[tag == 2 ? chosenChart() : 0].CT);
    paintInto(boxes[tag], [&](Canvas& canvas, QSize size) {
        DrawBalanceBox(canvas, in, size, totals);
        return 0;
    });
}

// Stores the least strength in the options before the views are refreshed, so that they are drawn
// with the new value.
void ChartToolsController::RxSliderAspFuerzaChange()
{
    const int strength = m_aspectTablePanel->ui.RxSliderAspFuerza->value();
    DMRdx().AppOpcionesCurrent.AspectStrengthMin = strength;
    m_aspectTablePanel->ui.LabelAspFuerza->setText(QStringLiteral("%1%").arg(strength));
    m_areas.views->RefreshMainViews(true);
}

// The order of the boxes is the order of ShowRing1 to ShowRing4: box R0 belongs to ShowRing1, R3
// to ShowRing4. The users of this array pair the two by index.
std::array<QCheckBox*, 4> ChartToolsController::ringAspectBoxes() const
{
    Ui::AspectTablePanel& a = m_aspectTablePanel->ui;
    return {a.CBViewAspR0, a.CBViewAspR1, a.CBViewAspR2, a.CBViewAspR3};
}

// Reads the four boxes together, whichever was clicked. While the views are held the options stay
// untouched, so boxes set by the program do not write back.
void ChartToolsController::CBViewAspR1Click()
{
    if (!DM().ViewsEnabled)
        return;
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const auto boxes = ringAspectBoxes();
    bool* rings[] = {&options.ShowRing1, &options.ShowRing2, &options.ShowRing3, &options.ShowRing4};
    for (int k = 0; k < 4; ++k)
        *rings[k] = boxes[k]->isChecked();
    m_areas.views->PaintBoxRuedaPaint();
}

void ChartToolsController::SBViewRxAllClick(bool all)
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    options.ShowRing1 = options.ShowRing2 = options.ShowRing3 = options.ShowRing4 = all;
    {
        // With the flag off, CBViewAspR1Click would ignore a box changed here instead of storing a
        // half set group. The block ends before the wheel is painted, so the flag has its old
        // value again by then.
        const QScopedValueRollback<bool> quiet(DM().ViewsEnabled, false);
        for (QCheckBox* box : ringAspectBoxes())
            box->setChecked(all);
    }
    m_areas.views->PaintBoxRuedaPaint();
}

void ChartToolsController::SBViewRadixClick()
{
    DMRdx().AppOpcionesCurrent.ViewRadix = barButton(m_main.mainToolBar(), "SBViewRadix")->isChecked();
    m_areas.views->PaintBoxRuedaPaint();
}

// Copies the choice into the table's list and continues there, so both lists lead through the same
// update.
void ChartToolsController::RGSelectListAsp2Click()
{
    if (!DM().ViewsEnabled)
        return;
    m_aspectTablePanel->ui.RGSelectListAsp1->setItemIndex(m_graphPanel->ui.RGSelectListAsp2->itemIndex());
    RGSelectListAsp1Click();
}

// Toggles the graphs window and brings its button and the print action into line. On the first
// opening the graphs are computed for houses and then for signs, which leaves signs as the choice
// shown.
void ChartToolsController::ActionViewGraphExecute()
{
    TDM& contacts = DM();
    QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWGraph"));
    dock->setVisible(dock->isHidden());
    if (QToolButton* b = barButton(m_main.mainToolBar(), "SBViewGraph"))
        b->setChecked(!dock->isHidden());
    m_areas.commands->updatePrintAction(dock->isHidden());
    if (dock->isHidden())
        return;
    // The first showing computes the graphs, the later ones find them.
    if (contacts.GraphsPending) {
        // Cleared first, because UpdateAspectStats stops before the graphs while the flag is set.
        // It is still set when the window becomes visible above, which keeps the visibility
        // handler from counting as well.
        contacts.GraphsPending = false;
        m_graphPanel->ui.RGTipGraph->setItemIndex(1);
        UpdateAspectStats();
        m_graphPanel->ui.RGTipGraph->setItemIndex(0);
        UpdateAspectStats();
        ++m_graphComputations;
    }
}

// The common path for the choices that need a recount. The group points filter belongs to the sign
// graphs only, and the first two view entries change their texts with the graph kind. Before the
// first showing nothing is done.
void ChartToolsController::RGTipGraphClick()
{
    if (DM().GraphsPending)
        return;
    Ui::StatisticsPanel& g = m_graphPanel->ui;
    const bool signs = g.RGTipGraph->itemIndex() != 1;
    g.CBOnlyGroupPtos->setEnabled(signs);
    g.RGTipViewGraphElementos->setItemText(0, signs ? QStringLiteral("Grupos") : QStringLiteral("Items"));
    g.RGTipViewGraphElementos->setItemText(1, signs ? QStringLiteral("Signos") : QStringLiteral("Casas"));
    UpdateAspectStats();
}

// Steps to the next entry and returns to the first after the last: with three entries, 2 becomes
// 0. No choice (-1) also becomes 0. The count is tested first because the remainder by zero is
// undefined.
void ChartToolsController::cycleRadioGroup(RadioGroup* group)
{
    if (group->count() > 0)
        group->setItemIndex((group->itemIndex() + 1) % group->count());
    RGTipGraphClick();
}

// ---------------------------------------------------------------------------
// Orbs, returns and midpoints

void ChartToolsController::RGModOrbeAspClick()
{
    TDMRdx& unit = DMRdx();
    const int type = m_orbs->ui.RGModOrbeAsp->itemIndex();
    // The fixed orb buttons have a meaning with type 2 only, so they are enabled and disabled
    // together with it.
    for (int i = 0; i < kFixedOrbCount; ++i) {
        if (auto* b = m_orbs->findChild<QToolButton*>(QStringLiteral("SBOrbeFix%1").arg(i)))
            b->setEnabled(type == 2);
    }
    // The chosen wheel's orb type of the mode shown (within the wheel, or
    // against the first).
    const int k = m_orbs->ui.CBTRadix->currentIndex();
    // The combo box lists four charts however many are loaded, so the index is checked against the
    // slots. For a chart that is not loaded, or with no type chosen, nothing is stored.
    if (k >= 0 && k < static_cast<int>(unit.RadixSlots.size()) && type >= 0) {
        TDataRadix& chart = *unit.RadixSlots[k];
        (m_orbs->ui.RGModAspSelfOrOther->itemIndex() == 1 ? chart.OrbTypeBetween : chart.OrbTypeWithin) =
            type;
    }
    // The aspects are sought again with the new orbs before the views are drawn; in the other
    // order the views would still show the old ones.
    m_areas.filters->recomputeAspects();
    m_areas.views->RefreshMainViews(true);
}

// The orb is the button's index, from 0 to kFixedOrbCount - 1. It is stored for the mode shown,
// between the charts or within the one chosen, so the two modes keep separate orbs.
void ChartToolsController::SBOrbeFix0Click(int orb)
{
    TDMRdx& unit = DMRdx();
    const int k = m_orbs->ui.CBTRadix->currentIndex();
    if (k >= 0 && k < static_cast<int>(unit.RadixSlots.size())) {
        TDataRadix& chart = *unit.RadixSlots[k];
        (m_orbs->ui.RGModAspSelfOrOther->itemIndex() == 1 ? chart.FixedOrbBetween : chart.FixedOrbWithin) =
            orb;
    }
    m_areas.filters->recomputeAspects();
    m_areas.views->RefreshMainViews(true);
}

// Serves both the switch to the common fixed orb and the list of its values. The list can be used
// only while the switch is on its second entry.
void ChartToolsController::RGTipModOrbClick()
{
    m_orbs->ui.RGOrbesFijos->setEnabled(m_orbs->ui.RGTipModOrb->itemIndex() == 1);
    m_areas.filters->recomputeAspects();
    m_areas.views->RefreshMainViews(true);
}

// Runs when another chart or the other mode is chosen. If a template is selected, its orb model is
// applied to that chart and mode, and the controls are set to what was applied. A negative type
// leaves the controls as they are. The aspects are recomputed with or without a template.
void ChartToolsController::CBTRadixChange()
{
    Ui::OrbsPanel& o = m_orbs->ui;
    if (const std::optional<TAstroSetup> selected = m_areas.templates->selectedAstroSetup()) {
        const TemplateOrbChoice shown = ApplyTemplateOrbModel(
            DMRdx().RadixSlots, *selected, o.CBTRadix->currentIndex(), o.RGModAspSelfOrOther->itemIndex());
        if (shown.OrbType >= 0) {
            o.RGModOrbeAsp->setItemIndex(shown.OrbType);
            // The fixed orbs are chosen with "=" only; the template's is
            // pressed (none when it names none).
            o.FixedOrbButtons->setExclusive(false);
            // The group is not exclusive during this loop because an exclusive QButtonGroup does
            // not let its pressed button be released. With a fixed orb of -1 the old button would
            // otherwise stay down.
            for (int i = 0; i < kFixedOrbCount; ++i) {
                if (auto* b = m_orbs->findChild<QToolButton*>(QStringLiteral("SBOrbeFix%1").arg(i))) {
                    b->setEnabled(shown.OrbType == 2);
                    b->setChecked(i == shown.FixedOrb);
                }
            }
            o.FixedOrbButtons->setExclusive(true);
        }
    }
    m_areas.filters->recomputeAspects();
    m_areas.views->RefreshMainViews(true);
}

void ChartToolsController::SBCalcRevolutionClick()
{
    // The event is shown only after a return was found; otherwise the user gets the warning and
    // the view is not refreshed.
    if (!FindReturn(m_returns->ui.RGItemsRevolution->itemIndex())) {
        MainMessageBox(QStringLiteral("El proceso no encontró Fecha"), kMessageWarning);
        return;
    }
    m_areas.events->ShowCurrentEvent();
}

void ChartToolsController::SBPtoMedioClick()
{
    DMRdx().MidPointMode = barButton(m_main.mainToolBar(), "SBPtoMedio")->isChecked();
    // The midpoint mode calls for new charts and not just new aspects, so the fuller recomputation
    // is used here, again before the views are refreshed.
    m_areas.filters->recomputeCharts();
    m_areas.views->RefreshMainViews(true);
}

// ---------------------------------------------------------------------------
// Progressions grid

void ChartToolsController::FillProgGrid()
{
    TDMRdx& unit = DMRdx();
    if (!unit.DataProg)
        return;
    ProgGridInputs in;
    in.Setup = &unit.ParametrosCfgRdx;
    in.Options = &unit.AppOpcionesCurrent;
    in.Prog = unit.DataProg.get();
    in.ProgClave = unit.ProgClave;
    in.Table = unit.RadixViews[0].CT;
    // The cells marked by hand stay until the progressions are computed again.
    in.Computation = DM().UsageCounters[size_t(kUsageCounterProgressions)];
    // The colouring and the search are applied after the fill because they work on the grid's new
    // contents.
    m_progGrid->fill(in);
    m_progGrid->setColoured(m_areas.wheel->colouredLists());
    // A search in progress is run again from its reference on the new
    // positions; the cell chosen last stays chosen, its arc shown.
    if (m_areas.wheel->progSearchOn() && m_progRef.first >= 0)
        searchProgAspects(m_progRef);
}

// Gives no value when the progressions are missing or an index is out of range, so callers may
// pass the -1 of an unset reference or of a code that was not found. The type is checked before it
// is used to reach the column's size.
std::optional<double> ChartToolsController::progCellLongitude(int type, int item) const
{
    const TDMRdx& unit = DMRdx();
    if (!unit.DataProg || type < 0 || type >= kProgTypeCount || item < 0 ||
        item >= static_cast<int>(unit.DataProg->Columns[type].size()))
        return std::nullopt;
    return unit.DataProg->Columns[type][item].Position;
}

// Translates a clicked cell into a progression type and an item, and remembers it. With the search
// on, the arc to the reference is shown; otherwise the cell's mark is switched. Clicks during a
// running search are ignored, so it cannot change its own selection.
void ChartToolsController::SGInfoSelectCell(int row, int column)
{
    const TDMRdx& unit = DMRdx();
    if (DM().ProgSearching || !unit.DataProg || row < 2 || column < 1 || column > kProgTypeCount)
        return;
    const ProgRows& rows = m_progGrid->model().rows();
    if (row - 2 >= rows.Codes.size())
        return;
    // The columns can be reordered by the user, so the type comes from ColProg and not from the
    // column number. If ColProg holds 2, 0, 1 at its start, column 1 shows type 2. Column 0 holds
    // no progression.
    const int type = unit.AppOpcionesCurrent.ColProg[column - 1];
    if (type < 0 || type >= kProgTypeCount)
        return;
    // Two rows stand above the data, so row 2 is the first code. The code is looked up within the
    // column, as its place there need not be the row's.
    const int item = IndexOfProgCode(unit.DataProg->Columns[type], rows.Codes[row - 2]);
    m_progSel = {type, item};
    const std::optional<double> lon = progCellLongitude(type, item);
    if (!lon)
        return;
    if (m_areas.wheel->progSearchOn())
        m_areas.wheel->ShowProgSearchArc(ProgArcText(m_progRefLon, *lon));
    else
        m_progGrid->toggleMark(type, item);
}

// Relies on the click that comes with the double click: it has already stored the cell in
// m_progSel, which becomes the reference.
void ChartToolsController::SGInfoDblClick()
{
    if (m_areas.wheel->progSearchOn())
        searchProgAspects(m_progSel);
}

// Searches the grid for aspects to the reference cell. A reference without a position ends the
// method before anything changes, so the previous reference stays in force.
void ChartToolsController::searchProgAspects(std::pair<int, int> reference)
{
    WheelController* w = m_areas.wheel;
    const std::optional<double> refLon = progCellLongitude(reference.first, reference.second);
    if (!refLon)
        return;
    m_progRef = reference;
    m_progRefLon = *refLon;
    // While this flag is set SGInfoSelectCell ignores selections, so the cell chosen last survives
    // changes made to the grid by the search.
    FlagScope searching(DM().ProgSearching);
    const int count = m_progGrid->search(m_progRef.first, m_progRef.second, std::max(0, w->progSearchOrb()),
                                         w->progSearchConjunctionsOnly(), DMRdx().InfoAspectos);
    // The arc of the cell chosen last against the reference.
    if (const std::optional<double> lon = progCellLongitude(m_progSel.first, m_progSel.second))
        w->ShowProgSearchArc(ProgArcText(m_progRefLon, *lon));
    searching.restore();
    w->ShowProgSearchCount(QString::number(count));
}

// Takes over the column order after a drag. The grid numbers its columns from 1 and the options
// number the types from 0, so an order of 3, 1, 2 is stored as 2, 0, 1. Without a valid set of
// numbers the stored order is kept and the grid is arranged by it again.
void ChartToolsController::SGInfoColumnMoved()
{
    if (const auto numbers = m_progGrid->shownColumnNumbers()) {
        TAppOpciones& options = DMRdx().AppOpcionesCurrent;
        for (int c = 0; c < kProgTypeCount; ++c)
            options.ColProg[size_t(c)] = (*numbers)[size_t(c)] - 1;
    }
    m_progGrid->reorderColumns();
}

void ChartToolsController::SBSearchProgClick()
{
    const bool down = m_areas.wheel->progSearchOn();
    m_progGrid->clearMarks(down);
    // Switching the search on or off drops the reference, so FillProgGrid does not repeat an old
    // search. A new one starts with the next double click.
    m_progRef = {-1, -1};
    m_areas.wheel->ShowProgSearchState(down);
}

// ---------------------------------------------------------------------------
// Dignity matrix and point values

void ChartToolsController::ActionViewPtosDigExecute()
{
    QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWPtoDig"));
    dock->setVisible(dock->isHidden());
    if (QToolButton* b = barButton(m_main.mainToolBar(), "SBViewPtosDign"))
        b->setChecked(!dock->isHidden());
    dock->raise();
}

void ChartToolsController::SBRegModClick(int mode)
{
    PointMatrixPanels panels = pointMatrixPanels();
    ShowDignityMatrix(panels, mode);
}

// Opens the menu of dignity codes on a left click with Ctrl held. The position is relative to the
// grid's viewport, where the events are caught, and indexAt expects exactly that.
void ChartToolsController::SGMatDigMouseDown(QMouseEvent* event)
{
    QTableWidget* grid = m_dignity->ui.SGMatDig;
    if (event->button() != Qt::LeftButton || !event->modifiers().testFlag(Qt::ControlModifier))
        return;
    const QModelIndex cell = grid->indexAt(event->position().toPoint());
    // Outside the cells the index is invalid and its row is -1, so this test refuses empty ground
    // as well as the header row and column.
    if (cell.row() < 1 || cell.column() < 1 || cell.row() > kPointCount || cell.column() > kSignCount)
        return;
    // Kept for ValMatDig01Click, which runs later, when a menu entry is chosen. As with the aspect
    // cell, x is the column and y the row.
    m_dignityCell = {cell.column(), cell.row()};
    const int code = DMRdx().Dignity.MatDig[cell.row() - 1][cell.column() - 1];
    m_dignitySign->setText(DignityCellCaption(cell.column(), cell.row(), PointNames(), SignNames()));
    // The title and the separator have no Tag. An unset property would read as 0 and match the
    // neutral code, so its presence is tested first.
    for (QAction* item : m_dignityMenu->actions())
        item->setChecked(item->property("Tag").isValid() && item->property("Tag").toInt() == code);
    m_dignityMenu->popup(grid->viewport()->mapToGlobal(grid->visualRect(cell).bottomRight()));
}

void ChartToolsController::ValMatDig01Click(int code)
{
    const QPoint cell = m_dignityCell;
    if (cell.x() < 1 || cell.y() < 1)
        return;
    // Written before the item's text, because the delegate paints from the matrix and the text
    // change makes the cell repaint. Cell (5, 3) is MatDig[2][4].
    DMRdx().Dignity.MatDig[cell.y() - 1][cell.x() - 1] = code;
    if (QTableWidgetItem* item = m_dignity->ui.SGMatDig->item(cell.y(), cell.x()))
        item->setText(QString::number(code));
    m_areas.views->RefreshMainViews(true);
}

// Called with the number in the box's name, which starts at 1: "RxC5" goes into PtosCusp[4].
// Changes made by the program while the matrix is loading are ignored, because the code that makes
// them stores the values itself and updates the totals once at the end.
void ChartToolsController::RxP1Change(int tag, bool house)
{
    if (DMRdx().PointMatrixLoading || tag < 1)
        return;
    DignityTables& tables = DMRdx().Dignity;
    const QString name = (house ? QStringLiteral("RxC%1") : QStringLiteral("RxP%1")).arg(tag);
    auto* edit = m_dignity->findChild<QDoubleSpinBox*>(name);
    if (!edit)
        return;
    if (house && tag <= kCuspCount)
        tables.PtosCusp[tag - 1] = static_cast<float>(edit->value());
    else if (!house && tag <= kPointCount)
        tables.PtosItems[tag - 1] = static_cast<float>(edit->value());
    PointMatrixPanels panels = pointMatrixPanels();
    UpdatePointTotals(panels);
}

// "None" also sets the points' values to zero, while "all" leaves the stored values as they are. A
// value can be edited afterwards only if its point is shown in the setup.
void ChartToolsController::SBAllPlanetaClick(bool all)
{
    DignityTables& tables = DMRdx().Dignity;
    const auto& items = DMRdx().ParametrosCfgRdx.Items;
    {
        // setValue sends valueChanged for each box, and without this flag RxP1Change would compute
        // the totals again for every one of them.
        const FlagScope loading(DMRdx().PointMatrixLoading);
        for (int i = 0; i < kPointCount; ++i) {
            tables.PtosItemsView[i] = all;
            if (!all)
                tables.PtosItems[i] = 0;
            auto* box = m_dignity->findChild<QCheckBox*>(QStringLiteral("CP%1").arg(i + 1));
            auto* edit = m_dignity->findChild<QDoubleSpinBox*>(QStringLiteral("RxP%1").arg(i + 1));
            if (box && box->isEnabled())
                box->setChecked(all);
            if (edit) {
                // The value comes from the table, so the table must have been cleared above before
                // this is reached.
                edit->setEnabled(i < static_cast<int>(items.size()) && items[i].Shown && all);
                edit->setValue(tables.PtosItems[i]);
            }
        }
    }
    PointMatrixPanels panels = pointMatrixPanels();
    UpdatePointTotals(panels);
}

// Unlike the points, the houses keep their values with "none"; the boxes are merely closed to
// editing and the view flags cleared.
void ChartToolsController::SBAllCasaClick(bool all)
{
    DignityTables& tables = DMRdx().Dignity;
    {
        const FlagScope loading(DMRdx().PointMatrixLoading);
        for (int h = 0; h < kCuspCount; ++h) {
            tables.PtosCuspView[h] = all;
            auto* box = m_dignity->findChild<QCheckBox*>(QStringLiteral("CC%1").arg(h + 1));
            auto* edit = m_dignity->findChild<QDoubleSpinBox*>(QStringLiteral("RxC%1").arg(h + 1));
            if (box && box->isEnabled())
                box->setChecked(all);
            if (edit)
                edit->setEnabled(all);
        }
    }
    PointMatrixPanels panels = pointMatrixPanels();
    UpdatePointTotals(panels);
}

// Gives one value to the points (tag 0), the houses (tag 1) or both (tag 2). The tables are
// written here directly, since RxP1Change does nothing while the loading flag is set.
void ChartToolsController::SBPtoToAllClick(int tag)
{
    DignityTables& tables = DMRdx().Dignity;
    const double value = m_dignity->ui.CEValuePtoAll->value();
    {
        const FlagScope loading(DMRdx().PointMatrixLoading);
        if (tag == 0 || tag == 2) {
            for (int i = 0; i < kPointCount; ++i) {
                auto* edit = m_dignity->findChild<QDoubleSpinBox*>(QStringLiteral("RxP%1").arg(i + 1));
                if (!edit)
                    continue;
                // A point whose box is disabled takes part with 0, so values do not reach points
                // that are switched off.
                edit->setValue(edit->isEnabled() ? value : 0.0);
                // Read back from the box, because QDoubleSpinBox rounds to its decimals and keeps
                // the value within its range.
                tables.PtosItems[i] = static_cast<float>(edit->value());
            }
        }
        if (tag == 1 || tag == 2) {
            for (int h = 0; h < kCuspCount; ++h) {
                auto* edit = m_dignity->findChild<QDoubleSpinBox*>(QStringLiteral("RxC%1").arg(h + 1));
                if (!edit)
                    continue;
                edit->setValue(value);
                tables.PtosCusp[h] = static_cast<float>(value);
            }
        }
    }
    PointMatrixPanels panels = pointMatrixPanels();
    UpdatePointTotals(panels);
}

// ---------------------------------------------------------------------------
// Windows and connections

void ChartToolsController::buildChartToolWindows()
{
    m_aspectTablePanel = new AspectTablePanel;
    m_aspectTable = new AspectTable(m_aspectTablePanel->ui.PanelAspectTable);
    m_aspectTablePanel->ui.PanelAspectTable->layout()->addWidget(m_aspectTable);
    m_main.toolWindow(QStringLiteral("TWAspectario"))->setWidget(m_aspectTablePanel);
    m_graphPanel = new StatisticsPanel;
    for (int m = 0; m < 2; ++m)
        m_statGraphs[m] = m_graphPanel->ui.PanelContentAllGraph->panel(m);
    QDockWidget* graphsWindow = m_main.toolWindow(QStringLiteral("TWGraph"));
    graphsWindow->setWidget(m_graphPanel);
    // Graphs that missed a change while their window was hidden are counted
    // when it shows again (the first showing counts them anyway).
    connectCommand(graphsWindow, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // Before the first showing the pending flag leaves the count to ActionViewGraphExecute.
        // UpdateAspectStats clears the stale flag itself once it reaches the graphs.
        if (visible && m_graphsStale && !DM().GraphsPending)
            UpdateAspectStats();
    });

    // The table and the graphs open as windows of their own over the wheel.
    const std::tuple<const char*, QPoint, QSize> floating[] = {{"TWAspectario", {640, 80}, {620, 560}},
                                                               {"TWGraph", {100, 100}, {900, 620}},
                                                               {"TWDispositores", {560, 120}, {520, 300}}};
    for (const auto& [name, place, size] : floating) {
        QDockWidget* dock = m_main.toolWindow(QLatin1String(name));
        // Floating comes before the geometry, since the place and size of a docked window are
        // decided by the main window's layout.
        dock->setFloating(true);
        dock->setGeometry(QRect(place, size));
    }

    m_progGrid = new ProgTableGrid;
    m_progGrid->grid()->setObjectName(QStringLiteral("SGInfo"));
    // The wheel's controller receives the grid to hold, while this controller goes on filling it
    // and answering its clicks.
    m_areas.wheel->HoldProgGrid(m_progGrid);

    // The grid's own row 0 and column 0 carry the sign and point glyphs.
    QTableWidget* dignities = m_dignity->ui.SGMatDig;
    dignities->setItemDelegate(new DignityCellDelegate(dignities));
    // The table's built-in headers would stand beside the drawn ones in row 0 and column 0, so
    // they are hidden.
    dignities->horizontalHeader()->hide();
    dignities->verticalHeader()->hide();
    dignities->horizontalHeader()->setDefaultSectionSize(26);
    dignities->verticalHeader()->setDefaultSectionSize(18);

    m_dignityMenu = new QMenu(&m_main);
    m_dignityMenu->setObjectName(QStringLiteral("PopupMenuDignidad"));
    m_dignitySign = m_dignityMenu->addAction(QString());
    m_dignitySign->setObjectName(QStringLiteral("IdItemSign"));
    // Serves as the menu's title and cannot be chosen. SGMatDigMouseDown sets its text for the
    // clicked cell before each opening.
    m_dignitySign->setEnabled(false);
    m_dignityMenu->addSeparator();
    const char16_t* codes[] = {u"        Neutro", u"  +  : Domicilio", u"  -   : Caida", u"++ : Exaltación",
                               u" - - : Exilio"};
    // An entry's place in the list is the code written into the matrix: 0 for neutral up to 4 for
    // exile. Reordering the texts would change the meaning of stored codes. The object names count
    // from 1, so code 0 is "ValMatDig01".
    for (int code = 0; code < 5; ++code) {
        QAction* item = m_dignityMenu->addAction(QString::fromUtf16(codes[code]));
        item->setObjectName(QStringLiteral("ValMatDig%1").arg(code + 1, 2, 10, QLatin1Char('0')));
        item->setProperty("Tag", code);
        item->setCheckable(true);
        connectCommand(item, &QAction::triggered, this, [this, code] { ValMatDig01Click(code); });
    }
}

void ChartToolsController::connectToolWindowControls()
{
    // The connections below reach into panels and grids directly, so buildChartToolWindows must
    // have made them already.
    Ui::AspectTablePanel& a = m_aspectTablePanel->ui;
    connectCommand(a.RGSelectListAsp1, &RadioGroup::itemClicked, this, [this] { RGSelectListAsp1Click(); });
    connectCommand(a.SBViewAspectInfo, &QToolButton::clicked, this, [this] {
        m_aspectTablePanel->ui.PanelDetailAspect->setVisible(
            m_aspectTablePanel->ui.SBViewAspectInfo->isChecked());
        PaintBoxAspectDetailsPaint();
    });
    // The picture is made at the box's exact size and does not scale, so it is drawn again at each
    // change of size. The other paint boxes are connected for the same reason.
    connectCommand(a.PaintBoxAspectDetails, &PaintBox::resized, this,
                   &ChartToolsController::PaintBoxAspectDetailsPaint, CommandReport::Log);
    // SGTableAspectsSelectCell: every click on a cell and every move with the keys.
    ConnectCellClick(m_aspectTable->grid(), this, [this](const QModelIndex& cell) {
        ShowAspectCellInfo(cell.column(), cell.row());
        m_aspectTable->grid()->viewport()->update();
    });
    connectCommand(a.CBResaltItems, &QCheckBox::toggled, this,
                   [this](bool on) { m_aspectTable->setHighlight(on); });
    // The connection above reacts to changes only, so the check box's starting state is passed on
    // once by hand.
    m_aspectTable->setHighlight(a.CBResaltItems->isChecked());
    connectCommand(a.RxSliderAspFuerza, &QSlider::valueChanged, this,
                   &ChartToolsController::RxSliderAspFuerzaChange);
    for (QCheckBox* box : ringAspectBoxes())
        connectCommand(box, &QCheckBox::clicked, this, &ChartToolsController::CBViewAspR1Click);
    connectCommand(a.SBViewRxAll, &QToolButton::clicked, this, [this] { SBViewRxAllClick(true); });
    connectCommand(a.SBViewRxNone, &QToolButton::clicked, this, [this] { SBViewRxAllClick(false); });
    connectCommand(barButton(m_main.mainToolBar(), "SBViewRadix"), &QToolButton::clicked, this,
                   &ChartToolsController::SBViewRadixClick);
    {
        const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
        const bool rings[] = {options.ShowRing1, options.ShowRing2, options.ShowRing3, options.ShowRing4};
        const auto boxes = ringAspectBoxes();
        for (int k = 0; k < 4; ++k)
            boxes[k]->setChecked(rings[k]);
        // setValue sends valueChanged, which would refresh the main views during the setup. The
        // label is therefore set here too. The check boxes need no blocker, since they are
        // connected through clicked, which setChecked does not send.
        const QSignalBlocker quiet(a.RxSliderAspFuerza);
        a.RxSliderAspFuerza->setValue(options.AspectStrengthMin);
        a.LabelAspFuerza->setText(QStringLiteral("%1%").arg(options.AspectStrengthMin));
    }
    Ui::StatisticsPanel& g = m_graphPanel->ui;
    connectCommand(g.RGTipGraph, &RadioGroup::itemClicked, this, [this] { RGTipGraphClick(); });
    connectCommand(g.RGSelectListAsp2, &RadioGroup::itemClicked, this, [this] { RGSelectListAsp2Click(); });
    for (RadioGroup* group : {g.RGTwoModelos, g.RGTipViewGraphElementos, g.RGTipSumPtos, g.RGTip3D})
        connectCommand(group, &RadioGroup::itemClicked, this, [this] { RGTipGraphClick(); });
    // The label style needs no new count, so the graphs are restyled as they stand.
    connectCommand(g.RGGraphTipLabel, &RadioGroup::itemClicked, this, [this] {
        StyleStatGraphs(*m_graphPanel->ui.PanelContentAllGraph, GraphsLayoutOf(m_graphPanel->ui));
    });
    connectCommand(g.SBView3DUp, &QToolButton::clicked, this,
                   [this] { StepStatGraphsDepth(*m_graphPanel->ui.PanelContentAllGraph, true); });
    connectCommand(g.SBView3DDown, &QToolButton::clicked, this,
                   [this] { StepStatGraphsDepth(*m_graphPanel->ui.PanelContentAllGraph, false); });
    // A double click on a graph shows or hides the choices above them.
    connectCommand(g.PanelContentAllGraph, &StatGraphsArea::graphDoubleClicked, this, [this] {
        // Hiding the choices changes the room left for the graphs, so they are laid out again.
        m_graphPanel->ui.PanelContGraph->setVisible(m_graphPanel->ui.PanelContGraph->isHidden());
        LayOutStatGraphs(m_graphPanel->ui);
    });
    connectCommand(
        g.PanelContentAllGraph, &StatGraphsArea::resized, this,
        [this] { LayOutStatGraphs(m_graphPanel->ui); }, CommandReport::Log);
    // "UC" is there while "VC" is down; both draw the cell's detail again.
    for (QToolButton* b : {a.SBViewContacto, a.SBViewOnlyContacto})
        connectCommand(b, &QToolButton::clicked, this, [this] {
            Ui::AspectTablePanel& t = m_aspectTablePanel->ui;
            t.SBViewOnlyContacto->setVisible(t.SBViewContacto->isChecked());
            if (m_aspectCell.x() >= 0)
                ShowAspectCellInfo(m_aspectCell.x(), m_aspectCell.y());
        });
    connectCommand(a.CBOnlyProg, &QCheckBox::clicked, this, [this] { UpdateAspectStats(); });
    for (QCheckBox* b : {g.CBViewTitle, g.CBGraphsColor, g.CBOnlyGroupPtos, g.CBRegOcuOne})
        connectCommand(b, &QCheckBox::clicked, this, [this] { RGTipGraphClick(); });

    connectCommand(a.SBPrintAspectario, &QToolButton::clicked, m_areas.output,
                   &OutputController::SBPrintAspectarioClick);
    {
        PaintBox* boxes[] = {g.PaintBoxGrapEcl, g.PaintBoxGrapAsc, g.PaintBoxGrapProg};
        for (int tag = 0; tag < 3; ++tag)
            connectCommand(
                boxes[tag], &PaintBox::resized, this, [this, tag] { PaintBoxGrapEclPaint(tag); },
                CommandReport::Log);
    }
    // The date step's amount is also the symbolic key's time unit: its
    // change shows the rates again, a double click recomputes.
    m_areas.events->connectStepAmount(
        this,
        [this] {
            // The panel is asked for at each change because it may not exist yet; without it the
            // change has no effect here.
            if (m_areas.hosted->symbolicKeyPanel())
                m_areas.hosted->symbolicKeyPanel()->RSProgClaveChange();
        },
        new DoubleClickFilter(this, [this] {
            if (m_areas.hosted->symbolicKeyPanel())
                m_areas.hosted->symbolicKeyPanel()->SBCalcClaveClick();
        }));
    connectCommand(m_dispositors->ui.PBDispositores, &PaintBox::resized, this,
                   &ChartToolsController::PBDispositoresPaint, CommandReport::Log);
    connectCommand(g.SBPrintGraphs, &QToolButton::clicked, m_areas.output,
                   &OutputController::SBPrintGraphsClick);

    Ui::OrbsPanel& o = m_orbs->ui;
    connectCommand(o.RGModOrbeAsp, &RadioGroup::itemClicked, this, [this] { RGModOrbeAspClick(); });
    for (int i = 0; i < kFixedOrbCount; ++i) {
        auto* b = m_orbs->findChild<QToolButton*>(QStringLiteral("SBOrbeFix%1").arg(i));
        connectCommand(b, &QToolButton::clicked, this, [this, i] { SBOrbeFix0Click(i); });
    }
    connectCommand(o.RGTipModOrb, &RadioGroup::itemClicked, this, [this] { RGTipModOrbClick(); });
    connectCommand(o.RGOrbesFijos, &RadioGroup::itemClicked, this, [this] { RGTipModOrbClick(); });
    // activated is sent for a user's choice only, so filling the list below does not run
    // CBTRadixChange.
    connectCommand(o.CBTRadix, &QComboBox::activated, this, &ChartToolsController::CBTRadixChange);
    connectCommand(o.RGModAspSelfOrOther, &RadioGroup::itemClicked, this, [this] { CBTRadixChange(); });
    o.CBTRadix->addItems(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // Matches the state before the common fixed orb is switched on; RGTipModOrbClick opens the
    // list then.
    o.RGOrbesFijos->setEnabled(false);
    connectCommand(m_returns->ui.SBCalcRevolution, &QPushButton::clicked, this,
                   &ChartToolsController::SBCalcRevolutionClick);
    connectCommand(barButton(m_main.mainToolBar(), "SBPtoMedio"), &QToolButton::clicked, this,
                   &ChartToolsController::SBPtoMedioClick);

    QTableView* grid = m_progGrid->grid();
    // Every click on a cell (the current one again included) and every move
    // with the keys.
    ConnectCellClick(grid, this,
                     [this](const QModelIndex& cell) { SGInfoSelectCell(cell.row(), cell.column()); });
    connectCommand(grid, &QTableView::doubleClicked, this, [this] { SGInfoDblClick(); });
    connectCommand(m_progGrid, &ProgTableGrid::columnMoved, this, &ChartToolsController::SGInfoColumnMoved);
    grid->installEventFilter(&m_main);
    m_progGrid->setColoured(m_areas.wheel->colouredLists());

    Ui::DignityPanel& d = m_dignity->ui;
    for (QToolButton* b : {d.SBRegMod, d.SBRegAnt, d.SBRegModAnt}) {
        const int mode = b->property("Tag").toInt();
        connectCommand(b, &QToolButton::clicked, this, [this, mode] { SBRegModClick(mode); });
    }
    // An item view receives its mouse events on its viewport, so the filter is installed there and
    // not on the grid.
    d.SGMatDig->viewport()->installEventFilter(&m_main);
    // The point (CP, RxP) and house (CC, RxC) check boxes and values.
    for (const bool house : {false, true}) {
        for (int n = 1; n <= (house ? kCuspCount : kPointCount); ++n) {
            auto* box = m_dignity->findChild<QCheckBox*>(
                (house ? QStringLiteral("CC%1") : QStringLiteral("CP%1")).arg(n));
            auto* edit = m_dignity->findChild<QDoubleSpinBox*>(
                (house ? QStringLiteral("RxC%1") : QStringLiteral("RxP%1")).arg(n));
            // clicked comes from the user alone, so the boxes set by the "all" and "none" buttons
            // do not run this.
            connectCommand(box, &QCheckBox::clicked, this, [this, box, house] {
                PointMatrixPanels panels = pointMatrixPanels();
                if (house)
                    CuspPointsCheckChanged(panels, box);
                else
                    ItemPointsCheckChanged(panels, box);
            });
            connectCommand(edit, &QDoubleSpinBox::valueChanged, this,
                           [this, n, house] { RxP1Change(n, house); });
        }
    }
    connectCommand(d.SBAllPlaneta, &QToolButton::clicked, this, [this] { SBAllPlanetaClick(true); });
    connectCommand(d.SBAllPlanetaNone, &QToolButton::clicked, this, [this] { SBAllPlanetaClick(false); });
    connectCommand(d.SBAllCasa, &QToolButton::clicked, this, [this] { SBAllCasaClick(true); });
    connectCommand(d.SBAllCasaNone, &QToolButton::clicked, this, [this] { SBAllCasaClick(false); });
    for (QToolButton* b : {d.SBPtoToItems, d.SBPtoToCusp, d.SBPtoToAll}) {
        const int tag = b->property("Tag").toInt();
        connectCommand(b, &QToolButton::clicked, this, [this, tag] { SBPtoToAllClick(tag); });
    }

    // Buttons that show their tool window while down; closing the window
    // releases them.
    const std::pair<const char*, const char*> shown[] = {{"SBRevolution", "TWRevolution"},
                                                         {"SBTipCalculate", "TWTipCalculateRadix"},
                                                         {"SBViewOrbes", "TWOrbes"}};
    for (const auto& [buttonName, dockName] : shown) {
        QToolButton* button = barButton(m_main.mainToolBar(), buttonName);
        QDockWidget* dock = m_main.toolWindow(QLatin1String(dockName));
        // The button's down state arrives as the argument and becomes the window's visibility.
        connect(button, &QToolButton::clicked, dock, &QWidget::setVisible);
        // visibilityChanged is also sent when a docked window is merely covered by another tab.
        // Testing isHidden keeps the button down in that case and releases it only when the window
        // is really closed.
        connect(dock, &QDockWidget::visibilityChanged, button, [button, dock] {
            if (dock->isHidden())
                button->setChecked(false);
        });
    }
    connectCommand(barButton(m_main.mainToolBar(), "SBViewAllContacts"), &QToolButton::clicked, this, [this] {
        m_main.toolWindow(QStringLiteral("TWInfo00"))->setVisible(m_areas.wheel->allContactsShown());
    });
    connectCommand(barButton(m_main.mainToolBar(), "SBViewInfoItem"), &QToolButton::clicked, this,
                   [this](bool down) {
                       DMRdx().AppOpcionesCurrent.InfoItem = down;
                       m_areas.views->RefreshMainViews(true);
                   });
    connectCommand(barButton(m_main.mainToolBar(), "SBViewIconAsp"), &QToolButton::clicked, this,
                   [this](bool down) {
                       DMRdx().AppOpcionesCurrent.DrawIconAspect = down;
                       m_areas.views->RefreshMainViews(true);
                   });
}
