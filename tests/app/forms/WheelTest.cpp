#include "app/KSTR_Routines.h"
#include "app/MainAreas.h"

#include "drawing/KSTR_AstroDraw.h"
#include "tests/app/AppFixture.h"
#include "tests/app/PanelControls.h"
#include "tests/tools/forms/FakeToolsHost.h"
#include "tools/forms/FixedPointPanel.h"
#include "tools/forms/RadioGroupBox.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// A person's birth chart drawn on a 600-pixel wheel.
class WheelTest : public ProgramTest {
protected:
    PaintBox* showBirthChart()
    {
        const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        PaintBox* box = controls(main().wheelArea()).PaintBoxRueda;
        box->resize(600, 600);
        main().areas().eventSlots->LoadEventIntoSlot(person);
        return box;
    }
};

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
        {{100, 100}, 15, {115, 115}}, // room right and below
        {{700, 100}, 15, {500, 115}}, // the right edge: to the left of the anchor
        {{100, 550}, 15, {115, 450}}, // the bottom edge: above it
        {{790, 590}, 5, {590, 490}},  // the corner: both
        {{585, 485}, 15, {385, 385}}, // just touching the edges
        {{584, 484}, 15, {599, 499}}, // one pixel short of them
        {{805, 605}, 5, {600, 500}},  // an anchor past the corner: kept on the screen
        {{-30, -20}, 5, {0, 0}},      // and past the top left corner
    };
    for (const Case& c : cases) {
        const QPoint at = InfoWindowPlace(c.Anchor, c.Margin, window, screen);
        EXPECT_EQ(at, c.Expected) << c.Anchor.x() << "," << c.Anchor.y();
        EXPECT_TRUE(screen.contains(QRect(at, window))) << c.Anchor.x() << "," << c.Anchor.y();
    }
}

TEST(WheelPlacementTest, InformationPanelRows)
{
    const std::pair<int, int> rows[] = {{30, 1}, {49, 1}, {50, 2}, {69, 2},
                                        {70, 3}, {11, 1}, {10, 0}, {0, 0}};
    for (const auto& [y, row] : rows)
        EXPECT_EQ(InfoRowFromY(y), row) << y;
}

TEST_F(WheelTest, AClickOnTheSunsGlyphOpensItsInformationWindow)
{
    PaintBox* box = showBirthChart();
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
    EXPECT_TRUE(controls(main().areas().wheel->infoWindow(1)).PaintBoxInfo->hasPicture());

    // A click where no glyph is changes no window.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_FALSE(info->isHidden()) << "the window stays as it was";
}

// An information window takes its panel's size: wider with the orbs'
// details, narrower again without them, and as high as the element's rows.
TEST_F(WheelTest, AnInformationWindowShrinksToItsPanelAsWellAsGrows)
{
    PaintBox* box = showBirthChart();
    DMRdx().AppOpcionesCurrent.InfoItem = true;
    const TInfoRectDraw* sun = region(QStringLiteral("p0r0"));
    const TInfoRectDraw* cusp = region(QStringLiteral("c0r0"));
    ASSERT_TRUE(sun && cusp);
    const QRect cuspRect = cusp->Rect; // the list is refilled by every page
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, sun->Rect.center());
    QDockWidget* info = main().toolWindow(QStringLiteral("TWInfo01"));
    ASSERT_FALSE(info->isHidden());
    InfoToolWindow* window = main().areas().wheel->infoWindow(1);
    PaintBox* panel = controls(window).PaintBoxInfo;
    auto fits = [&] { return panel->size() == panel->minimumSize(); };
    EXPECT_TRUE(fits()) << panel->width() << "x" << panel->height();

    controls(window).SBAspTW01DetOrbe->click();
    EXPECT_EQ(panel->width(), 420);
    EXPECT_TRUE(fits());
    const QSize wide = info->size();
    controls(window).SBAspTW01DetOrbe->click();
    EXPECT_EQ(panel->width(), 280);
    EXPECT_TRUE(fits());
    EXPECT_EQ(info->width(), wide.width() - 140) << "the window narrower again";

    // Another element, another number of rows: as high as its panel.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, cuspRect.center());
    ASSERT_EQ(DMRdx().SelectedHitId[0], QStringLiteral("c0r0"));
    EXPECT_TRUE(fits()) << panel->width() << "x" << panel->height();
}

