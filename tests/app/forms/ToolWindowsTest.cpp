#include "app/MainAreas.h"
#include "app/PaintBox.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_Routines.h"
#include "drawing/Canvas.h"
#include "drawing/DrawContext.h"
#include "drawing/KSTR_ChartTables.h"

#include "model/KSTR_AspCalc.h"
#include "model/KSTR_AstroCalc.h"
#include "platform/CommandGuard.h"
#include "platform/FileUtil.h"
#include "tests/app/AppFixture.h"
#include "tests/app/PanelControls.h"
#include "tools/KSTR_AspectStats.h"
#include "tools/KSTR_ProgTable.h"
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/FixedPointPanel.h"
#include "tools/forms/KSTR_AspectTable.h"
#include "tools/forms/KSTR_ProgTableGrid.h"
#include "tools/forms/KSTR_StatGraphs.h"
#include "tools/forms/SymbolicKeyPanel.h"
#include "tools/forms/TFormTransitGraphics.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <map>

namespace {

using ToolWindowsTest = ProgramTest;

const TDataRadix& chart1() { return *DMRdx().RadixSlots[0]; }

// Whether the orbs window's fixed-orb buttons can be chosen ("=" chosen).
bool fixedOrbsEnabled(TFormMain& main)
{
    return main.areas()
        .charts->orbsPanel()
        ->findChild<QToolButton*>(QStringLiteral("SBOrbeFix0"))
        ->isEnabled();
}

// The point-point cells the first chart's aspects should fill, worked out
// from its aspect list (every point marked in the views): both points shown
// in the table, the definition
// active and the aspect at least as exact as the strength threshold; the
// cell of a pair and its mirror hold the aspect's index.
std::map<std::pair<int, int>, int> expectedPointCells()
{
    const TDMRdx& unit = DMRdx();
    const AspectTableLayout layout = AspectTableRows(unit.ParametrosCfgRdx);
    std::map<std::pair<int, int>, int> cells;
    const auto& aspects = chart1().Aspects;
    for (size_t i = 0; i < aspects.size(); ++i) {
        const TAspecto& a = aspects[i];
        if (a.Group != kGroupPointPoint || a.Definition < 0 ||
            a.Definition >= static_cast<int>(unit.InfoAspectos.size()) ||
            !unit.InfoAspectos[a.Definition].IsActive ||
            a.Exactness < unit.AppOpcionesCurrent.AspectStrengthMin)
            continue;
        const int first = layout.PointRow[a.First], second = layout.PointRow[a.Second];
        if (first <= 0 || second <= 0)
            continue;
        cells[{second, first}] = static_cast<int>(i);
        cells[{first, second}] = static_cast<int>(i);
    }
    return cells;
}

// The point-point cells the table shows.
std::map<std::pair<int, int>, int> shownPointCells(const AspectTableModel& model)
{
    const AspectTableLayout layout = AspectTableRows(DMRdx().ParametrosCfgRdx);
    int pointRows = 0;
    for (int row : layout.PointRow)
        pointRows = std::max(pointRows, row);
    std::map<std::pair<int, int>, int> cells;
    for (int r = 1; r <= pointRows; ++r) {
        for (int c = 1; c <= pointRows; ++c) {
            const QString text = model.index(r, c).data().toString();
            if (!text.isEmpty())
                cells[{r, c}] = text.toInt();
        }
    }
    return cells;
}

} // namespace

TEST_F(ToolWindowsTest, TheAspectTableShowsTheChartsAspectsAndFollowsATimeStep)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    // Every point marked in the views, so that every aspect between shown
    // points counts.
    for (TDataRoot& item : DMRdx().ItemsView)
        item.Shown = true;
    main().areas().eventSlots->LoadEventIntoSlot(person);
    QDockWidget* table = main().toolWindow(QStringLiteral("TWAspectario"));
    ASSERT_TRUE(table->isHidden());
    main().areas().charts->ActionViewAspectTableExecute();
    EXPECT_FALSE(table->isHidden());
    EXPECT_TRUE(
        main().mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBViewAspectario"))->isChecked());

    const auto before = expectedPointCells();
    ASSERT_GT(before.size(), 4u) << "a birth chart has aspects between its planets";
    EXPECT_EQ(shownPointCells(main().areas().charts->aspectTableModel()), before);
    EXPECT_TRUE(main().areas().charts->aspectTableCaption().startsWith(QStringLiteral("R1: ")))
        << main().areas().charts->aspectTableCaption().toStdString();

    // A week later the Moon has moved about 90 degrees: other aspects, and
    // the table shows them without being asked.
    main().areas().events->RBMD1Click(5);
    controls(main().datePanel()).RxDeltaStepTime->setValue(7);
    main().areas().events->ActionControlMoveDateNextExecute();
    const auto after = expectedPointCells();
    EXPECT_NE(after, before);
    EXPECT_EQ(shownPointCells(main().areas().charts->aspectTableModel()), after);
    // The cells are painted later, from what the table was given.
    const QImage picture = main().areas().charts->aspectTablePanel()->grab().toImage();
    EXPECT_FALSE(picture.isNull());

    main().areas().charts->ActionViewAspectTableExecute();
    EXPECT_TRUE(table->isHidden());
    EXPECT_FALSE(
        main().mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBViewAspectario"))->isChecked());
}

TEST_F(ToolWindowsTest, TheGraphsAreComputedOnTheirFirstShowingOnly)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    QDockWidget* graphs = main().toolWindow(QStringLiteral("TWGraph"));
    ASSERT_TRUE(DM().GraphsPending);
    main().areas().charts->ActionViewGraphExecute();
    EXPECT_FALSE(graphs->isHidden());
    EXPECT_FALSE(DM().GraphsPending);
    EXPECT_EQ(main().areas().charts->graphComputations(), 1);
    EXPECT_EQ(controls(main().areas().charts->statisticsPanel()).RGTipGraph->itemIndex(), 0)
        << "the sign graphs are shown first";
    main().areas().charts->ActionViewGraphExecute();
    EXPECT_TRUE(graphs->isHidden());
    main().areas().charts->ActionViewGraphExecute();
    EXPECT_EQ(main().areas().charts->graphComputations(), 1) << "the second showing finds them";

    // The model and "Ver por:" choices move to their next entry and wrap.
    RadioGroup* models = controls(main().areas().charts->statisticsPanel()).RGTwoModelos;
    const int count = models->count();
    ASSERT_GT(count, 1);
    const int start = models->itemIndex();
    for (int k = 1; k <= count; ++k) {
        main().areas().charts->cycleRadioGroup(models);
        EXPECT_EQ(models->itemIndex(), (start + k) % count);
    }
}

TEST_F(ToolWindowsTest, OnlyTheEqualOrbChoiceEnablesTheFixedOrbButtons)
{
    RadioGroup* choice = controls(main().areas().charts->orbsPanel()).RGModOrbeAsp;
    for (int type : {2, 0, 1, 2}) {
        choice->setItemIndex(type);
        main().areas().charts->RGModOrbeAspClick();
        for (int i = 0; i < kFixedOrbCount; ++i) {
            auto* b = main().areas().charts->orbsPanel()->findChild<QToolButton*>(
                QStringLiteral("SBOrbeFix%1").arg(i));
            ASSERT_NE(b, nullptr) << i;
            EXPECT_EQ(b->isEnabled(), type == 2) << type << " " << i;
        }
    }
}

TEST_F(ToolWindowsTest, AllHouseFlagsAreSetAndClearedTogether)
{
    DignityTables& tables = DMRdx().Dignity;
    const auto points = tables.PtosItemsView;
    main().areas().charts->SBAllCasaClick(false);
    for (bool shown : tables.PtosCuspView)
        EXPECT_FALSE(shown);
    main().areas().charts->SBAllCasaClick(true);
    for (bool shown : tables.PtosCuspView)
        EXPECT_TRUE(shown);
    EXPECT_EQ(tables.PtosItemsView, points) << "the point flags are not touched";
}

