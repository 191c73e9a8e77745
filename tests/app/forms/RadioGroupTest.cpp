#include "app/RadioGroup.h"

#include "app/MainAreas.h"
#include "model/KSTR_DataRdx.h"
#include "tests/app/AppFixture.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest/QTest>

#include <vector>

namespace {

// A user's choice in a radio group: the mouse on an entry or an arrow key on
// the focused entry, and what follows.
struct ChoiceCase {
    const char* name;
    int entries;
    int columns;
    std::vector<int> disabled; // entries that cannot be chosen
    int checked;               // the entry checked before
    int focused;               // the entry the user acts on
    int key;                   // 0: a mouse click on the focused entry
    int expected;              // the entry checked after; -1: the key changes nothing
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class RadioGroupChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RadioGroupChoiceTest, AClickOrAnArrowKeyChecksTheEntryAndTellsItOnce)
{
    const ChoiceCase& c = GetParam();
    QWidget window;
    auto* group = new RadioGroup(&window);
    group->setObjectName(QStringLiteral("RGTest"));
    QStringList items;
    for (int i = 0; i < c.entries; ++i)
        items << QStringLiteral("Entry %1").arg(i);
    group->setItems(items);
    group->setColumns(c.columns);
    for (const int i : c.disabled)
        group->button(i)->setEnabled(false);
    group->setItemIndex(c.checked);
    window.show();
    QSignalSpy clicks(group, &RadioGroup::itemClicked);
    ASSERT_TRUE(clicks.isEmpty()) << "code that sets the index tells nothing";

    QRadioButton* focused = group->button(c.focused);
    focused->setFocus();
    if (c.key == 0)
        QTest::mouseClick(focused, Qt::LeftButton);
    else
        QTest::keyClick(focused, Qt::Key(c.key));

    if (c.expected < 0) {
        EXPECT_TRUE(clicks.isEmpty());
        EXPECT_EQ(group->itemIndex(), c.checked) << "a key with no other entry to choose keeps the choice";
        return;
    }
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.front().front().toInt(), c.expected);
    EXPECT_EQ(group->itemIndex(), c.expected);
    for (int i = 0; i < c.entries; ++i)
        EXPECT_EQ(group->button(i)->isChecked(), i == c.expected) << "only one entry checked: " << i;
}

// Four entries in one column (0-3); five in two columns: 0, 1, 2 on the
// left, 3, 4 on the right beside 0 and 1. The keys follow the entries'
// order, as in a dialog's group of radio buttons: Down and Right the next,
// Up and Left the previous, after the last the first.
INSTANTIATE_TEST_SUITE_P(
    Choices, RadioGroupChoiceTest,
    ::testing::Values(ChoiceCase{"ReClickOnTheChecked", 4, 1, {}, 2, 2, 0, 2},
                      ChoiceCase{"ClickOnAnother", 4, 1, {}, 2, 0, 0, 0},
                      ChoiceCase{"DownToTheNext", 4, 1, {}, 1, 1, Qt::Key_Down, 2},
                      ChoiceCase{"UpToThePrevious", 4, 1, {}, 1, 1, Qt::Key_Up, 0},
                      ChoiceCase{"RightToTheNext", 4, 1, {}, 1, 1, Qt::Key_Right, 2},
                      ChoiceCase{"LeftToThePrevious", 4, 1, {}, 1, 1, Qt::Key_Left, 0},
                      ChoiceCase{"DownWithNothingChecked", 4, 1, {}, -1, 0, Qt::Key_Down, 1},
                      ChoiceCase{"DownSkipsADisabledEntry", 4, 1, {2}, 1, 1, Qt::Key_Down, 3},
                      ChoiceCase{"UpAtTheTopGoesToTheLast", 4, 1, {}, 0, 0, Qt::Key_Up, 3},
                      ChoiceCase{"DownAtTheBottomGoesToTheFirst", 4, 1, {}, 3, 3, Qt::Key_Down, 0},
                      ChoiceCase{"DownWrapsPastADisabledFirst", 4, 1, {0}, 3, 3, Qt::Key_Down, 1},
                      ChoiceCase{"DownAtAColumnsFootToTheNextColumn", 5, 2, {}, 2, 2, Qt::Key_Down, 3},
                      ChoiceCase{"UpAtTheSecondColumnsTopToTheFirstColumn", 5, 2, {}, 3, 3, Qt::Key_Up, 2},
                      ChoiceCase{"RightAtTheLastGoesToTheFirst", 5, 2, {}, 4, 4, Qt::Key_Right, 0},
                      ChoiceCase{"NoOtherEntryToChoose", 3, 1, {0, 2}, 1, 1, Qt::Key_Down, -1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

using RadioGroupInMainWindowTest = ProgramTest;

// The view filter's choices answer the arrow keys with their handlers'
// effect: "Aspectos:" 1 takes the aspects among the chosen house's points
// (its page shown, "OS" unchecked), "Elementos:" 1 puts "Aspectos:" back to
// 0 and holds it there.
TEST_F(RadioGroupInMainWindowTest, AnArrowKeyInAViewFilterRunsItsHandler)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    s.CBFilterAspOS->click();
    ASSERT_TRUE(s.CBFilterAspOS->isChecked());
    ASSERT_EQ(s.RGTipFilterAsp->itemIndex(), 0);
    ASSERT_EQ(s.RGTipFilterAspView->itemIndex(), 0);

    QTest::keyClick(s.RGTipFilterAsp->button(0), Qt::Key_Right);
    EXPECT_EQ(s.RGTipFilterAsp->itemIndex(), 1);
    EXPECT_EQ(s.NBTipCalAsp->currentIndex(), 1);
    EXPECT_FALSE(s.CBFilterAspOS->isChecked());
    EXPECT_FALSE(options.AspectFilterShown);

    QTest::keyClick(s.RGTipFilterAspView->button(0), Qt::Key_Right);
    EXPECT_EQ(s.RGTipFilterAspView->itemIndex(), 1);
    EXPECT_EQ(s.RGTipFilterAsp->itemIndex(), 0);
    EXPECT_FALSE(s.RGTipFilterAsp->isEnabled());
    EXPECT_TRUE(options.AspectFilterShown);
    EXPECT_EQ(s.NBTipCalAsp->currentIndex(), 0);
}

} // namespace
