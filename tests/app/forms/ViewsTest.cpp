#include "app/MainAreas.h"

#include "tests/app/AppFixture.h"
#include "tools/forms/KSTR_ProgTableGrid.h"

#include <QDockWidget>
#include <QListWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

using ViewsTest = ProgramTest;

int wheelPaints() { return DM().UsageCounters[3]; }

QToolButton* button(TFormMain& main, const char* name)
{
    return main.mainToolBar()->findChild<QToolButton*>(QLatin1String(name));
}

} // namespace

TEST_F(ViewsTest, TheWheelIsDrawnOnlyInTheModesThatShowIt)
{
    const int before = wheelPaints();
    main().RefreshMainViews(true);
    EXPECT_EQ(wheelPaints(), before + 1);
    main().RefreshMainViews(false);
    EXPECT_EQ(wheelPaints(), before + 1) << "not asked to draw the wheel";
    main().SBMViewRuedaClick(2);
    main().RefreshMainViews(true);
    EXPECT_EQ(wheelPaints(), before + 1) << "the list alone";
    DM().ViewsEnabled = false;
    main().SBMViewRuedaClick(0);
    main().RefreshMainViews(true);
    EXPECT_EQ(wheelPaints(), before + 1) << "views disabled";
    DM().ViewsEnabled = true;
}

TEST_F(ViewsTest, NothingIsPaintedBeforeTheFirstActivation)
{
    DM().FormMainActivated = false;
    const int before = wheelPaints();
    main().PaintBoxRuedaPaint();
    EXPECT_EQ(wheelPaints(), before);
}

TEST_F(ViewsTest, ViewAndColourModesCycleAndPressTheirButtons)
{
    const char* views[] = {"SBMViewRueda", "SBViewBoth", "SBViewListAllProg"};
    for (int expected : {1, 2, 0}) {
        main().ActionControlTipInfoAstroExecute();
        EXPECT_EQ(DMRdx().AppOpcionesCurrent.ViewMode, expected);
        EXPECT_TRUE(button(main(), views[expected])->isChecked());
        EXPECT_EQ(main().wheelArea()->ui.PaintBoxRueda->isHidden(), expected == 2);
        EXPECT_EQ(main().wheelArea()->ui.PanelListados->isHidden(), expected == 0);
    }
    for (int expected : {1, 2, 3, 0}) {
        main().ActionControlTipColorExecute();
        EXPECT_EQ(DMRdx().AppOpcionesCurrent.ColorMode, expected);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(button(main(), qPrintable(QStringLiteral("SBColorInfo%1").arg(k)))->isChecked(),
                      k == expected);
    }
}

TEST_F(ViewsTest, PanelActionsShowAndHideTheFourPanels)
{
    QDockWidget* place = main().toolWindow(QStringLiteral("TWLugarGeo"));
    main().ActionViewTBExecute(QStringLiteral("TWLugarGeo"));
    EXPECT_TRUE(place->isHidden());
    EXPECT_FALSE(button(main(), "SBMViewTWLugarGeo")->isChecked());
    DMRdx().AppOpcionesCurrent.ViewAll = true;
    main().ActionViewAllShowHideExecute();
    for (const QString& name : TFormMain::mainPanels())
        EXPECT_TRUE(main().toolWindow(name)->isHidden()) << name.toStdString();
    main().ActionViewAllShowHideExecute();
    for (const QString& name : TFormMain::mainPanels())
        EXPECT_FALSE(main().toolWindow(name)->isHidden()) << name.toStdString();
    main().ActionTWModeViewExecute();
    EXPECT_NE(main().dockWidgetArea(main().toolWindow(QStringLiteral("TWSetUpAstrologia"))),
              main().dockWidgetArea(main().toolWindow(QStringLiteral("TWData"))));
    main().ActionTWModeViewJoinExecute();
    EXPECT_EQ(main().dockWidgetArea(main().toolWindow(QStringLiteral("TWSetUpAstrologia"))),
              main().dockWidgetArea(main().toolWindow(QStringLiteral("TWData"))));
}

// The positions grid follows the column checks, the slot combos and the
// view mode that shows it, not only the next refresh.
TEST_F(ViewsTest, ThePositionsGridIsRefilledByItsColumnsAndTheViewMode)
{
    main().SBMViewRuedaClick(0);
    main().LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    QTableView* grid = main().progGrid()->grid();
    const int before = grid->model()->rowCount();
    main().SBMViewRuedaClick(1);
    const int filled = grid->model()->rowCount();
    EXPECT_GT(filled, 2) << "rows of the points below the two header rows";
    EXPECT_GE(filled, before);

    // A column switched off in the check list is hidden at once.
    QListWidget* columns = main().setupPanel()->ui.RxCLBIdColProg;
    ASSERT_GT(columns->count(), 0);
    const int type = DMRdx().AppOpcionesCurrent.ColProg[0];
    columns->item(type)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(DMRdx().AppOpcionesCurrent.ViewCol[type]);
    EXPECT_TRUE(grid->isColumnHidden(1));
    columns->item(type)->setCheckState(Qt::Checked);
    EXPECT_FALSE(grid->isColumnHidden(1));
}