TEST_F(ToolWindowsTest, TheProgressionsGridMarksCellsAndSearchesFromOne)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().views->SBMViewRuedaClick(1); // the wheel and the lists
    DMRdx().AppOpcionesCurrent.ViewCol.fill(true);
    main().areas().eventSlots->LoadEventIntoSlot(person);
    main().areas().views->RefreshMainViews(true);
    ProgTableGrid* grid = main().areas().charts->progGrid();
    QTableView* view = grid->grid();
    view->resize(900, 600);
    const ProgRows& rows = grid->model().rows();
    ASSERT_GT(rows.PointRows, 5);
    EXPECT_EQ(grid->model().rowCount(), 2 + rows.Codes.size());
    int column = 1;
    while (column <= kProgTypeCount && view->isColumnHidden(column))
        ++column;
    ASSERT_LE(column, kProgTypeCount);
    const int type = DMRdx().AppOpcionesCurrent.ColProg[column - 1];
    const QModelIndex sun = grid->model().index(2, column);
    ASSERT_FALSE(sun.data().toString().isEmpty()) << "the Sun's progressed position";
    const int item = IndexOfProgCode(DMRdx().DataProg->Columns[type], rows.Codes[0]);

    // Without the search a click marks the cell, a second one unmarks it.
    auto click = [&](const QModelIndex& cell) {
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
    };
    click(sun);
    EXPECT_TRUE(grid->marks().inOrb(type, item));
    click(sun);
    EXPECT_FALSE(grid->marks().inOrb(type, item));
    // The keyboard selects as the mouse does.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    const int moon = IndexOfProgCode(DMRdx().DataProg->Columns[type], rows.Codes[1]);
    EXPECT_TRUE(grid->marks().inOrb(type, moon));

    // The search: the double-clicked cell is the reference, the count of
    // cells in orb is the button's caption, and a time step searches again.
    Ui::WheelArea& w = controls(main().wheelArea());
    w.SBSearchProg->click();
    EXPECT_FALSE(w.LabelInfoOrbeAspecto->isHidden());
    main().areas().charts->SGInfoSelectCell(2, column);
    main().areas().charts->SGInfoDblClick();
    EXPECT_TRUE(grid->marks().reference(type, item));
    EXPECT_TRUE(grid->marks().inOrb(type, item)) << "the reference meets itself";
    bool number = false;
    w.SBSearchProg->text().toInt(&number);
    EXPECT_TRUE(number) << w.SBSearchProg->text().toStdString();
    EXPECT_TRUE(w.LabelInfoOrbeAspecto->text().contains(QStringLiteral("(v)")));
    main().areas().events->ActionControlMoveDateNextExecute();
    EXPECT_TRUE(grid->marks().reference(type, item)) << "the search follows the step";

    // Shift+Esc clears the marks.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_FALSE(grid->marks().reference(type, item));
    EXPECT_FALSE(grid->marks().inOrb(type, item));
}

TEST_F(ToolWindowsTest, TheStrengthThresholdAndTheRingChoicesReachTheViews)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    for (TDataRoot& item : DMRdx().ItemsView)
        item.Shown = true;
    main().areas().eventSlots->LoadEventIntoSlot(person);
    main().areas().charts->ActionViewAspectTableExecute();
    Ui::AspectTablePanel& a = controls(main().areas().charts->aspectTablePanel());
    const size_t all = shownPointCells(main().areas().charts->aspectTableModel()).size();

    // Only aspects at least 70% exact are left in the table.
    a.RxSliderAspFuerza->setValue(70);
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspectStrengthMin, 70);
    EXPECT_EQ(a.LabelAspFuerza->text(), QStringLiteral("70%"));
    const auto strong = shownPointCells(main().areas().charts->aspectTableModel());
    EXPECT_EQ(strong, expectedPointCells());
    EXPECT_LT(strong.size(), all);
    for (const auto& [cell, index] : strong)
        EXPECT_GE(chart1().Aspects[index].Exactness, 70.0f);

    // "N" and "T" set the four rings' aspect options and their boxes.
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    for (bool shown : {false, true}) {
        (shown ? a.SBViewRxAll : a.SBViewRxNone)->click();
        EXPECT_EQ(options.ShowRing1, shown);
        EXPECT_EQ(options.ShowRing4, shown);
        EXPECT_EQ(a.CBViewAspR2->isChecked(), shown);
    }
    a.CBViewAspR1->click();
    EXPECT_FALSE(options.ShowRing2);
    EXPECT_TRUE(options.ShowRing1);
}

namespace {

// How many pixels of a picture satisfy a test.
template <class Test>
int countPixels(const QImage& picture, const QRect& area, Test&& test)
{
    int n = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += test(QColor(picture.pixel(x, y))) ? 1 : 0;
    }
    return n;
}

bool blueish(const QColor& c) { return c.blue() > 100 && c.red() < 90 && c.green() < 90; }
bool reddish(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

} // namespace

TEST_F(ToolWindowsTest, TheDispositorsWindowDrawsTheFirstChartsCrossAspects)
{
    DMRdx().AppOpcionesCurrent.IsAspEclipAsc = 1;
    DMRdx().AppOpcionesCurrent.ColorMode = 0;
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    const size_t crosses = chart1().CrossAspects.size();
    ASSERT_GT(crosses, 0u) << "the two models of a birth chart differ somewhere";
    QDockWidget* dock = main().toolWindow(QStringLiteral("TWDispositores"));
    QToolButton* button = controls(main().setupPanel()).SBDispo;
    ASSERT_TRUE(dock->isHidden());
    button->click();
    ASSERT_FALSE(dock->isHidden());
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Dispositores : %1").arg(crosses));
    PaintBox* box = main().findChild<PaintBox*>(QStringLiteral("PBDispositores"));
    ASSERT_TRUE(box && box->hasPicture());
    const QImage picture = box->picture();
    // Light yellow behind one line of glyphs and texts per cross aspect.
    EXPECT_EQ(QColor(picture.pixel(1, 1)), QColor(0xFF, 0xFF, 0xD5));
    EXPECT_GT(countPixels(picture, QRect(0, 10, picture.width(), 25), blueish), 0) << "the number of line 1";
    EXPECT_GT(countPixels(picture, QRect(0, 10, picture.width(), 25), reddish), 0) << "its \" => \"";

    // Closing the window releases the button; without the two models the
    // button shows nothing.
    dock->close();
    EXPECT_FALSE(button->isChecked());
    DMRdx().AppOpcionesCurrent.IsAspEclipAsc = 0;
    button->click();
    EXPECT_TRUE(dock->isHidden());
}

TEST_F(ToolWindowsTest, ACellOfTheAspectTableIsShownInDetail)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().areas().charts->ActionViewAspectTableExecute();
    Ui::AspectTablePanel& a = controls(main().areas().charts->aspectTablePanel());
    a.SBViewAspectInfo->click();
    ASSERT_TRUE(a.PanelDetailAspect->isVisibleTo(main().areas().charts->aspectTablePanel()));
    a.PaintBoxAspectDetails->resize(420, 130);
    const auto cells = expectedPointCells();
    ASSERT_FALSE(cells.empty());
    const auto [cell, index] = *cells.begin();
    const TAspecto& aspect = chart1().Aspects[size_t(index)];
    QTableView* grid = main().findChild<QTableView*>(QStringLiteral("SGTableAspects"));
    ASSERT_NE(grid, nullptr);
    // The user moves to the cell: the detail names the pair and draws it.
    grid->setCurrentIndex(grid->model()->index(cell.first, cell.second));
    const QStringList names = PointNames();
    const QString first = names.value(aspect.First), second = names.value(aspect.Second);
    EXPECT_TRUE(a.LabelInfoAsp->text().contains(first) && a.LabelInfoAsp->text().contains(second))
        << a.LabelInfoAsp->text().toStdString();
    const QImage picture = a.PaintBoxAspectDetails->picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(countPixels(picture, picture.rect(), reddish), 0) << "the exactness";

    // Another cell, another pair; Ctrl+K twice shows the current cell again.
    a.LabelInfoAsp->clear();
    main().areas().charts->ActionViewAspectTableExecute();
    main().areas().charts->ActionViewAspectTableExecute();
    EXPECT_FALSE(a.LabelInfoAsp->text().isEmpty());
    EXPECT_EQ(main().areas().charts->aspectCell(), QPoint(cell.second, cell.first));

    // The aspect picked in the first ring's information panel is found in the table.
    TDataRadix& radix = *DMRdx().RadixSlots[0];
    radix.SelectedRowKey = QStringLiteral("0p%1%2p%3")
                               .arg(aspect.First, 2, 10, QLatin1Char('0'))
                               .arg(0)
                               .arg(aspect.Second, 2, 10, QLatin1Char('0'));
    radix.SelectedElement = QStringLiteral("p%1").arg(aspect.Second);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    main().areas().charts->LocateAspectInTable(0);
    const QModelIndex current = grid->currentIndex();
    EXPECT_EQ(grid->model()->index(current.row(), 0).data().toString(),
              QStringLiteral("p%1").arg(aspect.Second));
    EXPECT_EQ(grid->model()->index(0, current.column()).data().toString(),
              QStringLiteral("p%1").arg(aspect.First));
}

