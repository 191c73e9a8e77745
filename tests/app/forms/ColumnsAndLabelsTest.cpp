// The positions grid's columns dragged to another place, and the caption
// over the chart filters of the set-up panel.

#include "app/MainAreas.h"

#include "tests/app/AppFixture.h"
#include "tools/KSTR_ProgTable.h"
#include "tools/forms/KSTR_ProgTableGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>

#include <array>

namespace {

using ColumnsAndLabelsTest = ProgramTest;

using Positions = std::array<int, kProgTypeCount>;

Positions InOrder()
{
    Positions p{};
    for (int n = 0; n < kProgTypeCount; ++n)
        p[size_t(n)] = n;
    return p;
}

// What the user reads in a column of the grid: its number, its name and
// the first point's position.
QStringList ColumnTexts(const QTableView& view, int logical)
{
    QStringList texts;
    for (int row = 0; row < 3; ++row)
        texts << view.model()->index(row, logical).data().toString();
    return texts;
}

class ProgColumnsTest : public ColumnsAndLabelsTest {
protected:
    void SetUp() override
    {
        ColumnsAndLabelsTest::SetUp();
        main().areas().views->SBMViewRuedaClick(1); // the wheel and the positions grid
        main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
        ASSERT_EQ(options().ColProg, InOrder()) << "a new user's columns";
        grid = main().areas().charts->progGrid();
        view = grid->grid();
        view->resize(1200, 500);
        ASSERT_GT(grid->model().rows().PointRows, 0);
        controls(main().setupPanel()).SBColProgAll->click();
        for (int c = 1; c <= kProgTypeCount; ++c)
            ASSERT_FALSE(view->isColumnHidden(c)) << "every column shown";
    }
    TAppOpciones& options() { return DMRdx().AppOpcionesCurrent; }
    QHeaderView* header() { return view->horizontalHeader(); }
    // The texts of grid columns 1-12 in the order they are shown.
    std::vector<QStringList> shownColumns()
    {
        std::vector<QStringList> columns;
        for (int c = 1; c <= kProgTypeCount; ++c)
            columns.push_back(ColumnTexts(*view, header()->logicalIndex(c)));
        return columns;
    }
    void expectInModelOrder()
    {
        for (int c = 0; c < header()->count(); ++c)
            EXPECT_EQ(header()->logicalIndex(c), c) << "shown place " << c;
    }

