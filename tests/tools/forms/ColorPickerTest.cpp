#include "tools/forms/RtColorPicker.h"
#include "tools/forms/ajColorPicker.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Hand-computed with MulDiv rounding (halves away from zero) and integer
// division.
TEST(ColorModels, RgbAndHsv)
{
    struct Row {
        int r, g, b;
        HsvColor hsv;
        int back; // HSV to RGB of hsv, 0x00BBGGRR
    };
    const Row rows[] = {
        {10, 200, 100, {148, 242, 200}, 0x63C80B}, // (11, 200, 99): the conversion loses a little
        {200, 10, 100, {332, 242, 200}, 0x630BC8}, // a negative hue gets 360 added
        {255, 128, 0, {30, 255, 255}, 0x0080FF},   {128, 64, 192, {270, 170, 192}, 0xC04080},
        {255, 255, 255, {0, 0, 255}, 0xFFFFFF},    {255, 0, 0, {0, 255, 255}, 0x0000FF},
        {0, 255, 0, {120, 255, 255}, 0x00FF00},    {0, 0, 255, {240, 255, 255}, 0xFF0000},
        {90, 90, 90, {0, 0, 90}, 0x5A5A5A},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(RGBtoHSV(r.r, r.g, r.b), r.hsv) << r.r << "," << r.g << "," << r.b;
        EXPECT_EQ(HSVtoRGB(r.hsv.H, r.hsv.S, r.hsv.V), r.back) << r.hsv.H;
    }
    // Any hue with no saturation is the grey of its value; out of range is clamped.
    EXPECT_EQ(HSVtoRGB(200, 0, 77), 0x4D4D4D);
    EXPECT_EQ(HSVtoRGB(400, 300, 300), HSVtoRGB(360, 255, 255));
    EXPECT_EQ(HSVtoRGB(360, 255, 255), 0x0000FF);
}

// The panel's edits: hexadecimal input, the switch of base, empty and bad
// texts; its field and hue bar; a colour written from outside.
TEST(ColorPicker, PanelPartsStayInStep)
{
    TajColorPicker picker;
    picker.show();
    QSignalSpy changes(&picker, &TajColorPicker::OnColorChange);
    EXPECT_EQ(picker.PickColor(), 0x000080);
    EXPECT_EQ(picker.height(), 130);
    EXPECT_EQ(picker.width(), 100);

    // Written from outside: shown exactly, no change signal.
    picker.SetPickColor(0x64C80A); // RGB (10, 200, 100)
    EXPECT_EQ(picker.PickColor(), 0x64C80A);
    EXPECT_EQ(picker.editPanel()->edit(1)->text(), QStringLiteral("200"));
    EXPECT_EQ(picker.fieldPanel()->hsv(), (HsvColor{148, 242, 200}));
    EXPECT_EQ(picker.huePanel()->marker().x(), 36); // MulDiv(148, 88, 360) = 36.2
    EXPECT_TRUE(changes.isEmpty());

    // Hexadecimal: "ff" is typed as "FF" and gives 255.
    picker.SetHexEdit(true);
    QLineEdit* red = picker.editPanel()->edit(0);
    EXPECT_EQ(red->text(), QStringLiteral("A"));
    red->selectAll();
    QTest::keyClicks(red, QStringLiteral("fgf"));
    EXPECT_EQ(red->text(), QStringLiteral("FF"));
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last()[0].toInt(), 0x64C8FF);
    EXPECT_EQ(picker.fieldPanel()->hsv(), RGBtoHSV(255, 200, 100));
    picker.SetHexEdit(false);
    EXPECT_EQ(red->text(), QStringLiteral("255"));
    // An empty edit counts 0 and becomes "0" when left.
    red->selectAll();
    QTest::keyClick(red, Qt::Key_Backspace);
    EXPECT_EQ(picker.PickColor() & 0xFF, 0);
    emit red->editingFinished();
    EXPECT_EQ(red->text(), QStringLiteral("0"));
    // Letters are refused in decimal.
    red->selectAll();
    QTest::keyClicks(red, QStringLiteral("1a2"));
    EXPECT_EQ(red->text(), QStringLiteral("12"));

    // Picking in the field: saturation and value from the position, dragged
    // outside kept within range.
    changes.clear();
    TajGraphicPanel* field = picker.fieldPanel();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(44, 22));
    const HsvColor picked = field->hsv();
    EXPECT_EQ(picked.S, 128); // MulDiv(255, 44, 88) = 127.5 -> 128
    EXPECT_EQ(picked.V, 191); // MulDiv(255, 66, 88) = 191.25 -> 191
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(picker.PickColor(), HSVtoRGB(picked.H, picked.S, picked.V));
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent drag(QEvent::MouseMove, QPointF(300, -50), QPointF(300, -50), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(field, &drag);
    EXPECT_EQ(field->hsv().S, 255);
    EXPECT_EQ(field->hsv().V, 255);

    // The hue bar moves the field's hue.
    QTest::mouseClick(picker.huePanel(), Qt::LeftButton, {}, QPoint(44, 4));
    EXPECT_EQ(picker.fieldPanel()->hsv().H, 180);

    picker.SetEditVisible(false);
    EXPECT_EQ(picker.height(), 113);
}