TEST_F(ToolWindowsTest, TheBalanceBoxesAndTheDignityCellsArePainted)
{
    DMRdx().AppOpcionesCurrent.ColorMode = 0;
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().areas().charts->ActionViewGraphExecute();
    Ui::StatisticsPanel& g = controls(main().areas().charts->statisticsPanel());
    ASSERT_TRUE(g.PaintBoxGrapEcl->hasPicture());
    const QImage box = g.PaintBoxGrapEcl->picture();
    EXPECT_EQ(QColor(box.pixel(1, 1)), QColor(0xFF, 0xFF, 0xA8)) << "light yellow";
    EXPECT_GT(countPixels(box, box.rect(), blueish), 0) << "the positives";
    EXPECT_GT(countPixels(box, box.rect(), reddish), 0) << "the negatives";

    // The dignity grid shows marks, not the codes' digits: a domicile cell
    // in blue, an empty cell white only.
    main().areas().charts->ActionViewPtosDigExecute();
    controls(main().dignityPanel()).SBRegMod->click();
    QTableWidget* grid = controls(main().dignityPanel()).SGMatDig;
    grid->resize(600, 900);
    const auto& matrix = DMRdx().Dignity.MatDig;
    QPoint domicile(-1, -1), empty(-1, -1);
    for (int r = 0; r < kPointCount; ++r) {
        for (int c = 0; c < kSignCount; ++c) {
            if (matrix[r][c] == 1 && domicile.x() < 0)
                domicile = {c + 1, r + 1};
            if (matrix[r][c] == 0 && empty.x() < 0)
                empty = {c + 1, r + 1};
        }
    }
    ASSERT_GE(domicile.x(), 0);
    ASSERT_GE(empty.x(), 0);
    grid->clearSelection();
    grid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    grid->scrollToItem(grid->item(domicile.y(), domicile.x()));
    QImage shot = grid->viewport()->grab().toImage();
    const QRect mark = grid->visualRect(grid->model()->index(domicile.y(), domicile.x()));
    EXPECT_GT(countPixels(shot, mark.adjusted(1, 1, -1, -1), blueish), 0);
    grid->scrollToItem(grid->item(empty.y(), empty.x()));
    shot = grid->viewport()->grab().toImage();
    const QRect blank = grid->visualRect(grid->model()->index(empty.y(), empty.x()));
    EXPECT_EQ(countPixels(shot, blank.adjusted(1, 1, -1, -1), [](const QColor& c) { return c != Qt::white; }),
              0);
}

// The graphs read on their own: the signs and the groups named on their
// axes (the signs' bars, Pisces first, by the signs' names and a blank),
// whole-number ticks for counts, the value written on each bar.
TEST_F(ToolWindowsTest, TheGraphsNameTheirCategoriesAndCountInWholeNumbers)
{
    for (TDataRoot& item : DMRdx().ItemsView)
        item.Shown = true;
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBViewGraph"))->click();
    auto* panel = main().findChild<StatGraphs*>(QStringLiteral("PanelGraphsA"));
    ASSERT_NE(panel, nullptr);
    auto axisOf = [](QChart* chart, auto* kind) {
        for (QAbstractAxis* axis : chart->axes()) {
            if (auto* found = qobject_cast<decltype(kind)>(axis))
                return found;
        }
        return decltype(kind)(nullptr);
    };
    QBarCategoryAxis* signs = axisOf(panel->chart(0), static_cast<QBarCategoryAxis*>(nullptr));
    ASSERT_NE(signs, nullptr);
    ASSERT_EQ(signs->count(), 12);
    EXPECT_TRUE(signs->labelsVisible());
    if (const QString shots = qEnvironmentVariable("KESTRUNE_SHOTS"); !shots.isEmpty()) {
        controls(main().areas().charts->statisticsPanel()).RGTipViewGraphElementos->button(2)->click();
        QDockWidget* window = main().toolWindow(QStringLiteral("TWGraph"));
        window->resize(1000, 720);
        window->grab().save(shots + QStringLiteral("/main_graphs_signs.png"));
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(signs->at(i), GetLangText(102 - i) + QLatin1Char(' ')) << i;
    for (int m = 0; m < 2; ++m) {
        auto* model = main().findChild<StatGraphs*>(m == 0 ? QStringLiteral("PanelGraphsA")
                                                           : QStringLiteral("PanelGraphsB"));
        EXPECT_EQ(axisOf(model->chart(0), static_cast<QBarCategoryAxis*>(nullptr))->categories(),
                  signs->categories())
            << "the same names in panel " << m;
    }
    QBarCategoryAxis* elements = axisOf(panel->chart(1), static_cast<QBarCategoryAxis*>(nullptr));
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(elements->categories(), (QStringList{"Fue", "Tie", "Air", "Agu"}));
    QValueAxis* counts = axisOf(panel->chart(1), static_cast<QValueAxis*>(nullptr));
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(counts->tickInterval(), std::round(counts->tickInterval()));
    EXPECT_EQ(counts->max(), std::round(counts->max()));
    auto* bars = qobject_cast<QAbstractBarSeries*>(panel->chart(1)->series().value(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_TRUE(bars->isLabelsVisible());

    // The aspect graphs: the houses numbered as houses.
    controls(main().areas().charts->statisticsPanel()).RGTipGraph->button(1)->click();
    QBarCategoryAxis* houses = axisOf(panel->chart(0), static_cast<QBarCategoryAxis*>(nullptr));
    ASSERT_NE(houses, nullptr);
    EXPECT_TRUE(houses->labelsVisible());
    EXPECT_EQ(houses->at(0), QStringLiteral("I "));
    EXPECT_EQ(houses->at(11), QStringLiteral("XII "));
}

// "Ver por:" shows the group graphs, the houses graph or both; model B
// only while the two chart models are on; the caption names the chart and
// the orb label says how the aspects were sought.
TEST_F(ToolWindowsTest, TheGraphsWindowShowsWhatItsChoicesSay)
{
    DMRdx().AppOpcionesCurrent.IsAspEclipAsc = 0;
    main().areas().eventSlots->LoadEventIntoSlot(
        addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}, QStringLiteral("Eva")));
    main().areas().charts->ActionViewGraphExecute();
    Ui::StatisticsPanel& g = controls(main().areas().charts->statisticsPanel());
    auto* a = main().findChild<StatGraphs*>(QStringLiteral("PanelGraphsA"));
    auto* b = main().findChild<StatGraphs*>(QStringLiteral("PanelGraphsB"));
    ASSERT_TRUE(a && b);
    g.RGTipViewGraphElementos->button(0)->click();
    EXPECT_FALSE(a->graphShown(0));
    EXPECT_TRUE(a->graphShown(1) && a->graphShown(4));
    g.RGTipViewGraphElementos->button(1)->click();
    EXPECT_TRUE(a->graphShown(0));
    EXPECT_FALSE(a->graphShown(1) || a->graphShown(4));
    g.RGTipViewGraphElementos->button(2)->click();
    EXPECT_TRUE(a->graphShown(0) && a->graphShown(1));
    // "Solo P. Grupo" leaves out the class graph of the signs.
    g.CBOnlyGroupPtos->click();
    EXPECT_FALSE(a->graphShown(2));
    g.CBOnlyGroupPtos->click();
    EXPECT_TRUE(a->graphShown(2));

    g.RGTwoModelos->button(2)->click();
    EXPECT_TRUE(b->isHidden()) << "no mundane model without the two models";
    EXPECT_TRUE(main().toolWindow(QStringLiteral("TWGraph"))->windowTitle().contains(QStringLiteral("Eva")));
    EXPECT_TRUE(g.LabelOrbe01->text().startsWith(QStringLiteral("Modelo Orbes: ")))
        << g.LabelOrbe01->text().toStdString();
}

// Years typed into "Años:" move the current event slot that far after event
// slot 1; the date step's amount drives the symbolic key's rates.
TEST_F(ToolWindowsTest, ElapsedYearsMoveTheCurrentSlotAndTheStepDrivesTheSymbolicKey)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().areas().eventSlots->SelectEventSlot(2);
    QDoubleSpinBox* years = controls(main().slotsPanel()).RXEdadAno;
    ASSERT_FALSE(years->isReadOnly());
    const double natal = EventDateTimeET(DMRdx().EventSlots[0]->Event);
    years->setFocus();
    years->selectAll();
    QTest::keyClicks(years, QStringLiteral("10"));
    QTest::keyClick(years, Qt::Key_Return);
    const double moved = EventDateTimeET(DMRdx().EventSlots[1]->Event);
    EXPECT_NEAR(moved - natal, 10 * 365.242197, 1e-3);
    EXPECT_NEAR(years->value(), 10.0, 1e-6) << "the slot shown again gives the same age";

    main().areas().hosted->ActionViewProgSimbExecute();
    QLabel* rates = main().areas().hosted->symbolicKeyPanel()->LabelProg;
    rates->clear();
    controls(main().datePanel()).RxDeltaStepTime->setValue(2.5);
    EXPECT_FALSE(rates->text().isEmpty());
}

