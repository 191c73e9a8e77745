#include "app/MainAreas.h"
#include "app/RadioGroup.h"

#include "model/KSTR_AspCalc.h"
#include "tests/app/AppFixture.h"
#include "tools/KSTR_AspectStats.h"
#include "tools/KSTR_ProgTable.h"
#include "tools/forms/KSTR_AspectTable.h"
#include "tools/forms/KSTR_ProgTableGrid.h"
#include "tools/forms/KSTR_StatGraphs.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QSlider>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <map>

namespace {

using ToolWindowsTest = ProgramTest;

const TDataRadix& chart1() { return *DMRdx().RadixSlots[0]; }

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
    main().LoadEventIntoSlot(person);
    QDockWidget* table = main().toolWindow(QStringLiteral("TWAspectario"));
    ASSERT_TRUE(table->isHidden());
    main().ActionViewAspectTableExecute();
    EXPECT_FALSE(table->isHidden());
    EXPECT_TRUE(
        main().mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBViewAspectario"))->isChecked());

    const auto before = expectedPointCells();
    ASSERT_GT(before.size(), 4u) << "a birth chart has aspects between its planets";
    EXPECT_EQ(shownPointCells(main().aspectTableModel()), before);
    EXPECT_TRUE(main().aspectTableCaption().startsWith(QStringLiteral("R1: ")))
        << main().aspectTableCaption().toStdString();

    // A week later the Moon has moved about 90 degrees: other aspects, and
    // the table shows them without being asked.
    main().RBMD1Click(5);
    main().datePanel()->ui.RxDeltaStepTime->setValue(7);
    main().ActionControlMoveDateNextExecute();
    const auto after = expectedPointCells();
    EXPECT_NE(after, before);
    EXPECT_EQ(shownPointCells(main().aspectTableModel()), after);
    // The cells are painted later, from what the table was given.
    const QImage picture = main().aspectTablePanel()->grab().toImage();
    EXPECT_FALSE(picture.isNull());

    main().ActionViewAspectTableExecute();
    EXPECT_TRUE(table->isHidden());
    EXPECT_FALSE(
        main().mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBViewAspectario"))->isChecked());
}

TEST_F(ToolWindowsTest, TheGraphsAreComputedOnTheirFirstShowingOnly)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().LoadEventIntoSlot(person);
    QDockWidget* graphs = main().toolWindow(QStringLiteral("TWGraph"));
    ASSERT_TRUE(DM().GraphsPending);
    main().ActionViewGraphExecute();
    EXPECT_FALSE(graphs->isHidden());
    EXPECT_FALSE(DM().GraphsPending);
    EXPECT_EQ(main().graphComputations(), 1);
    EXPECT_EQ(main().statisticsPanel()->ui.RGTipGraph->itemIndex(), 0) << "the sign graphs are shown first";
    main().ActionViewGraphExecute();
    EXPECT_TRUE(graphs->isHidden());
    main().ActionViewGraphExecute();
    EXPECT_EQ(main().graphComputations(), 1) << "the second showing finds them";

    // The model and "Ver por:" choices move to their next entry and wrap.
    RadioGroup* models = main().statisticsPanel()->ui.RGTwoModelos;
    const int count = models->count();
    ASSERT_GT(count, 1);
    const int start = models->itemIndex();
    for (int k = 1; k <= count; ++k) {
        main().cycleRadioGroup(models);
        EXPECT_EQ(models->itemIndex(), (start + k) % count);
    }
}

TEST_F(ToolWindowsTest, OnlyTheEqualOrbChoiceEnablesTheFixedOrbButtons)
{
    RadioGroup* choice = main().orbsPanel()->ui.RGModOrbeAsp;
    for (int type : {2, 0, 1, 2}) {
        choice->setItemIndex(type);
        main().RGModOrbeAspClick();
        for (int i = 0; i < kFixedOrbCount; ++i) {
            auto* b = main().orbsPanel()->findChild<QToolButton*>(QStringLiteral("SBOrbeFix%1").arg(i));
            ASSERT_NE(b, nullptr) << i;
            EXPECT_EQ(b->isEnabled(), type == 2) << type << " " << i;
        }
    }
}

TEST_F(ToolWindowsTest, AllHouseFlagsAreSetAndClearedTogether)
{
    DignityTables& tables = DMRdx().Dignity;
    const auto points = tables.PtosItemsView;
    main().SBAllCasaClick(false);
    for (bool shown : tables.PtosCuspView)
        EXPECT_FALSE(shown);
    main().SBAllCasaClick(true);
    for (bool shown : tables.PtosCuspView)
        EXPECT_TRUE(shown);
    EXPECT_EQ(tables.PtosItemsView, points) << "the point flags are not touched";
}

TEST_F(ToolWindowsTest, TheProgressionsGridMarksCellsAndSearchesFromOne)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().SBMViewRuedaClick(1); // the wheel and the lists
    DMRdx().AppOpcionesCurrent.ViewCol.fill(true);
    main().LoadEventIntoSlot(person);
    main().RefreshMainViews(true);
    ProgTableGrid* grid = main().progGrid();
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
    Ui::WheelArea& w = main().wheelArea()->ui;
    w.SBSearchProg->click();
    EXPECT_FALSE(w.LabelInfoOrbeAspecto->isHidden());
    main().SGInfoSelectCell(2, column);
    main().SGInfoDblClick();
    EXPECT_TRUE(grid->marks().reference(type, item));
    EXPECT_TRUE(grid->marks().inOrb(type, item)) << "the reference meets itself";
    bool number = false;
    w.SBSearchProg->text().toInt(&number);
    EXPECT_TRUE(number) << w.SBSearchProg->text().toStdString();
    EXPECT_TRUE(w.LabelInfoOrbeAspecto->text().contains(QStringLiteral("(v)")));
    main().ActionControlMoveDateNextExecute();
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
    main().LoadEventIntoSlot(person);
    main().ActionViewAspectTableExecute();
    Ui::AspectTablePanel& a = main().aspectTablePanel()->ui;
    const size_t all = shownPointCells(main().aspectTableModel()).size();

    // Only aspects at least 70% exact are left in the table.
    a.RxSliderAspFuerza->setValue(70);
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspectStrengthMin, 70);
    EXPECT_EQ(a.LabelAspFuerza->text(), QStringLiteral("70%"));
    const auto strong = shownPointCells(main().aspectTableModel());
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
