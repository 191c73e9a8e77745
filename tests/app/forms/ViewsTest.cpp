#include "app/ElidedLabel.h"
#include "app/MainAreas.h"

#include "tests/app/AppFixture.h"
#include "tools/forms/KSTR_AstroAspectos.h"
#include "tools/forms/KSTR_ProgTableGrid.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <set>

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
    main().areas().views->RefreshMainViews(true);
    EXPECT_EQ(wheelPaints(), before + 1);
    main().areas().views->RefreshMainViews(false);
    EXPECT_EQ(wheelPaints(), before + 1) << "not asked to draw the wheel";
    main().areas().views->SBMViewRuedaClick(2);
    main().areas().views->RefreshMainViews(true);
    EXPECT_EQ(wheelPaints(), before + 1) << "the list alone";
    DM().ViewsEnabled = false;
    main().areas().views->SBMViewRuedaClick(0);
    main().areas().views->RefreshMainViews(true);
    EXPECT_EQ(wheelPaints(), before + 1) << "views disabled";
    DM().ViewsEnabled = true;
}

TEST_F(ViewsTest, NothingIsPaintedBeforeTheFirstActivation)
{
    DM().FormMainActivated = false;
    const int before = wheelPaints();
    main().areas().views->PaintBoxRuedaPaint();
    EXPECT_EQ(wheelPaints(), before);
}

TEST_F(ViewsTest, ViewAndColourModesCycleAndPressTheirButtons)
{
    const char* views[] = {"SBMViewRueda", "SBViewBoth", "SBViewListAllProg"};
    for (int expected : {1, 2, 0}) {
        main().areas().views->ActionControlTipInfoAstroExecute();
        EXPECT_EQ(DMRdx().AppOpcionesCurrent.ViewMode, expected);
        EXPECT_TRUE(button(main(), views[expected])->isChecked());
        EXPECT_EQ(controls(main().wheelArea()).PaintBoxRueda->isHidden(), expected == 2);
        EXPECT_EQ(controls(main().wheelArea()).PanelListados->isHidden(), expected == 0);
    }
    for (int expected : {1, 2, 3, 0}) {
        main().areas().views->ActionControlTipColorExecute();
        EXPECT_EQ(DMRdx().AppOpcionesCurrent.ColorMode, expected);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(button(main(), qPrintable(QStringLiteral("SBColorInfo%1").arg(k)))->isChecked(),
                      k == expected);
    }
}

TEST_F(ViewsTest, PanelActionsShowAndHideTheFourPanels)
{
    QDockWidget* place = main().toolWindow(QStringLiteral("TWLugarGeo"));
    main().areas().views->ActionViewTBExecute(QStringLiteral("TWLugarGeo"));
    EXPECT_TRUE(place->isHidden());
    EXPECT_FALSE(button(main(), "SBMViewTWLugarGeo")->isChecked());
    DMRdx().AppOpcionesCurrent.ViewAll = true;
    main().areas().views->ActionViewAllShowHideExecute();
    for (const QString& name : TFormMain::mainPanels())
        EXPECT_TRUE(main().toolWindow(name)->isHidden()) << name.toStdString();
    main().areas().views->ActionViewAllShowHideExecute();
    for (const QString& name : TFormMain::mainPanels())
        EXPECT_FALSE(main().toolWindow(name)->isHidden()) << name.toStdString();
    main().areas().views->ActionTWModeViewExecute();
    EXPECT_NE(main().dockWidgetArea(main().toolWindow(QStringLiteral("TWSetUpAstrologia"))),
              main().dockWidgetArea(main().toolWindow(QStringLiteral("TWData"))));
    main().areas().views->ActionTWModeViewJoinExecute();
    EXPECT_EQ(main().dockWidgetArea(main().toolWindow(QStringLiteral("TWSetUpAstrologia"))),
              main().dockWidgetArea(main().toolWindow(QStringLiteral("TWData"))));
}