namespace {

// The main window's astro template called name chosen as a user does.
void ChooseTemplate(TFormMain& main, const QString& name)
{
    QListWidget* templates = controls(main.setupPanel()).LBAstroTempFM;
    const auto found = templates->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    templates->setCurrentItem(found.front());
    main.areas().templates->LBAstroTempFMClick();
}

// The grid's cell (row, column) as it is on screen.
QImage cellShot(QTableView* grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    const QImage shot = grid->viewport()->grab().toImage();
    return shot.copy(grid->visualRect(index));
}

// The first row (and column) whose header is text.
int headerRow(const QAbstractItemModel& model, const QString& text)
{
    for (int r = 1; r < model.rowCount(); ++r)
        if (model.index(r, 0).data().toString() == text)
            return r;
    return -1;
}

bool greenish(const QColor& c) { return c.green() > 100 && c.red() < 90 && c.blue() < 90; }

} // namespace

// The aspect table of the second wheel, whose aspects were sought against
// the first: the rows' headers in the second wheel's chart-setup table, the
// columns' in the first wheel's, on screen and on paper; "Resaltar" greys
// the hovered row and column; the dignity menu names the cell's point and
// sign.
TEST_F(ToolWindowsTest, TheAspectTableTakesItsChartsTablesAndHighlightsWhereTheMouseIs)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    ChooseTemplate(main(), QStringLiteral("Natal y tránsitos"));
    TDMRdx& unit = DMRdx();
    ASSERT_EQ(unit.RadixViews[0].CT, 1);
    ASSERT_EQ(unit.RadixViews[1].CT, 2);
    ASSERT_TRUE(unit.RadixSlots[1]->AspBetween);
    // The house numbers' colour: red in table 0, green in table 1, blue in 2.
    unit.AppOpcionesCurrent.ColorMode = 0;
    const int colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int t = 0; t < 3; ++t)
        unit.ParametrosCfgRdx.setValue(t, 133, kCfgRdxInt, colours[t]);
    main().areas().charts->ActionViewAspectTableExecute();
    Ui::AspectTablePanel& a = controls(main().areas().charts->aspectTablePanel());
    a.RGSelectListAsp1->button(1)->click();
    ASSERT_EQ(main().areas().charts->chosenChart(), 1);
    QTableView* grid = main().findChild<QTableView*>(QStringLiteral("SGTableAspects"));
    ASSERT_NE(grid, nullptr);
    grid->resize(500, 400);
    const AspectTableModel& model = main().areas().charts->aspectTableModel();
    const int cusp = headerRow(model, QStringLiteral("c0"));
    ASSERT_GT(cusp, 0);
    const QImage rowHeader = cellShot(grid, cusp, 0), columnHeader = cellShot(grid, 0, cusp);
    EXPECT_GT(countPixels(rowHeader, rowHeader.rect(), blueish), 0) << "the second wheel's table";
    EXPECT_GT(countPixels(columnHeader, columnHeader.rect(), greenish), 0) << "the first wheel's table";
    EXPECT_EQ(countPixels(rowHeader, rowHeader.rect(), reddish) +
                  countPixels(columnHeader, columnHeader.rect(), reddish),
              0);

    // On paper the same.
    const AspectTable* table = main().areas().charts->aspectTable();
    EXPECT_EQ(table->cellInputs().Table, 1) << "the cells: the first wheel's table";
    const PrintedGrid printed = AspectPrintedGrid(model, table->cellInputs(), table->chart());
    for (const auto& [row, column, test] : {std::tuple{cusp, 0, &blueish}, std::tuple{0, cusp, &greenish}}) {
        QImage cell(24, 20, QImage::Format_RGB32);
        cell.fill(Qt::white);
        {
            QPainter painter(&cell);
            Canvas canvas(painter);
            printed.PaintCell(canvas, cell.rect(), column, row, QStringLiteral("c0"));
        }
        EXPECT_GT(countPixels(cell, cell.rect(), *test), 0) << row << "," << column;
    }

    // "Resaltar": the row and the column under the mouse in light grey.
    const int r = cusp - 2, c = cusp - 4;
    auto background = [&](int row, int column) {
        const QImage shot = cellShot(grid, row, column);
        return shot.pixelColor(2, 2);
    };
    const QColor grey(0xEB, 0xEB, 0xEB);
    grid->setCurrentIndex(model.index(cusp + 3, cusp + 3));
    a.CBResaltItems->click();
    const QRect hovered = grid->visualRect(model.index(r, c));
    QMouseEvent move(QEvent::MouseMove, QPointF(hovered.center()),
                     grid->viewport()->mapToGlobal(QPointF(hovered.center())), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    EXPECT_EQ(table->hoveredCell(), QPoint(c, r));
    EXPECT_EQ(background(r, c + 1), grey) << "its row";
    EXPECT_EQ(background(r + 1, c), grey) << "its column";
    EXPECT_EQ(background(r + 1, c + 1), QColor(Qt::white)) << "elsewhere";
    a.CBResaltItems->click();
    EXPECT_EQ(background(r, c + 1), QColor(Qt::white)) << "highlighting off";

    // Ctrl and a click on a cell of the dignity grid: the menu names its point and sign.
    main().areas().charts->ActionViewPtosDigExecute();
    QTableWidget* dignities = controls(main().dignityPanel()).SGMatDig;
    dignities->resize(600, 900);
    const QModelIndex venusInTaurus = dignities->model()->index(4, 2);
    dignities->scrollTo(venusInTaurus);
    QTest::mouseClick(dignities->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      dignities->visualRect(venusInTaurus).center());
    QMenu* menu = main().areas().charts->dignityMenu();
    EXPECT_EQ(menu->actions().front()->text(),
              GetLangText(103 + 3) + QStringLiteral("  ") + GetLangText(91 + 1));
    menu->hide();
}

