#include "app/MainAreas.h"
#include "app/RadioGroup.h"

#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordKinds.h"
#include "tests/app/AppFixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QtTest/QTest>

namespace {

using FiltersTest = ProgramTest;

std::vector<int> checkedRows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    }
    return rows;
}

} // namespace

TEST_F(FiltersTest, InTheOneHouseModeASecondCuspUnchecksTheFirst)
{
    Ui::SetupPanel& s = main().setupPanel()->ui;
    s.RGTipFilterAsp->setItemIndex(1);
    main().areas().filters->RGTipFilterAspClick();
    s.RxLBViewCuspsFM->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(DM().SelectedCusp, 2);
    s.RxLBViewCuspsFM->item(4)->setCheckState(Qt::Checked);
    EXPECT_EQ(checkedRows(s.RxLBViewCuspsFM), std::vector<int>{4});
    EXPECT_EQ(DM().SelectedCusp, 4);
    EXPECT_TRUE(DMRdx().CuspsView[4].Shown);
    EXPECT_FALSE(DMRdx().CuspsView[2].Shown);
}

TEST_F(FiltersTest, ThePresetSevenLeavesTheUserPoints)
{
    Ui::SetupPanel& s = main().setupPanel()->ui;
    // The chart setup's flags: every entry can be checked.
    s.RGTipFilterAspView->setItemIndex(1);
    main().areas().filters->RGTipFilterAspViewClick();
    main().areas().filters->ApplyItemPresetButton(1);
    main().areas().filters->ApplyItemPresetButton(7);
    std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6};
    for (int i = 21; i < kPointCount; ++i)
        expected.push_back(i);
    EXPECT_EQ(checkedRows(s.RxLBViewItemsFM), expected);
    for (int i = 0; i < kPointCount; ++i)
        EXPECT_EQ(DMRdx().ParametrosCfgRdx.Items[i].Shown, i < 7 || i >= 21) << i;
}

TEST_F(FiltersTest, AspectPresetsFollowTheDefinitions)
{
    main().areas().filters->ApplyAspectTypeButtons(-1);
    for (int i = 0; i < kAspectDefinitionCount; ++i) {
        EXPECT_FALSE(main().areas().filters->aspectCheckBox(i)->isChecked()) << i;
        EXPECT_FALSE(DMRdx().InfoAspectos[i].IsShown) << i;
    }
    main().areas().filters->ApplyAspectTypeButtons(0);
    std::vector<int> principal;
    for (int i = 0; i < kAspectDefinitionCount; ++i) {
        if (main().areas().filters->aspectCheckBox(i)->isChecked())
            principal.push_back(static_cast<int>(DMRdx().InfoAspectos[i].AspectoValue));
    }
    EXPECT_EQ(principal, (std::vector<int>{0, 180, 120, 90, 60})) << "the factory file's principal aspects";
    EXPECT_EQ(main().areas().filters->aspectCheckBox(1)->text(), QStringLiteral("180"));
    EXPECT_TRUE(main().areas().filters->aspectCheckBox(25)->isHidden()) << "an empty definition has no box";
}

TEST_F(FiltersTest, EachWheelRowComboSetsItsWheelsField)
{
    struct Case {
        QString Combo;
        int Index;
        int Wheel;
        int TRadixView::*Field;
    };
    const Case cases[] = {
        {QStringLiteral("CBDataNatal2"), 5, 2, &TRadixView::D},
        {QStringLiteral("CBItemPla1"), 3, 1, &TRadixView::I},
        {QStringLiteral("CBItemCas3"), 16, 3, &TRadixView::C},
        {QStringLiteral("CBDataProg0"), 4, 0, &TRadixView::P},
        {QStringLiteral("RGItemPlaDir1"), 1, 1, &TRadixView::IPPD},
        {QStringLiteral("RGItemCasDir2"), 1, 2, &TRadixView::ICPD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Combo.toStdString());
        auto* combo = main().setupPanel()->findChild<QComboBox*>(c.Combo);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(c.Index);
        main().areas().filters->WheelRowComboChanged(combo);
        EXPECT_EQ(DMRdx().RadixViews[c.Wheel].*c.Field, c.Index);
    }
    // The direction choices show for directed types and sources only.
    EXPECT_FALSE(main().setupPanel()->findChild<QComboBox*>(QStringLiteral("RGItemPlaDir1"))->isHidden());
    EXPECT_FALSE(main().setupPanel()->findChild<QComboBox*>(QStringLiteral("RGItemCasDir3"))->isHidden());
    EXPECT_TRUE(main().setupPanel()->findChild<QComboBox*>(QStringLiteral("RGItemCasDir0"))->isHidden());
}

TEST_F(FiltersTest, AnEventHeldByASlotIsNotDeleted)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    const int held = DM().EventSlotIds[0];
    DM().DataSetUp.Kind = RecordKindNumber(RecordKind::Events);
    main().areas().records->UpdateItemActions();
    SetCurrentItemId(held);
    main().areas().records->ActionItemDelExecute();
    EXPECT_TRUE(questions.itemInfoFlags.isEmpty()) << "not even asked";
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(GetLangText(66)));
    EXPECT_EQ(LoadEvento(held).IdEvento, held);
}

TEST_F(FiltersTest, APersonIsDeletedAfterTwoConfirmationsAndLeavesTheSlots)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    main().areas().records->UpdateItemActions();
    SetCurrentItemId(person);
    questions.itemInfoAnswers = {1, 1};
    main().areas().records->ActionItemDelExecute();
    EXPECT_EQ(questions.itemInfoFlags.size(), 2);
    EXPECT_EQ(LoadPersona(person).IdPersona, -1);
    EXPECT_EQ(DM().EventSlotIds[0], -1) << "the slot held the person's event";
}

TEST_F(FiltersTest, EnterInTheRecordGridLoadsLikeADoubleClick)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().records->UpdateItemActions();
    ItemGrid* grid = main().dataPanel()->ui.SGListReg;
    ASSERT_TRUE(grid->SelectGridRowById(person));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(DM().PersonSlotIds[0], person);
    EXPECT_EQ(DM().EventSlotIds[0],
              GetItemField(person, RecordKind::Persons, QStringLiteral("Id_EventoNatal")));
}

TEST_F(FiltersTest, TheMainPersonsBoxFiltersTheListThroughTheFilterWindow)
{
    ASSERT_NE(main().filterWindow(), nullptr);
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
    PersonaRow row = LoadPersona(ana);
    row.IsMain = 1;
    SavePersona(row);
    main().areas().records->UpdateItemActions();
    EXPECT_EQ(main().dataPanel()->ui.SGListReg->itemModel()->rowCount(), 2);
    main().dataPanel()->ui.CBFilterPersonasIsMain->setChecked(true);
    main().areas().records->CBFilterPersonasIsMainClick();
    ASSERT_EQ(main().dataPanel()->ui.SGListReg->itemModel()->rowCount(), 1);
    EXPECT_EQ(main().dataPanel()->ui.SGListReg->itemModel()->itemAt(0)->Id, ana);
}