namespace {

// Saturated pixels (aspect lines, not the grey and black of the rings) in
// the disc of radius r around the middle of picture.
int ColouredPixelsInTheMiddle(const QImage& picture, int r)
{
    const QPoint c = picture.rect().center();
    int count = 0;
    for (int y = c.y() - r; y <= c.y() + r; ++y) {
        for (int x = c.x() - r; x <= c.x() + r; ++x) {
            if ((x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y()) > r * r)
                continue;
            const QColor colour = picture.pixelColor(x, y);
            count += colour.hsvSaturation() > 80 && colour.value() > 60;
        }
    }
    return count;
}

// True when the window and its frame lie inside the screen's free area.
::testing::AssertionResult InsideTheScreen(const QWidget& window)
{
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (screen.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window.objectName().toStdString() << " at " << frame.x() << "," << frame.y() << " "
           << frame.width() << "x" << frame.height() << " (at least " << window.minimumSizeHint().width()
           << "x" << window.minimumSizeHint().height() << ") on a screen " << screen.width() << "x"
           << screen.height();
}

} // namespace

TEST_F(ViewsTest, TheFirstChartOfANewUserShowsItsAspects)
{
    // The factory settings check the ten planets in the views.
    for (int n = 0; n < kPointCount; ++n)
        EXPECT_EQ(DMRdx().ItemsView[size_t(n)].Shown, n < 10) << n;
    main().show();
    main().areas().views->RefreshMainViews(true);
    const QImage wheel = controls(main().wheelArea()).PaintBoxRueda->picture();
    ASSERT_FALSE(wheel.isNull());
    const int r = std::min(wheel.width(), wheel.height()) / 10;
    EXPECT_GT(ColouredPixelsInTheMiddle(wheel, r), 150) << "aspect lines cross the middle of the wheel";
    int drawn = 0;
    for (const TAspecto& aspect : DMRdx().RadixSlots[0]->Aspects)
        drawn += aspect.Drawn;
    EXPECT_GT(drawn, 3);

    // With no point checked the middle stays empty.
    const int with = ColouredPixelsInTheMiddle(wheel, r);
    controls(main().setupPanel()).SBItemNone->click();
    EXPECT_LT(ColouredPixelsInTheMiddle(controls(main().wheelArea()).PaintBoxRueda->picture(), r), with / 10);
}

TEST_F(ViewsTest, ARestartKeepsThePointsCheckedInTheViews)
{
    QListWidget* points = controls(main().setupPanel()).RxLBViewItemsFM;
    ASSERT_GT(points->count(), 9);
    points->item(0)->setCheckState(Qt::Unchecked);
    points->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(DMRdx().ItemsView[0].Shown);
    main().close();
    block.reset();

    block = std::make_unique<ProgramBlock>(dialogs, &notifier);
    ASSERT_TRUE(block->start().ok());
    main().FormActivate();
    // The factory's ten planets less the two unchecked.
    const std::vector<bool> expected = {false, true, true, false, true, true, true, true, true, true, false};
    for (size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(DMRdx().ItemsView[n].Shown, expected[n]) << n;
        EXPECT_EQ(controls(main().setupPanel()).RxLBViewItemsFM->item(int(n))->checkState() == Qt::Checked,
                  expected[n])
            << n;
    }
}

TEST_F(ViewsTest, TheWindowStaysInsideTheScreen)
{
    // The first start fills the screen's free area.
    main().show();
    QApplication::processEvents();
    EXPECT_TRUE(InsideTheScreen(main()));

    // A large tool window shown docked would push the window past the
    // screen: it floats inside the screen instead.
    QDockWidget* contacts = main().toolWindow(QStringLiteral("TWTamselContactos"));
    button(main(), "SBTamsel2")->click();
    QApplication::processEvents();
    ASSERT_TRUE(contacts->isVisible());
    EXPECT_TRUE(InsideTheScreen(main()));
    EXPECT_TRUE(InsideTheScreen(*contacts));

    // A window saved larger than the screen and beside it comes back inside.
    main().setGeometry(3000, 2000, 2500, 1900);
    main().close();
    block.reset();
    block = std::make_unique<ProgramBlock>(dialogs, &notifier);
    ASSERT_TRUE(block->start().ok());
    main().show();
    QApplication::processEvents();
    EXPECT_TRUE(InsideTheScreen(main()));
}

// Tool windows docked one after another, and one whose contents grow once
// docked: the window stays inside the screen, the record list keeps five
// rows, and what does not fit floats inside the screen.
TEST_F(ViewsTest, DockedToolWindowsNeverPushTheWindowPastTheScreen)
{
    main().show();
    QApplication::processEvents();
    QDockWidget* data = main().toolWindow(QStringLiteral("TWData"));
    data->raise();
    ItemGrid* list = controls(main().dataPanel()).SGListReg;
    const int fiveRows = 5 * list->verticalHeader()->defaultSectionSize();
    const auto check = [&] {
        // The layout's request, then the check it leads to.
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        EXPECT_TRUE(InsideTheScreen(main()));
        EXPECT_GE(list->viewport()->height(), fiveRows);
        for (QDockWidget* dock : main().findChildren<QDockWidget*>()) {
            if (dock->isFloating() && dock->isVisible()) {
                EXPECT_TRUE(InsideTheScreen(*dock));
            }
        }
    };
    check();
    QList<QDockWidget*> opened;
    for (const char* name : {"TWNumerar", "TWProgSimb", "TWFixedPoint", "TWOrbes", "TWRevolution",
                             "TWManageTemplates", "TWTipCalculateRadix", "TWPtoDig"}) {
        SCOPED_TRACE(name);
        QDockWidget* dock = main().toolWindow(QLatin1String(name));
        ASSERT_TRUE(dock->isHidden());
        ASSERT_FALSE(dock->isFloating());
        dock->show();
        opened << dock;
        check();
    }
    const auto count = [&](bool floating) {
        return std::count_if(opened.begin(), opened.end(),
                             [floating](const QDockWidget* d) { return d->isFloating() == floating; });
    };
    EXPECT_GT(count(true), 0) << "not all of them fit beside the wheel";

    // The contents of a window still docked grow taller than the screen.
    const auto stillDocked =
        std::find_if(opened.begin(), opened.end(), [](const QDockWidget* d) { return !d->isFloating(); });
    ASSERT_NE(stillDocked, opened.end());
    (*stillDocked)->widget()->setMinimumHeight(main().screen()->availableGeometry().height() - 100);
    check();
    EXPECT_TRUE((*stillDocked)->isFloating());
}

// The summary lines of the date panel with long texts: they do not widen
// the panel (which would cut them off at the window's edge); where the
// window is narrow each line ends in "…" and the whole text is the tool tip.
TEST_F(ViewsTest, TheSlotSummaryLinesAreElidedNotCutOff)
{
    main().show();
    QApplication::processEvents();
    Ui::SlotsPanel& s = controls(main().slotsPanel());
    const QList<ElidedLabel*> lines = {s.LabelCurrentDataEvent, s.LabelNameAsociado, s.LabelInfoContacto,
                                       s.LabelInfoProg};
    QDockWidget* dock = main().toolWindow(QStringLiteral("TWControlDate"));
    auto* scroll = qobject_cast<QScrollArea*>(dock->widget());
    ASSERT_TRUE(scroll);
    const int panelWidth = scroll->widget()->minimumSizeHint().width();

    // An event and persons with long names, a long progression summary.
    s.LabelCurrentDataEvent->setText(QStringLiteral("Boda de María de las Mercedes y Juan Bautista en la "
                                                    "catedral de Santiago de Compostela"));
    s.LabelNameAsociado->setText(QStringLiteral("María de las Mercedes Fernández de Córdoba y Álvarez de "
                                                "Toledo Pimentel"));
    s.LabelInfoContacto->setText(QStringLiteral("Juan Bautista Álvarez de Toledo y Pimentel de la Cerda "
                                                "Fernández de Córdoba"));
    const QString progression = s.LabelInfoProg->text();
    ASSERT_GE(progression.count(QLatin1Char('\n')), 3) << "the progression summary's lines";
    s.LabelInfoProg->setText(progression + QStringLiteral("\nARMC: Nat:226° 54' 0\", Eve:226° 50' 47\", "
                                                          "DS:226° 54' 0\", Arco:000° 00' 00\", "
                                                          "Solar:000° 00' 00\""));
    QApplication::processEvents();
    EXPECT_EQ(scroll->widget()->minimumSizeHint().width(), panelWidth) << "the texts do not widen the panel";

    dock->setFloating(true);
    for (const int width : {panelWidth, 2000}) {
        SCOPED_TRACE(width);
        dock->resize(width, 700);
        QApplication::processEvents();
        for (int i = 0; i < lines.size(); ++i) {
            const ElidedLabel* line = lines[i];
            SCOPED_TRACE(line->objectName().toStdString());
            EXPECT_GE(line->height(), line->sizeHint().height());
            // Inside the part of the panel the window shows.
            EXPECT_LE(line->mapTo(scroll->viewport(), QPoint(line->width(), 0)).x(),
                      scroll->viewport()->width());
            if (i > 0) {
                EXPECT_FALSE(line->geometry().intersects(lines[i - 1]->geometry()));
            }
            if (width == 2000) {
                EXPECT_EQ(line->shownText(), line->text());
                EXPECT_TRUE(line->toolTip().isEmpty());
                continue;
            }
            EXPECT_EQ(line->toolTip(), line->text());
            const QStringList shown = line->shownText().split(QLatin1Char('\n'));
            const QStringList whole = line->text().split(QLatin1Char('\n'));
            ASSERT_EQ(shown.size(), whole.size());
            EXPECT_TRUE(shown.last().endsWith(QChar(0x2026))) << shown.last().toStdString();
            for (int k = 0; k < shown.size(); ++k) {
                if (shown[k] != whole[k]) {
                    EXPECT_TRUE(whole[k].startsWith(shown[k].chopped(1)));
                }
            }
        }
    }
}

TEST_F(ViewsTest, TheSetUpPanelsTabsKeepTheirCaptionsWhenNarrow)
{
    main().show();
    QDockWidget* dock = main().toolWindow(QStringLiteral("TWSetUpAstrologia"));
    dock->setFloating(true);
    dock->resize(180, 600);
    QApplication::processEvents();
    const QList<QTabWidget*> tabs = main().setupPanel()->findChildren<QTabWidget*>();
    ASSERT_FALSE(tabs.isEmpty());
    for (const QTabWidget* widget : tabs) {
        for (int i = 0; i < widget->count(); ++i) {
            const QString text = widget->tabText(i);
            EXPECT_GE(widget->tabBar()->tabRect(i).width(),
                      widget->tabBar()->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
        }
    }
}

// A new user's first look at the positions grid ("Lista") shows the natal
// positions, the primary directions, the secondary progressions and the
// solar arc, with their checks set in the column list; the others wait to
// be checked. Filling the check list at start-up switches no column off.
TEST_F(ViewsTest, TheFirstLookAtThePositionsGridShowsTheUsualProgressions)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().areas().views->SBMViewRuedaClick(1);
    QTableView* grid = main().areas().charts->progGrid()->grid();
    QListWidget* checks = controls(main().setupPanel()).RxCLBIdColProg;
    ASSERT_EQ(checks->count(), 12);
    ASSERT_GT(grid->model()->rowCount(), 2);
    const std::set<int> usual = {0, 4, 6, 8};
    for (int c = 1; c <= 12; ++c) {
        const int type = DMRdx().AppOpcionesCurrent.ColProg[size_t(c - 1)];
        const bool shown = usual.count(type) > 0;
        EXPECT_EQ(DMRdx().AppOpcionesCurrent.ViewCol[size_t(type)], shown) << type;
        EXPECT_EQ(checks->item(type)->checkState() == Qt::Checked, shown) << type;
        EXPECT_EQ(grid->isColumnHidden(c), !shown) << type;
        if (shown) {
            EXPECT_FALSE(grid->model()->index(2, c).data().toString().isEmpty())
                << "the Sun's position in the column of type " << type;
        }
    }
}

// The positions grid follows the column checks, the slot combos and the
// view mode that shows it, not only the next refresh.
TEST_F(ViewsTest, ThePositionsGridIsRefilledByItsColumnsAndTheViewMode)
{
    main().areas().views->SBMViewRuedaClick(0);
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    QTableView* grid = main().areas().charts->progGrid()->grid();
    const int before = grid->model()->rowCount();
    main().areas().views->SBMViewRuedaClick(1);
    const int filled = grid->model()->rowCount();
    EXPECT_GT(filled, 2) << "rows of the points below the two header rows";
    EXPECT_GE(filled, before);

    // A column switched off in the check list is hidden at once.
    QListWidget* columns = controls(main().setupPanel()).RxCLBIdColProg;
    ASSERT_GT(columns->count(), 0);
    const int type = DMRdx().AppOpcionesCurrent.ColProg[0];
    columns->item(type)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(DMRdx().AppOpcionesCurrent.ViewCol[type]);
    EXPECT_TRUE(grid->isColumnHidden(1));
    columns->item(type)->setCheckState(Qt::Checked);
    EXPECT_FALSE(grid->isColumnHidden(1));
}

// The aspect set-up window (Ctrl+Shift+T) takes the application colour when
// it is made and whenever the colour is applied again.
TEST_F(ViewsTest, TheAspectSetUpWindowTakesTheApplicationColour)
{
    DM().ColorsApp[0] = 0x1E140A; // blue 30, green 20, red 10
    main().areas().views->ApplyAppColor();
    main().findChild<QAction*>(QStringLiteral("ActionViewSetupAspects"))->trigger();
    QWidget* aspects = main().areas().hosted->aspectSetupIfMade();
    ASSERT_NE(aspects, nullptr);
    EXPECT_EQ(aspects->palette().color(QPalette::Window), QColor(10, 20, 30));
    DM().ColorsApp[0] = 0x0A141E;
    main().areas().views->ApplyAppColor();
    EXPECT_EQ(aspects->palette().color(QPalette::Window), QColor(30, 20, 10));
    aspects->close();
}