// The table's count is its window's caption too, and the window is sized
// to the table: a row and a column fewer per item hidden.
TEST_F(ToolWindowsTest, TheAspectTablesWindowIsNamedByItsCountAndSizedToItsRows)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().areas().charts->ActionViewAspectTableExecute();
    QDockWidget* dock = main().toolWindow(QStringLiteral("TWAspectario"));
    const QString caption = main().areas().charts->aspectTableCaption();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("R1: ")) && caption.contains(QStringLiteral(" de ")))
        << caption.toStdString();
    EXPECT_EQ(dock->windowTitle(), caption);

    const int rows = main().areas().charts->aspectTableModel().rowCount() - 1;
    const QSize before = dock->widget()->size();
    auto& cusps = DMRdx().ParametrosCfgRdx.Cusps;
    ASSERT_TRUE(cusps[4].Shown && cusps[5].Shown);
    cusps[4].Shown = cusps[5].Shown = false;
    main().areas().views->RefreshMainViews(true);
    ASSERT_EQ(main().areas().charts->aspectTableModel().rowCount() - 1, rows - 2);
    const QSize after = dock->widget()->size();
    EXPECT_EQ(before.height() - after.height(), 2 * 18);
    EXPECT_EQ(before.width() - after.width(), 2 * 20);
    EXPECT_EQ(dock->windowTitle(), main().areas().charts->aspectTableCaption());
}

// The contacts window's blue label names the person of event slot 1.
TEST_F(ToolWindowsTest, TheContactsWindowNamesTheFirstSlotsPerson)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().areas().hosted->ActionViewContactosExecute();
    ContactsPanel* contacts = main().contactsPanel();
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(contacts->LabelInfoContacto->text(), QStringLiteral("Ana Soto"));
    main().areas().eventSlots->LoadEventIntoSlot(
        addPersonBornAt({1985, 1, 2, 3, 4, 0, 0}, QStringLiteral("Luz")));
    EXPECT_EQ(contacts->LabelInfoContacto->text(), QStringLiteral("Luz Soto"));
}

namespace {

QToolButton* barButton(TFormMain& main, const char* name)
{
    return main.mainToolBar()->findChild<QToolButton*>(QLatin1String(name));
}

} // namespace

// The stored points' list of the user points' editor keeps the point chosen
// and where it is scrolled to while the views are refreshed: a time step, a
// name typed, a copy into the twelve.
TEST_F(ToolWindowsTest, TheStoredPointsKeepTheirChoiceThroughTheRefreshes)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    // Forty points: the twelve and a long reserve.
    QByteArray file;
    for (int n = 1; n <= 40; ++n)
        file += QStringLiteral("%1::Pto%1:0::%2\n").arg(n).arg(n * 7.5).toUtf8();
    const QString path = dataFolder() + QStringLiteral("Puntos/cuarenta.txt");
    QDir().mkpath(QFileInfo(path).path());
    WriteFileAtomically(path, file);
    main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
    barButton(main(), "SBViewPtoFix")->click();
    FixedPointPanel* editor = main().areas().hosted->fixedPointPanel();
    ASSERT_NE(editor, nullptr);
    editor->LoadFixedPointsFile(path);
    ASSERT_EQ(DMRdx().PuntosFijos.size(), 40u);
    editor->SBExpandWindowFilePoint->click();
    QListWidget* stored = editor->LBPtosFijos;
    stored->setFixedHeight(160);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar* bar = stored->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the list scrolls";
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    const QModelIndex shown = stored->indexAt(QPoint(10, stored->viewport()->height() / 2));
    ASSERT_TRUE(shown.isValid());
    QTest::mouseClick(stored->viewport(), Qt::LeftButton, Qt::NoModifier, stored->visualRect(shown).center());
    const QString chosen = stored->currentItem()->text();

    const struct {
        const char* what;
        std::function<void()> act;
    } refreshes[] = {
        {"a time step",
         [&] { main().findChild<QAction*>(QStringLiteral("ActionControlMoveDateNext"))->trigger(); }},
        {"a name typed", [&] { QTest::keyClicks(editor->NamePtoFijo, QStringLiteral("x")); }},
        {"a copy into the twelve", [&] { QTest::keyClick(stored, Qt::Key_Return); }},
    };
    for (const auto& r : refreshes) {
        r.act();
        ASSERT_NE(stored->currentItem(), nullptr) << r.what;
        EXPECT_EQ(stored->currentItem()->text().section(QLatin1Char(' '), 0, 1),
                  chosen.section(QLatin1Char(' '), 0, 1))
            << r.what;
        EXPECT_EQ(bar->value(), scrolled) << r.what;
    }
}

// The graphs' chart choice is the table's after the charts offered change,
// whichever the graphs' choice was before.
TEST_F(ToolWindowsTest, TheGraphsTakeTheTablesChartWhenTheChartsChange)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    Ui::SetupPanel& s = controls(main().setupPanel());
    s.Rdx2FM->click(); // three wheels
    RadioGroup* table = controls(main().areas().charts->aspectTablePanel()).RGSelectListAsp1;
    RadioGroup* graphs = controls(main().areas().charts->statisticsPanel()).RGSelectListAsp2;
    ASSERT_EQ(table->count(), 3);
    table->button(1)->click();
    ASSERT_EQ(graphs->itemIndex(), 1);
    {
        // A choice of the graphs made while the views are held reaches the
        // graphs' group alone.
        FlagScope held(DM().ViewsEnabled, false);
        graphs->button(2)->click();
    }
    ASSERT_EQ(graphs->itemIndex(), 2);
    s.Rdx3FM->click(); // four wheels: the charts offered again
    EXPECT_EQ(table->itemIndex(), 1);
    EXPECT_EQ(graphs->itemIndex(), 1);
}

namespace {

// The values of the signs graph of the first chart's model A, and what the
// first chart's count gives for it now.
std::vector<double> shownSigns(TFormMain& main)
{
    std::vector<double> values;
    auto* panel = main.findChild<StatGraphs*>(QStringLiteral("PanelGraphsA"));
    auto* series = qobject_cast<QAbstractBarSeries*>(panel->chart(0)->series().value(0));
    const QList<QBarSet*> sets = series->barSets();
    for (int i = 0; i < sets.size(); ++i)
        values.push_back(sets[i]->at(i)); // each sign's bar stands at its own place
    return values;
}

std::vector<double> countedSigns(TFormMain& main)
{
    const TDMRdx& unit = DMRdx();
    ModelGraphChoice choice;
    main.areas().charts->ReadGraphCounting(choice);
    choice.Signs = true;
    choice.Activated = true;
    choice.Table = unit.RadixViews[0].CT;
    const DrawContext context = CurrentDrawContext();
    const PanelGraphs graphs =
        ModelPanelGraphs(*unit.RadixSlots[0], GraphPanel::ModelA, unit, context, choice);
    std::vector<double> values;
    for (const GraphBar& bar : graphs.Houses.Series[0])
        values.push_back(bar.Value);
    return values;
}

} // namespace

