#include "app/KSTR_Routines.h"
#include "app/MainAreas.h"

#include "drawing/KSTR_AstroDraw.h"
#include "tests/app/AppFixture.h"

#include <QDockWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

using WheelTest = ProgramTest;

// The hit region of a glyph or house number by its id ("p0r0" the first
// wheel's Sun), nullptr when the page has none.
const TInfoRectDraw* region(const QString& id)
{
    for (const TInfoRectDraw& r : DMRdx().RectDrawList) {
        if (r.HitId == id)
            return &r;
    }
    return nullptr;
}

} // namespace

TEST(WheelPlacementTest, InformationWindowsStayOnTheScreen)
{
    const QRect screen(0, 0, 800, 600);
    const QSize window(200, 100);
    struct Case {
        QPoint Anchor;
        int Margin;
        QPoint Expected;
    };
    const Case cases[] = {
        {{100, 100}, 15, {115, 115}},  // room right and below
        {{700, 100}, 15, {500, 115}},  // the right edge: to the left of the anchor
        {{100, 550}, 15, {115, 450}},  // the bottom edge: above it
        {{790, 590}, 5, {590, 490}},   // the corner: both
        {{585, 485}, 15, {385, 385}},  // just touching the edges
        {{584, 484}, 15, {599, 499}},  // one pixel short of them
    };
    for (const Case& c : cases) {
        const QPoint at = InfoWindowPlace(c.Anchor, c.Margin, window, screen);
        EXPECT_EQ(at, c.Expected) << c.Anchor.x() << "," << c.Anchor.y();
        EXPECT_TRUE(screen.contains(QRect(at, window))) << c.Anchor.x() << "," << c.Anchor.y();
    }
}

TEST(WheelPlacementTest, InformationPanelRows)
{
    const std::pair<int, int> rows[] = {{30, 1}, {49, 1}, {50, 2}, {69, 2}, {70, 3}, {11, 1}, {10, 0}, {0, 0}};
    for (const auto& [y, row] : rows)
        EXPECT_EQ(InfoRowFromY(y), row) << y;
}

TEST_F(WheelTest, AClickOnTheSunsGlyphOpensItsInformationWindow)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    PaintBox* box = main().wheelArea()->ui.PaintBoxRueda;
    box->resize(600, 600);
    main().LoadEventIntoSlot(person);
    const TInfoRectDraw* sun = region(QStringLiteral("p0r0"));
    ASSERT_NE(sun, nullptr) << "the Sun's glyph is drawn";

    // The information windows show while the option is on: Ctrl with the click turns it on.
    ASSERT_FALSE(DMRdx().AppOpcionesCurrent.InfoItem);
    QTest::mouseClick(box, Qt::LeftButton, Qt::ControlModifier, sun->Rect.center());
    EXPECT_TRUE(DMRdx().AppOpcionesCurrent.InfoItem);
    EXPECT_EQ(DMRdx().SelectedHitId[0], QStringLiteral("p0r0"));
    QDockWidget* info = main().toolWindow(QStringLiteral("TWInfo01"));
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(info->windowTitle(), QStringLiteral("(1) ") + GetLangText(103) + QStringLiteral("-Eclíptico "));
    EXPECT_EQ(DMRdx().ResaltAspectos[0].Element, 0);
    EXPECT_EQ(DMRdx().ResaltAspectos[0].Kind, 0);
    EXPECT_TRUE(main().infoWindow(1)->ui.PaintBoxInfo->hasPicture());

    // A click where no glyph is changes no window.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_FALSE(info->isHidden()) << "the window stays as it was";
}

TEST_F(WheelTest, AFixedInformationWindowKeepsItsPlace)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    PaintBox* box = main().wheelArea()->ui.PaintBoxRueda;
    box->resize(600, 600);
    main().LoadEventIntoSlot(person);
    DMRdx().AppOpcionesCurrent.InfoItem = true;
    const TInfoRectDraw* sun = region(QStringLiteral("p0r0"));
    ASSERT_NE(sun, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, sun->Rect.center());
    QDockWidget* info = main().toolWindow(QStringLiteral("TWInfo01"));
    main().infoWindow(1)->ui.SBFixInfoTW->setChecked(true);
    const QPoint place = info->pos();
    const TInfoRectDraw* moon = region(QStringLiteral("p1r0"));
    ASSERT_NE(moon, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, moon->Rect.center());
    EXPECT_EQ(DMRdx().SelectedHitId[0], QStringLiteral("p1r0"));
    EXPECT_EQ(info->pos(), place);
}
