// The colour combo of the chart set-up dialog, beside the colour panel:
// it shows the colour chosen, follows the panel, and a colour chosen in it
// is written like one from the panel; the application colour is no
// parameter.
#include "drawing/Canvas.h"
#include "model/KSTR_CfgRdx.h"
#include "tests/app/AppFixture.h"
#include "tools/forms/KSTR_AstroSetUp.h"
#include "tools/forms/RtColorPicker.h"
#include "tools/forms/ajColorPicker.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

class SetUpColourComboTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
        dialog = main().setUpWindow();
        ASSERT_NE(dialog, nullptr);
        combo = control<TColorPickCombo>("ColorPickApp");
        picker = control<TajColorPicker>("ajColorPicker");
        houses = control<QListWidget>("ListBoxCasas");
        control<QToolButton>("SBItemsCTFree")->click();
        // The colour page in front, as the user brings it.
        control<QTabWidget>("PCMainSetUp")->setCurrentIndex(1);
        control<QTabWidget>("PCSetUp")->setCurrentIndex(1);
        control<QTabWidget>("PageControlCFR")->setCurrentIndex(1);
    }

    template <class T>
    T* control(const char* name)
    {
        T* found = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A swatch of the combo's palette clicked: its colour.
    int chooseSwatch(int index)
    {
        combo->showPopup();
        TColorPickerForm* palette = TColorPickerForm::existing();
        EXPECT_NE(palette, nullptr);
        TColBtn* swatch = palette->paletteButtons()[index];
        swatch->click();
        return swatch->SqareColor();
    }
    int stored(int id) const
    {
        return DMRdx().ParametrosCfgRdx.getInt(DMRdx().AppOpcionesCurrent.SetupTable, id);
    }
    QColor housePixel(int row)
    {
        const QImage shot = houses->viewport()->grab().toImage();
        const QRect rect = houses->visualItemRect(houses->item(row));
        return shot.pixelColor(rect.left() + 3, rect.top() + 2);
    }

    TFormKSTRSetUp* dialog = nullptr;
    TColorPickCombo* combo = nullptr;
    TajColorPicker* picker = nullptr;
    QListWidget* houses = nullptr;
};

TEST_F(SetUpColourComboTest, ShowsFollowsAndWritesTheChosenColour)
{
    ClickListItem(houses, houses->item(0)); // the first house's colour, parameter 135
    EXPECT_EQ(combo->ActiveColor(), stored(135));
    EXPECT_EQ(picker->PickColor(), stored(135));

    // Chosen in the combo: stored in memory and in the file, shown by the
    // panel and painted in the house list.
    const int before146 = stored(146);
    const int chosen = chooseSwatch(14 + 4);
    ASSERT_NE(chosen, 0);
    EXPECT_EQ(stored(135), chosen);
    TParametrosCfgRdx onDisk;
    LoadCfgRdxFile(onDisk, DMRdx().AppOpcionesCurrent.RdxFile);
    EXPECT_EQ(onDisk.getInt(DMRdx().AppOpcionesCurrent.SetupTable, 135), chosen);
    EXPECT_EQ(picker->PickColor(), chosen);
    EXPECT_EQ(housePixel(0), ColorFromWin(chosen));
    EXPECT_EQ(stored(146), before146);

    // Changed in the panel: the combo follows.
    QLineEdit* red = picker->editPanel()->edit(0);
    red->selectAll();
    QTest::keyClicks(red, QStringLiteral("7"));
    EXPECT_EQ(picker->PickColor() & 0xFF, 7);
    EXPECT_EQ(combo->ActiveColor(), picker->PickColor());
    EXPECT_EQ(stored(135), picker->PickColor());

    // The application colour: the windows take it, no parameter changes.
    const QStringList table = DMRdx().ParametrosCfgRdx.Tables[DMRdx().AppOpcionesCurrent.SetupTable];
    control<QRadioButton>("RBColorApp")->click();
    EXPECT_EQ(combo->ActiveColor(), DM().ColorsApp[0]);
    const int app = chooseSwatch(7 + 2);
    EXPECT_EQ(DM().ColorsApp[0], app);
    EXPECT_EQ(main().palette().color(QPalette::Window), ColorFromWin(app));
    EXPECT_EQ(dialog->palette().color(QPalette::Window), ColorFromWin(app));
    EXPECT_EQ(combo->DropDnColor(), app);
    EXPECT_EQ(DMRdx().ParametrosCfgRdx.Tables[DMRdx().AppOpcionesCurrent.SetupTable], table);
}

} // namespace