TEST_F(WheelTest, AFixedInformationWindowKeepsItsPlace)
{
    PaintBox* box = showBirthChart();
    DMRdx().AppOpcionesCurrent.InfoItem = true;
    const TInfoRectDraw* sun = region(QStringLiteral("p0r0"));
    ASSERT_NE(sun, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, sun->Rect.center());
    QDockWidget* info = main().toolWindow(QStringLiteral("TWInfo01"));
    controls(main().areas().wheel->infoWindow(1)).SBFixInfoTW->setChecked(true);
    const QPoint place = info->pos();
    const TInfoRectDraw* moon = region(QStringLiteral("p1r0"));
    ASSERT_NE(moon, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, moon->Rect.center());
    EXPECT_EQ(DMRdx().SelectedHitId[0], QStringLiteral("p1r0"));
    EXPECT_EQ(info->pos(), place);
}

TEST_F(WheelTest, AClickNearTheScreensCornerOpensTheWindowInsideTheScreen)
{
    PaintBox* box = showBirthChart();
    DMRdx().AppOpcionesCurrent.InfoItem = true;
    const TInfoRectDraw* sun = region(QStringLiteral("p0r0"));
    ASSERT_NE(sun, nullptr);
    // The window moved so that the Sun's glyph lies 4 pixels from the
    // screen's lower right corner.
    const QRect screen = main().screen()->availableGeometry();
    main().move(main().pos() + screen.bottomRight() - QPoint(4, 4) - box->mapToGlobal(sun->Rect.center()));
    const QPoint click = box->mapToGlobal(sun->Rect.center());
    ASSERT_EQ(click, screen.bottomRight() - QPoint(4, 4));
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, sun->Rect.center());
    QDockWidget* info = main().toolWindow(QStringLiteral("TWInfo01"));
    ASSERT_FALSE(info->isHidden());
    EXPECT_TRUE(screen.contains(info->geometry())) << info->geometry().x() << "," << info->geometry().y();
    EXPECT_LT(info->geometry().center().x(), click.x()) << "opened to the left";
    EXPECT_LT(info->geometry().center().y(), click.y()) << "opened upwards";
}

TEST_F(WheelTest, AClickSetsTheChosenUserPointWhileTheEditorPicksOnTheWheel)
{
    PaintBox* box = showBirthChart();
    FakeToolsHost host;
    auto* editor = new FixedPointPanel(host);
    main().toolWindow(QStringLiteral("TWFixedPoint"))->setWidget(editor);
    editor->RGSelectTipoFijoFirst12->setItemIndex(2);
    auto* pickButton = main().mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBViewPtoFix"));
    auto& points = DMRdx().PuntosFijos;
    ASSERT_GE(points.size(), 12u);

    // Half way out from the centre straight to the left: the ascendant's
    // place on a wheel with the ascendant at nine o'clock.
    const QRect wheel = DMRdx().WheelArea;
    const QPoint left = wheel.center() - QPoint(wheel.width() / 4, 0);
    const double ascendant = DMRdx().RadixSlots[0]->Cusps[0].Value;
    const double before = points[2].Lon;

    struct Case {
        bool Picking; // the editor's "Seleccionar en  Rueda"
        bool Shown;   // its tool button down
        bool TwelvePage;
        bool Expected; // the point takes the longitude
    };
    const Case cases[] = {{false, true, true, false},
                          {true, false, true, false},
                          {true, true, false, false},
                          {true, true, true, true}};
    for (const Case& c : cases) {
        editor->CBSelectFixedPointFree->setChecked(c.Picking);
        pickButton->setChecked(c.Shown);
        editor->PCListPuntosFijos->setCurrentIndex(c.TwelvePage ? 0 : 1);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, left);
        if (!c.Expected) {
            EXPECT_EQ(points[2].Lon, before) << c.Picking << c.Shown << c.TwelvePage;
            continue;
        }
        const double lon = points[2].Lon;
        EXPECT_LT(std::abs(std::remainder(lon - ascendant, 360.0)), 1.0) << lon << " " << ascendant;
        // The longitude under the mouse with two decimals.
        const QString shown = controls(main().wheelArea()).LabelCordenadas->text();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}\\.\\d\\d$")).match(shown).hasMatch())
            << shown.toStdString();
        EXPECT_LE(std::abs(shown.toDouble() - lon), 0.005) << shown.toStdString() << " " << lon;
        EXPECT_EQ(editor->RSPtoFijoDeg->value(), static_cast<int>(lon));
        EXPECT_EQ(editor->RSPtoFijoMin->value(), static_cast<int>((lon - static_cast<int>(lon)) * 60));
        EXPECT_TRUE(DM().FixedPointEditEnabled);
        EXPECT_GE(host.UserPointsChanged, 1) << "the charts follow the point";
    }
}