// Graphs whose window is hidden while the chart, a weight or a point's check
// changes show the new counts when the window is shown again.
TEST_F(ToolWindowsTest, HiddenGraphsAreCountedAgainWhenShown)
{
    for (TDataRoot& item : DMRdx().ItemsView)
        item.Shown = true;
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    QToolButton* graphs = barButton(main(), "SBViewGraph");
    QDockWidget* dock = main().toolWindow(QStringLiteral("TWGraph"));
    graphs->click();
    ASSERT_FALSE(dock->isHidden());
    Ui::StatisticsPanel& g = controls(main().areas().charts->statisticsPanel());
    g.RGTipSumPtos->button(1)->click(); // "Valores": the points' weights count
    QDoubleSpinBox* sunWeight = main().dignityPanel()->findChild<QDoubleSpinBox*>(QStringLiteral("RxP1"));
    QCheckBox* sunCounted = main().dignityPanel()->findChild<QCheckBox*>(QStringLiteral("CP1"));
    ASSERT_TRUE(sunWeight && sunCounted);
    ASSERT_TRUE(sunCounted->isChecked() && sunWeight->isEnabled());

    const struct {
        const char* what;
        std::function<void()> change;
        QString caption; // of the graphs' window: the first chart's name
    } cases[] = {
        {"another chart",
         [&] {
             main().areas().eventSlots->LoadEventIntoSlot(
                 addPersonBornAt({1961, 11, 2, 4, 0, 0, 0}, QStringLiteral("Leo")));
         },
         QStringLiteral("Leo Soto")},
        {"the Sun's weight", [&] { sunWeight->setValue(sunWeight->value() + 3); },
         QStringLiteral("Leo Soto")},
        {"the Sun's check", [&] { sunCounted->click(); }, QStringLiteral("Leo Soto")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> before = shownSigns(main());
        graphs->click();
        ASSERT_TRUE(dock->isHidden());
        c.change();
        ASSERT_NE(countedSigns(main()), before) << "the change changes the count";
        graphs->click();
        ASSERT_FALSE(dock->isHidden());
        EXPECT_EQ(shownSigns(main()), countedSigns(main()));
        EXPECT_EQ(dock->windowTitle(), c.caption);
    }
}

// The aspect picked in an information window is the table's current cell,
// and stays so when the views are refreshed (which counts the table again).
TEST_F(ToolWindowsTest, TheAspectPickedInAnInformationWindowStaysLocatedInTheTable)
{
    for (TDataRoot& item : DMRdx().ItemsView)
        item.Shown = true;
    PaintBox* wheel = controls(main().wheelArea()).PaintBoxRueda;
    wheel->resize(600, 600);
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().findChild<QAction*>(QStringLiteral("ActionViewAspectTable"))->trigger();
    const TInfoRectDraw* sun = nullptr;
    for (const TInfoRectDraw& r : DMRdx().RectDrawList)
        if (r.HitId == QLatin1String("p0r0"))
            sun = &r;
    ASSERT_NE(sun, nullptr);
    QTest::mouseClick(wheel, Qt::LeftButton, Qt::ControlModifier, sun->Rect.center());
    PaintBox* info = controls(main().areas().wheel->infoWindow(1)).PaintBoxInfo;
    const TDataRadix& radix = chart1();
    // The rows under the Sun's own lines: the first that lists an aspect.
    for (int y = 50; y < info->height() && radix.SelectedRowKey.isEmpty(); y += 20)
        QTest::mouseClick(info, Qt::LeftButton, Qt::NoModifier, QPoint(40, y));
    ASSERT_FALSE(radix.SelectedRowKey.isEmpty()) << "the Sun has aspects";
    // "1p040c00": the members' letters and numbers; the row is the element
    // whose window shows the aspect.
    const QString key = radix.SelectedRowKey;
    QString row = key.mid(1, 1) + QString::number(key.mid(2, 2).toInt());
    QString column = key.mid(5, 1) + QString::number(key.mid(6, 2).toInt());
    if (column == QLatin1String("p0"))
        std::swap(row, column);
    QTableView* grid = main().findChild<QTableView*>(QStringLiteral("SGTableAspects"));
    auto located = [&] {
        const QModelIndex cell = grid->currentIndex();
        return std::pair(grid->model()->index(cell.row(), 0).data().toString(),
                         grid->model()->index(0, cell.column()).data().toString());
    };
    EXPECT_EQ(located(), std::pair(row, column));
    barButton(main(), "SBColorInfo1")->click(); // the views refreshed
    EXPECT_EQ(located(), std::pair(row, column));
    barButton(main(), "SBColorInfo0")->click();
    EXPECT_EQ(located(), std::pair(row, column));

    // Another cell chosen in the table since stays chosen through a refresh.
    const QModelIndex other = grid->model()->index(grid->currentIndex().row() == 1 ? 2 : 1, 3);
    grid->scrollTo(other);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(other).center());
    const auto chosen = located();
    ASSERT_NE(chosen, std::pair(row, column));
    barButton(main(), "SBColorInfo1")->click();
    EXPECT_EQ(located(), chosen);
    barButton(main(), "SBColorInfo0")->click();
}

// Cells marked by hand in the positions grid stay marked while the grid is
// filled again, until the progressions are computed again.
TEST_F(ToolWindowsTest, CellsMarkedByHandStayUntilTheProgressionsAreComputedAgain)
{
    DMRdx().AppOpcionesCurrent.ViewCol.fill(true);
    barButton(main(), "SBViewBoth")->click(); // the wheel and the lists
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    ProgTableGrid* grid = main().areas().charts->progGrid();
    QTableView* view = grid->grid();
    view->resize(900, 600);
    const int type = DMRdx().AppOpcionesCurrent.ColProg[1];
    const QModelIndex sun = grid->model().index(2, 2);
    const int item = IndexOfProgCode(DMRdx().DataProg->Columns[type], grid->model().rows().Codes[0]);
    view->scrollTo(sun);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(sun).center());
    ASSERT_TRUE(grid->marks().inOrb(type, item));

    Ui::WheelArea& w = controls(main().wheelArea());
    QListWidget* columns = controls(main().setupPanel()).RxCLBIdColProg;
    const int otherType = DMRdx().AppOpcionesCurrent.ColProg[5];
    const struct {
        const char* what;
        std::function<void()> refill;
    } refills[] = {
        {"a refresh of the views", [&] { barButton(main(), "SBColorInfo1")->click(); }},
        {"the colour check", [&] { w.CBViewInfoColor->click(); }},
        {"a column switched off", [&] { columns->item(otherType)->setCheckState(Qt::Unchecked); }},
        {"the list alone", [&] { barButton(main(), "SBViewListAllProg")->click(); }},
    };
    for (const auto& r : refills) {
        r.refill();
        EXPECT_TRUE(grid->marks().inOrb(type, item)) << r.what;
    }
    // A time step computes the progressions again: the marks go.
    main().findChild<QAction*>(QStringLiteral("ActionControlMoveDateNext"))->trigger();
    EXPECT_FALSE(grid->marks().inOrb(type, item));
}

// The radio groups of the chart tools take the arrow keys as clicks on the
// next or the previous entry (after the last the first), and a click on
// the chosen entry runs their handler again.
TEST_F(ToolWindowsTest, TheRadioGroupsAnswerTheArrowKeysAndEveryClick)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    barButton(main(), "SBViewGraph")->click();
    Ui::StatisticsPanel& g = controls(main().areas().charts->statisticsPanel());
    RadioGroup* kind = g.RGTipGraph;
    ASSERT_EQ(kind->itemIndex(), 0);
    kind->button(0)->setFocus();
    QTest::keyClick(kind->button(0), Qt::Key_Right);
    EXPECT_EQ(kind->itemIndex(), 1);
    EXPECT_EQ(g.RGTipViewGraphElementos->itemText(0), QStringLiteral("Items")) << "the aspect graphs";
    QTest::keyClick(kind->button(1), Qt::Key_Down);
    EXPECT_EQ(kind->itemIndex(), 0) << "after the last the first";
    EXPECT_EQ(g.RGTipViewGraphElementos->itemText(0), QStringLiteral("Grupos"));

    // "=" chosen with the keys enables the fixed orbs; the chosen "A"
    // clicked again disables them again after a change made by code.
    Ui::OrbsPanel& o = controls(main().areas().charts->orbsPanel());
    auto fixedEnabled = [&] { return fixedOrbsEnabled(main()); };
    o.RGModOrbeAsp->button(0)->click();
    QTest::keyClick(o.RGModOrbeAsp->button(0), Qt::Key_Up);
    EXPECT_EQ(o.RGModOrbeAsp->itemIndex(), 2);
    EXPECT_TRUE(fixedEnabled());
    o.RGModOrbeAsp->setItemIndex(0);
    ASSERT_TRUE(fixedEnabled());
    o.RGModOrbeAsp->button(0)->click();
    EXPECT_EQ(o.RGModOrbeAsp->itemIndex(), 0);
    EXPECT_FALSE(fixedEnabled());
}