    ProgTableGrid* grid = nullptr;
    QTableView* view = nullptr;
};

// Dragging a column stores every column's new position; the grid, refilled
// from them, shows what the user dropped, with the switched-off columns
// still hidden and the marked cells still marked.
TEST_F(ProgColumnsTest, ADraggedColumnStoresThePositionsAndTheGridFollows)
{
    // The second type is switched off; the first point of the first type
    // is marked by a click.
    QListWidget* checks = controls(main().setupPanel()).RxCLBIdColProg;
    checks->item(1)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(view->isColumnHidden(2));
    const QModelIndex first = grid->model().index(2, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(first).center());
    const int sun = IndexOfProgCode(DMRdx().DataProg->Columns[0], grid->model().rows().Codes[0]);
    ASSERT_TRUE(grid->marks().inOrb(0, sun));

    // Column 3 (the third type) is dropped on column 1, then column 12 on
    // column 6.
    header()->moveSection(3, 1);
    EXPECT_EQ(options().ColProg, (Positions{2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    expectInModelOrder();
    const std::vector<QStringList> dropped = [&] {
        std::vector<QStringList> columns = shownColumns();
        QStringList last = columns.back();
        columns.pop_back();
        columns.insert(columns.begin() + 5, last);
        return columns;
    }();
    header()->moveSection(12, 6);
    EXPECT_EQ(options().ColProg, (Positions{2, 0, 1, 3, 4, 11, 5, 6, 7, 8, 9, 10}));
    expectInModelOrder();
    EXPECT_EQ(shownColumns(), dropped);
    EXPECT_EQ(ColumnTexts(*view, 1)[0], QStringLiteral("3"));
    EXPECT_EQ(ColumnTexts(*view, 6)[0], QStringLiteral("12"));

    EXPECT_FALSE(view->isColumnHidden(1));
    EXPECT_TRUE(view->isColumnHidden(3)) << "the second type, switched off, moved to column 3";
    for (int c : {2, 4, 5, 6, 7, 12})
        EXPECT_FALSE(view->isColumnHidden(c)) << c;
    EXPECT_TRUE(grid->marks().inOrb(0, sun)) << "a drag keeps the marks";

    // A click in a moved column acts on the type it shows now.
    const QModelIndex twelfth = grid->model().index(2, 6);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(twelfth).center());
    const int sun12 = IndexOfProgCode(DMRdx().DataProg->Columns[11], grid->model().rows().Codes[0]);
    EXPECT_TRUE(grid->marks().inOrb(11, sun12));

    // The reset button puts every column back in its own place.
    controls(main().setupPanel()).SBResetIdColProg->click();
    EXPECT_EQ(options().ColProg, InOrder());
    EXPECT_EQ(ColumnTexts(*view, 6)[0], QStringLiteral("6"));
    EXPECT_TRUE(view->isColumnHidden(2));
}

// The user drags with the mouse by a header row; a drop outside columns
// 1-12 or on the column itself moves nothing.
TEST_F(ProgColumnsTest, TheMouseDragsAColumnByItsHeader)
{
    auto cellCentre = [&](int row, int column) {
        return view->visualRect(grid->model().index(row, column)).center();
    };
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(view->viewport(), to);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    };
    drag(cellCentre(0, 2), cellCentre(0, 4)); // by its number, to the right
    EXPECT_EQ(options().ColProg, (Positions{0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11}));
    drag(cellCentre(1, 5), cellCentre(5, 2)); // by its name, dropped lower down
    EXPECT_EQ(options().ColProg, (Positions{0, 4, 2, 3, 1, 5, 6, 7, 8, 9, 10, 11}));
    expectInModelOrder();

    struct Refused {
        const char* what;
        QPoint from, to;
    };
    for (const Refused& r : {Refused{"onto the item column", cellCentre(0, 3), cellCentre(0, 0)},
                             Refused{"the item column itself", cellCentre(0, 0), cellCentre(0, 3)},
                             Refused{"from a position row", cellCentre(2, 3), cellCentre(0, 7)},
                             Refused{"onto itself", cellCentre(0, 3), cellCentre(1, 3)},
                             Refused{"out of the grid", cellCentre(0, 3), QPoint(-5, 3)}}) {
        SCOPED_TRACE(r.what);
        drag(r.from, r.to);
        EXPECT_EQ(options().ColProg, (Positions{0, 4, 2, 3, 1, 5, 6, 7, 8, 9, 10, 11}));
        expectInModelOrder();
    }
}

// The item column stays first whatever moves the grid's header: such a
// move is undone and the positions are kept.
TEST_F(ProgColumnsTest, TheItemColumnStaysFirst)
{
    for (const auto& [from, to] : {std::pair{0, 4}, std::pair{7, 0}}) {
        SCOPED_TRACE(from);
        header()->moveSection(from, to);
        EXPECT_EQ(options().ColProg, InOrder());
        expectInModelOrder();
        EXPECT_EQ(ColumnTexts(*view, 0)[0], QString());
        EXPECT_EQ(ColumnTexts(*view, 7)[0], QStringLiteral("7"));
    }
}

// The caption over the chart filters, in both languages.
TEST_F(ColumnsAndLabelsTest, TheChartFiltersCaptionFollowsTheLanguage)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    s.PCAstro->setCurrentWidget(s.TSSetUpASPOrb);
    main().show();
    EXPECT_TRUE(s.LabelFilterAstro->isVisible());
    for (const auto& [language, caption] : {std::pair{0, QStringLiteral(" Filtros de la carta")},
                                            std::pair{1, QStringLiteral(" Chart filters")}}) {
        s.CBLanguage->setCurrentIndex(language);
        main().CBLanguageChange(language);
        EXPECT_EQ(s.LabelFilterAstro->text(), caption);
    }
}

} // namespace