// The edits take digits only, yet the keys that leave an edit, delete in it
// or answer the dialog keep their work.
TEST(ColorPicker, EditsLetTheDialogKeysThrough)
{
    struct Case {
        const char* what;
        Qt::Key key;
        QString red;           // the red edit's text after the key
        int result;            // the dialog's result, -1 still open
        const char* focusedTo; // the edit that has the focus after the key
    };
    const Case cases[] = {
        {"Tab goes to the next edit", Qt::Key_Tab, QStringLiteral("123"), -1, "G"},
        {"Delete deletes", Qt::Key_Delete, QStringLiteral("23"), -1, "R"},
        {"Enter answers the dialog", Qt::Key_Return, QStringLiteral("123"), QDialog::Accepted, "R"},
        {"Escape cancels the dialog", Qt::Key_Escape, QStringLiteral("123"), QDialog::Rejected, "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        auto* picker = new TajColorPicker(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->move(0, 140);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.setResult(-1);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* red = picker->editPanel()->edit(0);
        red->setFocus();
        red->selectAll();
        QTest::keyClicks(red, QStringLiteral("123"));
        red->home(false);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(red->text(), c.red);
        EXPECT_EQ(picker->PickColor() & 0xFF, c.red.toInt());
        EXPECT_EQ(dialog.result(), c.result);
        if (c.result == -1) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focusedTo));
        }
    }
}

class ColorComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        window.resize(300, 200);
        combo = new TColorPickCombo(&window);
        combo->move(20, 20);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { TColorPickerForm::setColorDialogRunner({}); }

    TempFolder settingsDir;
    QWidget window;
    TColorPickCombo* combo = nullptr;
};

TEST_F(ColorComboTest, PaletteColors)
{
    const std::vector<int> colors = PaletteColors();
    ASSERT_EQ(colors.size(), 56u);
    EXPECT_EQ(colors[0], 0x000000);
    EXPECT_EQ(colors[1], 0x202020);
    EXPECT_EQ(colors[6], 0x707070);
    EXPECT_EQ(colors[13], 0xFFFFFF);
    EXPECT_EQ(colors[14 + 3], 0x0000FF); // red, row 3
    EXPECT_EQ(colors[14 + 4], 0x4040FF); // red, row 4
    EXPECT_EQ(colors[21 + 0], 0x004040); // yellow, row 0
    EXPECT_EQ(colors[49 + 6], 0xFFC0FF); // magenta, row 6
    EXPECT_EQ(SystemColorEntries().size(), 27u);
    EXPECT_EQ(combo->width(), 22 * 3 / 2 + 6);
}

// A swatch chosen in the palette is the combo's Windows colour value; a
// colour outside the palette shows in the custom button; the same colour
// again raises no change.
TEST_F(ColorComboTest, ChoosingSwatches)
{
    QSignalSpy changed(combo, &TColorPickCombo::OnChanged);
    combo->showPopup();
    TColorPickerForm* form = TColorPickerForm::existing();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->paletteButtons()[0]->isChecked()); // black, the combo's colour
    EXPECT_EQ(form->size(), QSize(255, 177));

    form->paletteButtons()[14 + 4]->click();
    EXPECT_EQ(combo->ActiveColor(), 0x4040FF);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(form->isVisible());

    combo->SetActiveColor(0x4040FF);
    EXPECT_EQ(changed.size(), 1);

    combo->SetActiveColor(0x123456);
    combo->showPopup();
    EXPECT_TRUE(form->customButton()->isChecked());
    EXPECT_EQ(form->customButton()->SqareColor(), 0x123456);
    // A system colour keeps its value.
    form->systemButtons()[4]->click(); // "Button Face"
    EXPECT_EQ(combo->ActiveColor(), int(0x8000000Fu));
    // Escape closes without a change.
    combo->showPopup();
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(combo->ActiveColor(), int(0x8000000Fu));
}

// The colour dialog: its colour becomes the custom button's and the
// combo's; the custom colours are kept in the settings.
TEST_F(ColorComboTest, CustomColorFromTheDialog)
{
    TColorPickerForm::setColorDialogRunner([](const QColor&, QWidget*) {
        QColorDialog::setCustomColor(2, QColor(1, 2, 3));
        return std::optional<QColor>(QColor(10, 20, 30));
    });
    combo->showPopup();
    TColorPickerForm* form = TColorPickerForm::existing();
    form->otherButton()->click();
    EXPECT_EQ(combo->ActiveColor(), 0x1E140A);
    EXPECT_TRUE(form->customButton()->isChecked());
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrune"),
                       QStringLiteral("Kestrune"));
    EXPECT_EQ(settings.value(QStringLiteral("RtColorPicker/CustomColors/ColorC")).toString(),
              QStringLiteral("030201"));

    // Read back when the palette is made again.
    QColorDialog::setCustomColor(2, Qt::white);
    TColorPickerForm::loadCustomColors();
    EXPECT_EQ(QColorDialog::customColor(2), QColor(1, 2, 3));

    // Cancelled: nothing changes.
    TColorPickerForm::setColorDialogRunner([](const QColor&, QWidget*) { return std::optional<QColor>(); });
    combo->showPopup();
    form->otherButton()->click();
    EXPECT_EQ(combo->ActiveColor(), 0x1E140A);
}

// At the screen's right edge the palette ends at it.
TEST_F(ColorComboTest, PaletteStaysOnScreen)
{
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.right() - 60, screen.top() + 10);
    QCoreApplication::processEvents();
    combo->showPopup();
    TColorPickerForm* form = TColorPickerForm::existing();
    EXPECT_EQ(form->geometry().right(), screen.right());
    EXPECT_EQ(form->y(), combo->mapToGlobal(QPoint(0, combo->height())).y());
}

} // namespace