// A wheel chosen in the orbs window takes its orb model from the astro
// template: the orb types and fixed orbs of the template's aspect window,
// the type of the mode shown ("[ ]" within the wheel, "><" against the
// first) chosen, the fixed orbs enabled with "=" only.
TEST_F(ToolWindowsTest, AWheelChosenInTheOrbsWindowTakesItsTemplatesOrbModel)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    ChooseTemplate(main(), QStringLiteral("Natal y tránsitos"));
    const std::optional<TAstroSetup> t = main().areas().templates->selectedAstroSetup();
    ASSERT_TRUE(t.has_value());
    const TDataRadix& second = *DMRdx().RadixSlots[1];
    Ui::OrbsPanel& o = controls(main().areas().charts->orbsPanel());
    auto fixedEnabled = [&] { return fixedOrbsEnabled(main()); };
    o.CBTRadix->setFocus();
    o.CBTRadix->setCurrentIndex(0);
    QTest::keyClick(o.CBTRadix, Qt::Key_Down); // the second wheel
    ASSERT_EQ(o.CBTRadix->currentIndex(), 1);
    // The user's own orb type for it, then the wheel chosen again.
    const int own = t->ASPWABCM1[1] == 2 ? 0 : 2;
    o.RGModOrbeAsp->button(own)->click();
    ASSERT_EQ(second.OrbTypeWithin, own);
    QTest::keyClick(o.CBTRadix, Qt::Key_Up);
    QTest::keyClick(o.CBTRadix, Qt::Key_Down);
    EXPECT_EQ(second.OrbTypeWithin, t->ASPWABCM1[1]);
    EXPECT_EQ(second.OrbTypeBetween, t->ASPWABCM2[1]);
    EXPECT_EQ(second.FixedOrbWithin, t->ASPWIDCM1[1]);
    EXPECT_EQ(second.FixedOrbBetween, t->ASPWIDCM2[1]);
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        o.RGModAspSelfOrOther->button(mode)->click();
        const int type = mode == 0 ? t->ASPWABCM1[1] : t->ASPWABCM2[1];
        ASSERT_GE(type, 0);
        ASSERT_LE(type, 2);
        EXPECT_EQ(o.RGModOrbeAsp->itemIndex(), type);
        EXPECT_EQ(fixedEnabled(), type == 2);
    }
}

// With the search down, the cell the user chose stays chosen through a
// refresh: the search runs again from its reference on the new positions
// and ends showing the chosen cell's arc against it; a later change of the
// orb makes the chosen cell the reference.
TEST_F(ToolWindowsTest, TheChosenCellOfThePositionsGridStaysChosenThroughARefresh)
{
    DMRdx().AppOpcionesCurrent.ViewCol.fill(true);
    barButton(main(), "SBViewBoth")->click(); // the wheel and the lists
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    ProgTableGrid* grid = main().areas().charts->progGrid();
    QTableView* view = grid->grid();
    view->resize(900, 600);
    const int type = DMRdx().AppOpcionesCurrent.ColProg[1];
    const ProgRows& rows = grid->model().rows();
    const int sun = IndexOfProgCode(DMRdx().DataProg->Columns[type], rows.Codes[0]);
    const int moon = IndexOfProgCode(DMRdx().DataProg->Columns[type], rows.Codes[1]);
    auto lon = [&](int item) { return DMRdx().DataProg->Columns[type][item].Position; };
    auto at = [&](int row) {
        const QModelIndex cell = grid->model().index(row, 2);
        view->scrollTo(cell);
        return view->visualRect(cell).center();
    };
    Ui::WheelArea& w = controls(main().wheelArea());
    w.SBSearchProg->click();
    // A double click: a click, then the second press and its release.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(2));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(2));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(2));
    ASSERT_TRUE(grid->marks().reference(type, sun));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(3));
    ASSERT_EQ(w.LabelInfoOrbeAspecto->text(), ProgArcText(lon(sun), lon(moon)));
    // The arc's text is cut short where the window is narrow: asking for
    // its whole width, it widened the window's middle and moved the grid
    // under the mouse between the two clicks of a double click.
    EXPECT_LT(w.LabelInfoOrbeAspecto->minimumSizeHint().width(),
              w.LabelInfoOrbeAspecto->fontMetrics().horizontalAdvance(w.LabelInfoOrbeAspecto->text()) / 4);

    const double sunBefore = lon(sun);
    main().findChild<QAction*>(QStringLiteral("ActionControlMoveDateNext"))->trigger();
    ASSERT_NE(lon(sun), sunBefore) << "the step moved the progressions";
    EXPECT_TRUE(grid->marks().reference(type, sun)) << "the reference searched again";
    EXPECT_EQ(w.LabelInfoOrbeAspecto->text(), ProgArcText(lon(sun), lon(moon)));
    EXPECT_EQ(view->currentIndex(), grid->model().index(3, 2)) << "the Moon's cell is still current";

    // Another orb: the chosen cell, the Moon, becomes the reference.
    w.CBProgOrbe->setFocus();
    QTest::keyClick(w.CBProgOrbe, Qt::Key_Up);
    EXPECT_TRUE(grid->marks().reference(type, moon));
    EXPECT_FALSE(grid->marks().reference(type, sun));
    EXPECT_EQ(w.LabelInfoOrbeAspecto->text(), ProgArcText(lon(moon), lon(moon)));
}

// The aspect detail describes the pair of the table's current cell also
// after the table's rows change: a point hidden before the pair moves the
// pair's row and column, and the detail follows it; a member of the pair
// hidden leaves no cell chosen and no detail of another pair.
TEST_F(ToolWindowsTest, TheAspectDetailFollowsThePairWhenTheTablesRowsChange)
{
    for (TDataRoot& item : DMRdx().ItemsView)
        item.Shown = true;
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().areas().charts->ActionViewAspectTableExecute();
    Ui::AspectTablePanel& a = controls(main().areas().charts->aspectTablePanel());
    a.SBViewAspectInfo->click();
    a.PaintBoxAspectDetails->resize(420, 130);
    QTableView* grid = main().findChild<QTableView*>(QStringLiteral("SGTableAspects"));
    const QStringList names = PointNames();
    // A pair without the Moon, one of its points after the Moon.
    const AspectTableLayout layout = AspectTableRows(DMRdx().ParametrosCfgRdx);
    int first = -1, second = -1;
    for (const auto& [cell, index] : expectedPointCells()) {
        const TAspecto& aspect = chart1().Aspects[size_t(index)];
        if (aspect.First != 1 && aspect.Second != 1 && std::max(aspect.First, aspect.Second) > 1) {
            first = aspect.First;
            second = aspect.Second;
            break;
        }
    }
    ASSERT_GE(first, 0);
    const QModelIndex cell = grid->model()->index(layout.PointRow[first], layout.PointRow[second]);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    auto describes = [&](int p, int q) {
        const QString text = a.LabelInfoAsp->text();
        return text.contains(names.value(p)) && text.contains(names.value(q));
    };
    ASSERT_TRUE(describes(first, second)) << a.LabelInfoAsp->text().toStdString();

    // The chart setup's points edited: the Moon hidden.
    Ui::SetupPanel& s = controls(main().setupPanel());
    s.RGTipFilterAspView->button(1)->click();
    s.RxLBViewItemsFM->item(1)->setCheckState(Qt::Unchecked);
    const QModelIndex current = grid->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(grid->model()->index(current.row(), 0).data().toString(), QStringLiteral("p%1").arg(first));
    EXPECT_EQ(grid->model()->index(0, current.column()).data().toString(), QStringLiteral("p%1").arg(second));
    EXPECT_EQ(main().areas().charts->aspectCell(), QPoint(current.column(), current.row()));
    EXPECT_TRUE(describes(first, second)) << a.LabelInfoAsp->text().toStdString();

    // A member of the pair hidden: no cell, no detail.
    s.RxLBViewItemsFM->item(second)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(grid->currentIndex().isValid());
    EXPECT_EQ(main().areas().charts->aspectCell(), QPoint(-1, -1));
    EXPECT_TRUE(a.LabelInfoAsp->text().isEmpty()) << a.LabelInfoAsp->text().toStdString();
}