// A click on a ring's information panel chooses the row under the mouse
// (20 pixels a row below the 30-pixel header), also when it is chosen
// already; the right button chooses none. The chosen row's aspect is kept.
TEST_F(WheelTest, AClickOnAnInformationPanelChoosesTheRowUnderIt)
{
    PaintBox* box = showBirthChart();
    DMRdx().AppOpcionesCurrent.InfoItem = true;
    const TInfoRectDraw* sun = region(QStringLiteral("p0r0"));
    ASSERT_NE(sun, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, sun->Rect.center());
    PaintBox* panel = controls(main().areas().wheel->infoWindow(1)).PaintBoxInfo;
    ASSERT_GE(panel->height(), 90) << "the Sun has two aspect rows at least";
    TDataRadix& chart = *DMRdx().RadixSlots[0];
    struct Case {
        int Y;
        Qt::MouseButton Button;
        int Row;
    };
    const Case cases[] = {{30, Qt::LeftButton, 1},
                          {49, Qt::LeftButton, 1},
                          {49, Qt::LeftButton, 1},
                          {50, Qt::LeftButton, 2},
                          {55, Qt::RightButton, 0}};
    for (const Case& c : cases) {
        QTest::mouseClick(panel, c.Button, Qt::NoModifier, QPoint(60, c.Y));
        EXPECT_EQ(chart.SelectedRow, c.Row) << c.Y;
        if (c.Row > 0) {
            ASSERT_FALSE(chart.SelectedRowKey.isEmpty()) << c.Y;
            EXPECT_TRUE(chart.SelectedRowKey.contains(QStringLiteral("p00"))) << "one of the Sun's aspects";
        } else {
            EXPECT_TRUE(chart.SelectedRowKey.isEmpty());
        }
    }
}

// The pencil (its button, as Ctrl+Space) shows the colour window; strokes
// follow the mouse in the colour chosen there and stay on the wheel until it
// is drawn again, which a right click does; without the pencil the mouse
// draws nothing.
TEST_F(WheelTest, ThePencilDrawsOverTheWheelUntilTheWheelIsDrawnAgain)
{
    PaintBox* box = showBirthChart();
    auto* pencil = main().mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBPaintRadix"));
    ASSERT_NE(pencil, nullptr);
    pencil->click();
    EXPECT_TRUE(pencil->isChecked());
    QDockWidget* colours = main().toolWindow(QStringLiteral("TWColorDraw"));
    EXPECT_FALSE(colours->isHidden());
    auto* blue = colours->findChild<QToolButton*>(QStringLiteral("ColorGrid10"));
    ASSERT_NE(blue, nullptr);
    blue->click();
    // The window on the screen, its layout settled with the colour window
    // shown (a wheel of a new size is drawn again, without strokes).
    main().show();
    QCoreApplication::processEvents();

    const int w = box->width(), h = box->height();
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    auto stroke = [&](int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(box, button, Qt::NoModifier, QPoint(w / 4, y));
        QTest::mouseMove(box, QPoint(3 * w / 4, y));
        QTest::mouseRelease(box, button, Qt::NoModifier, QPoint(3 * w / 4, y));
    };
    stroke(20);
    EXPECT_EQ(box->strokeCount(), 1);
    const QImage drawn = box->grab().toImage();
    const qreal scale = drawn.width() / qreal(w);
    EXPECT_EQ(drawn.pixelColor(int(w / 2 * scale), int(20 * scale)), QColor(0, 0, 255)) << "the chosen blue";
    stroke(30);
    EXPECT_EQ(box->strokeCount(), 2) << "the first stroke stays";

    // The right button draws the wheel again: the strokes go, a new one starts.
    stroke(40, Qt::RightButton);
    EXPECT_EQ(box->strokeCount(), 1);

    pencil->click();
    EXPECT_FALSE(pencil->isChecked());
    EXPECT_TRUE(colours->isHidden());
    stroke(50);
    EXPECT_EQ(box->strokeCount(), 0);
}