// The transit window's table keeps the day the user chose, and where it is
// scrolled to, through the main views refresh, which renews its header.
TEST_F(ToolWindowsTest, TheTransitTableKeepsItsChosenDayThroughARefresh)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().areas().hosted->ActionViewGraphsTransitosExecute();
    TFormTransitGraphics* transit = main().transitWindow();
    ASSERT_NE(transit, nullptr);
    transit->PC->setCurrentIndex(1);
    QTableView* table = transit->SGListTransitos;
    table->resize(500, 300);
    ASSERT_GT(table->model()->rowCount(), 60);
    const QModelIndex day = table->model()->index(50, 2);
    table->scrollTo(day);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(day).center());
    ASSERT_EQ(table->currentIndex(), day);
    const int scrolled = table->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const QString header = table->model()->headerData(1, Qt::Horizontal).toString();

    main().findChild<QAction*>(QStringLiteral("ActionControlMoveDateNext"))->trigger();
    EXPECT_NE(table->model()->headerData(1, Qt::Horizontal).toString(), header) << "the header renewed";
    EXPECT_EQ(table->currentIndex(), day);
    EXPECT_EQ(table->verticalScrollBar()->value(), scrolled);
}

// The grid's current cell stays on the position the user chose when its
// column is dragged elsewhere or the columns are put back in order: the
// arrow keys go on from that cell, in its progression type.
TEST_F(ToolWindowsTest, TheCurrentCellOfThePositionsGridMovesWithItsColumn)
{
    barButton(main(), "SBViewBoth")->click(); // the wheel and the lists
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    controls(main().setupPanel()).SBColProgAll->click(); // every column shown
    ProgTableGrid* grid = main().areas().charts->progGrid();
    QTableView* view = grid->grid();
    view->resize(1200, 600);
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const int type = options.ColProg[1]; // the type of column 2
    const QStringList& codes = grid->model().rows().Codes;
    const int moon = IndexOfProgCode(DMRdx().DataProg->Columns[type], codes[1]);
    const int venus = IndexOfProgCode(DMRdx().DataProg->Columns[type], codes[2]);
    auto at = [&](int row, int column) {
        return view->visualRect(grid->model().index(row, column)).center();
    };
    // The Sun of column 2 chosen (its mark set and taken off again).
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 2));

    // Column 2 dragged by its number onto column 5.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
    QTest::mouseMove(view->viewport(), at(0, 5));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(0, 5));
    const int column = ProgColumnOfType(options, type);
    ASSERT_EQ(column, 5);
    EXPECT_EQ(view->currentIndex(), grid->model().index(2, column)) << "the Sun of the moved column";
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_TRUE(grid->marks().inOrb(type, moon)) << "the Moon below it marked";

    // The columns put back in order: the type's column is 2 again.
    controls(main().setupPanel()).SBResetIdColProg->click();
    ASSERT_EQ(ProgColumnOfType(options, type), 2);
    EXPECT_EQ(view->currentIndex(), grid->model().index(3, 2)) << "the Moon of the type's column";
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_TRUE(grid->marks().inOrb(type, venus)) << "the point below the Moon marked";
}

// The search's count on the button is the number of cells marked besides
// the reference, also after the reference's point is hidden from the grid
// (the refresh searches again from it).
TEST_F(ToolWindowsTest, TheSearchCountsTheCellsMarkedBesidesTheReference)
{
    for (TDataRoot& item : DMRdx().ParametrosCfgRdx.Items)
        item.Shown = item.Id < 10;            // the ten planets
    barButton(main(), "SBViewBoth")->click(); // the wheel and the lists
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    controls(main().setupPanel()).SBColProgAll->click();
    ProgTableGrid* grid = main().areas().charts->progGrid();
    QTableView* view = grid->grid();
    view->resize(1200, 600);
    const int type = DMRdx().AppOpcionesCurrent.ColProg[1];
    const int moon = IndexOfProgCode(DMRdx().DataProg->Columns[type], QStringLiteral("p1"));
    ASSERT_EQ(grid->model().rows().Codes.value(1), QStringLiteral("p1"));
    Ui::WheelArea& w = controls(main().wheelArea());
    w.SBSearchProg->click();
    w.CBProgOrbe->setCurrentIndex(0); // 2°
    const QPoint at = view->visualRect(grid->model().index(3, 2)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(grid->marks().reference(type, moon));
    auto marked = [&] {
        int n = 0;
        for (int t = 0; t < kProgTypeCount; ++t)
            for (size_t i = 0; i < grid->marks().InOrb[size_t(t)].size(); ++i)
                n += grid->marks().InOrb[size_t(t)][i] && !grid->marks().reference(t, int(i));
        return n;
    };
    ASSERT_GT(marked(), 0) << "the Moon meets other cells within 2°";
    EXPECT_EQ(w.SBSearchProg->text(), QString::number(marked()));

    // The Moon hidden in the chart setup's points.
    Ui::SetupPanel& s = controls(main().setupPanel());
    s.RGTipFilterAspView->button(1)->click();
    s.RxLBViewItemsFM->item(1)->setCheckState(Qt::Unchecked);
    ASSERT_NE(grid->model().rows().Codes.value(1), QStringLiteral("p1"));
    ASSERT_TRUE(grid->marks().reference(type, moon)) << "searched again from the Moon";
    ASSERT_GT(marked(), 0);
    EXPECT_EQ(w.SBSearchProg->text(), QString::number(marked()));
}

// Another language chosen while the search is down leaves the search's
// button and label as they were: the count of the search on the button (none
// before the first search) and the chosen cell's arc on the label, in every
// view mode. With the search up they take the language's captions.
TEST_F(ToolWindowsTest, ALanguageSwitchKeepsTheSearchsCountAndArc)
{
    DMRdx().AppOpcionesCurrent.ViewCol.fill(true);
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    ProgTableGrid* grid = main().areas().charts->progGrid();
    QTableView* view = grid->grid();
    view->resize(900, 600);
    Ui::WheelArea& w = controls(main().wheelArea());
    QComboBox* languages = controls(main().setupPanel()).CBLanguage;
    ASSERT_EQ(languages->count(), 2);
    // Another language chosen in the list, as the user does.
    const auto switchLanguage = [&] {
        languages->setFocus();
        QTest::keyClick(languages, languages->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    };
    const auto click = [&](int row, bool twice) {
        const QPoint at = view->visualRect(grid->model().index(row, 2)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (twice) {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        }
    };

    for (const char* mode : {"SBViewBoth", "SBViewListAllProg", "SBMViewRueda"}) {
        SCOPED_TRACE(mode);
        barButton(main(), "SBViewBoth")->click(); // the grid shown to choose its cells
        // Down, no search yet: no count.
        w.SBSearchProg->click();
        ASSERT_TRUE(w.SBSearchProg->isChecked());
        const QString label = w.LabelInfoOrbeAspecto->text();
        barButton(main(), mode)->click();
        switchLanguage();
        EXPECT_EQ(w.SBSearchProg->text(), QString());
        EXPECT_EQ(w.LabelInfoOrbeAspecto->text(), label);
        // The Sun the reference, the Moon chosen.
        barButton(main(), "SBViewBoth")->click();
        click(2, true);
        click(3, false);
        const QString count = w.SBSearchProg->text();
        const QString arc = w.LabelInfoOrbeAspecto->text();
        ASSERT_FALSE(count.isEmpty());
        ASSERT_TRUE(arc.contains(QStringLiteral("(v)"))) << arc.toStdString();
        barButton(main(), mode)->click();
        switchLanguage();
        EXPECT_EQ(w.SBSearchProg->text(), count);
        EXPECT_EQ(w.LabelInfoOrbeAspecto->text(), arc);
        // Up: the language's captions.
        w.SBSearchProg->click();
        switchLanguage();
        EXPECT_EQ(w.SBSearchProg->text(), GetLangTextContacts(364));
        EXPECT_EQ(w.LabelInfoOrbeAspecto->text(), GetLangTextContacts(365) + QLatin1Char(':'));
    }
}
