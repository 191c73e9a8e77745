#include "app/KSTR_Routines.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"

#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/forms/KSTR_Aviso.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_FilterData.h"
#include "contacts/forms/RLV_Item.h"
#include "contacts/forms/RLV_ItemGrid.h"
#include "contacts/forms/RLV_ItemPersona.h"
#include "drawing/KSTR_AstroDraw.h"
#include "model/KSTR_Helpers.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "model/forms/KSTR_SetupControls.h"
#include "tests/app/AppFixture.h"
#include "tools/KSTR_AspectStats.h"
#include "tools/forms/KSTR_AspectTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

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
    Ui::SetupPanel& s = controls(main().setupPanel());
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
    Ui::SetupPanel& s = controls(main().setupPanel());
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
    ItemGrid* grid = controls(main().dataPanel()).SGListReg;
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
    EXPECT_EQ(controls(main().dataPanel()).SGListReg->itemModel()->rowCount(), 2);
    controls(main().dataPanel()).CBFilterPersonasIsMain->setChecked(true);
    main().areas().records->CBFilterPersonasIsMainClick();
    ASSERT_EQ(controls(main().dataPanel()).SGListReg->itemModel()->rowCount(), 1);
    EXPECT_EQ(controls(main().dataPanel()).SGListReg->itemModel()->itemAt(0)->Id, ana);
}

// A record added, or renamed, through the main window's actions is listed
// and chosen although the name filter (and "S", checked records only) would
// hide it; the next change of the filter narrows the list as usual.
TEST_F(FiltersTest, ARecordAddedOrEditedBehindTheFilterIsListedAndChosen)
{
    const int peru = SaveItemName(-1, RecordKind::Countries, QString::fromUtf8("Perú"));
    SaveItemName(-1, RecordKind::Countries, QString::fromUtf8("España"));
    Ui::DataPanel& d = controls(main().dataPanel());
    d.SBSelectTipData04->click();
    ASSERT_EQ(CurrentKind(), RecordKind::Countries);
    // Perú alone listed, checked, and "S" on.
    QTest::keyClicks(d.EditFilterName, QStringLiteral("Per"));
    d.SBItemSelectAll->click();
    d.CBFilterSelect->click();
    ItemGrid* grid = d.SGListReg;
    ASSERT_EQ(grid->itemModel()->rowCount(), 1);
    const auto chosenText = [grid] {
        const TDataItem* item = grid->itemModel()->itemAt(grid->currentIndex().row());
        return item && item->Id == GetCurrentItemId() ? item->Text : QString();
    };
    const auto typeName = [](const QString& name) {
        WhenModal([name](QWidget* modal) {
            auto* editor = qobject_cast<TFormItem*>(modal);
            ASSERT_NE(editor, nullptr) << modal->metaObject()->className();
            editor->DBEditName->setText(name);
            editor->SBOk->click();
        });
    };

    typeName(QStringLiteral("Chile"));
    main().findChild<QAction*>(QStringLiteral("ActionItemAdd"))->trigger();
    const int chile = FindIdByName(-1, QStringLiteral("Chile"), RecordKind::Countries);
    ASSERT_GE(chile, 0);
    EXPECT_EQ(GetCurrentItemId(), chile);
    EXPECT_EQ(grid->itemModel()->rowCount(), 2);
    EXPECT_EQ(chosenText(), QStringLiteral("Chile"));
    EXPECT_TRUE(d.Label_TipData->text().contains(QStringLiteral("[2:3]")))
        << d.Label_TipData->text().toStdString();

    // Perú chosen in the list and renamed.
    const int row = grid->itemModel()->rowOfId(peru);
    ASSERT_GE(row, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->itemModel()->index(row, kItemGridColText)).center());
    ASSERT_EQ(GetCurrentItemId(), peru);
    typeName(QStringLiteral("Bolivia"));
    main().findChild<QAction*>(QStringLiteral("ActionItemEdit"))->trigger();
    EXPECT_EQ(GetItemData(peru, RecordKind::Countries).Nombre, QStringLiteral("Bolivia"));
    EXPECT_EQ(GetCurrentItemId(), peru);
    EXPECT_EQ(grid->itemModel()->rowCount(), 1);
    EXPECT_EQ(chosenText(), QStringLiteral("Bolivia"));

    d.CBFilterSelect->click();
    EXPECT_EQ(grid->itemModel()->rowCount(), 0) << "\"Per\" alone";
}

// A bulk delete of three checked places, one of which still has an event:
// the user is told (contacts text 24) before the last question, the place
// in use stays and the other two go.
TEST_F(FiltersTest, ABulkDeleteTellsOfTheRecordsInUseBeforeItGoesOn)
{
    std::vector<int> places;
    for (const char* name : {"Lima", "Quito", "Cuzco"}) {
        TLugarGeo place;
        place.Nombre = QString::fromLatin1(name);
        SaveLugarGeo(place);
        places.push_back(place.IdLugarGeo);
    }
    TEvento wedding;
    InitEvento(wedding, -1);
    wedding.Nombre = QStringLiteral("Boda");
    wedding.Id_LugarGeo = places[1];
    ASSERT_GE(SaveEvento(wedding), 0);
    DM().DataSetUp.Kind = RecordKindNumber(RecordKind::Places);
    SetCurrentItemId(places[0]);
    main().areas().records->UpdateItemActions();
    ASSERT_EQ(controls(main().dataPanel()).SGListReg->itemModel()->rowCount(), 3);
    controls(main().dataPanel()).SBItemSelectAll->click();
    notifier.messages.clear();
    notifier.answer = true;
    main().findChild<QToolButton*>(QStringLiteral("SBItemDelSelect"))->click();
    EXPECT_EQ(notifier.messages,
              (QStringList{GetLangTextContacts(59), GetLangTextContacts(24),
                           GetLangTextContacts(81) + QStringLiteral(". ") + GetLangTextContacts(59)}));
    EXPECT_EQ(LoadLugarGeo(places[0]).IdLugarGeo, -1);
    EXPECT_EQ(LoadLugarGeo(places[1]).IdLugarGeo, places[1]);
    EXPECT_EQ(LoadLugarGeo(places[2]).IdLugarGeo, -1);
}

namespace {

// The busy notices shown, by their text, and how many are still up.
class BusyNotices : public QObject {
public:
    BusyNotices() { qApp->installEventFilter(this); }
    ~BusyNotices() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->objectName() == QLatin1String("FormAvisoAction")) {
            if (event->type() == QEvent::Show) {
                shown << static_cast<TFormAvisoAction*>(watched)->LabelAviso->text();
                ++up;
            } else if (event->type() == QEvent::Hide) {
                --up;
            }
        }
        return false;
    }
    QStringList shown;
    int up = 0;
};

} // namespace

// The person editor opened from the record list loads its events without
// the busy notice; a reload (the event filter typed) shows "Un momento
// actualizando lista de Eventos" while it runs.
TEST_F(FiltersTest, ThePersonEditorReloadsItsEventsBehindTheBusyNotice)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    DM().DataSetUp.Kind = RecordKindNumber(RecordKind::Persons);
    SetCurrentItemId(person);
    main().areas().records->UpdateItemActions();
    BusyNotices notices;
    QStringList atOpening;
    int listed = -1;
    int upAfterReload = -1;
    bool opened = false;
    WhenModal([&](QWidget* modal) {
        auto* editor = qobject_cast<TFormItemPersona*>(modal);
        if (!editor)
            return;
        opened = true;
        atOpening = notices.shown;
        QTest::keyClick(editor->EditFilterEvento, Qt::Key_N);
        listed = editor->LBEventos->count();
        upAfterReload = notices.up;
        editor->reject();
    });
    main().findChild<QAction*>(QStringLiteral("ActionItemEdit"))->trigger();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(atOpening.isEmpty());
    EXPECT_EQ(notices.shown, QStringList{QStringLiteral("Un momento actualizando lista de Eventos")});
    EXPECT_EQ(upAfterReload, 0) << "gone once the list is loaded";
    EXPECT_EQ(listed, 1) << "\"Nacimiento\" contains the letter typed";
}

// The fixed-orb choices of the four aspect windows list the eight fixed
// orbs, show the astro template's values and are shown exactly while their
// group is on "=", whether the template or a click puts it there.
TEST_F(FiltersTest, TheAspectWindowsFixedOrbChoicesFollowTheTemplate)
{
    QListWidget* templates = controls(main().setupPanel()).LBAstroTempFM;
    ASSERT_GT(templates->count(), 0);
    std::optional<TAstroSetup> setup = ItemAstroSetup(templates->item(0));
    ASSERT_TRUE(setup.has_value());
    setup->ASPWABCM1 = {2, 0, 1, 2};
    setup->ASPWABCM2 = {0, 2, 0, 2};
    setup->ASPWIDCM1 = {3, 5, 0, 7};
    setup->ASPWIDCM2 = {1, 6, 2, 4};
    templates->item(0)->setData(kDataObjectRole, QVariant::fromValue(*setup));
    const QRect row = templates->visualItemRect(templates->item(0));
    QTest::mouseClick(templates->viewport(), Qt::LeftButton, {}, row.center());

    const QString firstOrb = QStringLiteral("(o1) ") + FormatDegrees(false, true, false, DMRdx().OrbesFix[0]);
    for (int k = 0; k < 4; ++k) {
        for (int pair = 1; pair <= 2; ++pair) {
            SCOPED_TRACE(testing::Message() << "window " << k << " choice " << pair);
            auto* combo =
                main().setupPanel()->findChild<QComboBox*>(QStringLiteral("CBASPW%1IDCM%2").arg(k).arg(pair));
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->count(), 8);
            EXPECT_EQ(combo->itemText(0), firstOrb);
            EXPECT_EQ(combo->currentIndex(), pair == 1 ? setup->ASPWIDCM1[k] : setup->ASPWIDCM2[k]);
            const int group = pair == 1 ? setup->ASPWABCM1[k] : setup->ASPWABCM2[k];
            EXPECT_EQ(combo->isHidden(), group != 2);
        }
    }
    // A click on "=" shows the choice, on "A" hides it again.
    auto* group = main().setupPanel()->findChild<RadioGroup*>(QStringLiteral("RGASPW0ABCM2"));
    auto* combo = main().setupPanel()->findChild<QComboBox*>(QStringLiteral("CBASPW0IDCM2"));
    group->button(2)->click();
    EXPECT_FALSE(combo->isHidden());
    group->button(0)->click();
    EXPECT_TRUE(combo->isHidden());
}

// The view-filter choices take effect as a click on them does: "Aspectos:"
// 1 unchecks "OS" and its option with it; "Elementos:" 1 puts "Aspectos:"
// back to 0 with its effect; unchecking the chosen house keeps it chosen.
TEST_F(FiltersTest, TheFilterChoicesTakeEffectWhenCodeSetsThem)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    s.CBFilterAspOS->click();
    ASSERT_TRUE(options.AspectFilter2);
    s.RGTipFilterAsp->button(1)->click();
    EXPECT_FALSE(s.CBFilterAspOS->isChecked());
    EXPECT_FALSE(options.AspectFilter2) << "the option follows the box";
    EXPECT_FALSE(options.AspectFilterShown);
    EXPECT_EQ(s.NBTipCalAsp->currentIndex(), 1);

    // One house chosen and its check taken off again: still the house.
    s.RxLBViewCuspsFM->setCurrentRow(3);
    s.RxLBViewCuspsFM->setFocus();
    QTest::keyClick(s.RxLBViewCuspsFM, Qt::Key_Space);
    ASSERT_EQ(checkedRows(s.RxLBViewCuspsFM), std::vector<int>{3});
    QTest::keyClick(s.RxLBViewCuspsFM, Qt::Key_Space);
    EXPECT_TRUE(checkedRows(s.RxLBViewCuspsFM).empty());
    EXPECT_EQ(DM().SelectedCusp, 3);

    s.RGTipFilterAspView->button(1)->click();
    EXPECT_EQ(s.RGTipFilterAsp->itemIndex(), 0);
    EXPECT_TRUE(options.AspectFilterShown) << "the aspects are among the shown points again";
    EXPECT_EQ(s.NBTipCalAsp->currentIndex(), 0);
}

namespace {

// What the views show of the charts: the wheel and every cell of the
// aspect table.
struct ViewsShown {
    QImage Wheel;
    QStringList Table;
    bool operator==(const ViewsShown&) const = default;
};

ViewsShown viewsShown(TFormMain& main)
{
    ViewsShown shown{WheelBitmap().copy(), {}};
    const AspectTableModel& table = main.areas().charts->aspectTableModel();
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c)
            shown.Table << table.index(r, c).data().toString();
    }
    return shown;
}

// The filled point-point cells of the aspect table.
int pointPointCells(TFormMain& main)
{
    const AspectTableLayout layout = AspectTableRows(DMRdx().ParametrosCfgRdx);
    const AspectTableModel& table = main.areas().charts->aspectTableModel();
    int filled = 0;
    for (int first : layout.PointRow) {
        for (int second : layout.PointRow) {
            if (first > 0 && second > 0 && !table.index(first, second).data().toString().isEmpty())
                ++filled;
        }
    }
    return filled;
}

// The paints counted so far, as the counters' label shows them ("PB:%d").
int wheelPaints(TFormMain& main)
{
    const QString counts = controls(main.wheelArea()).LabelCount->text();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("PB:(\\d+)")).match(counts);
    EXPECT_TRUE(m.hasMatch()) << counts.toStdString();
    return m.captured(1).toInt();
}

// The aspect (its index in the first chart's list) of the first filled cell
// of the aspect table.
int firstAspectInTable(TFormMain& main)
{
    const AspectTableModel& table = main.areas().charts->aspectTableModel();
    for (int r = 1; r < table.rowCount(); ++r) {
        for (int c = 1; c < table.columnCount(); ++c) {
            if (const QString cell = table.index(r, c).data().toString(); !cell.isEmpty())
                return cell.toInt();
        }
    }
    return -1;
}

// A click where a button takes it: on a check box's or a radio's mark and
// caption (its widget may be wider).
void clickOn(QAbstractButton* button)
{
    QPoint at = button->rect().center();
    const bool box = qobject_cast<QCheckBox*>(button);
    if (box || qobject_cast<QRadioButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        at = button->style()
                 ->subElementRect(box ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect,
                                  &option, button)
                 .center();
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// The window shown, a person loaded, the wheel sized and the aspect table
// shown.
void showChartAndAspectTable(TFormMain& main, int person)
{
    main.show();
    controls(main.wheelArea()).PaintBoxRueda->resize(360, 360);
    main.areas().eventSlots->LoadEventIntoSlot(person);
    main.areas().charts->ActionViewAspectTableExecute();
}

} // namespace

// "Aspectos:" back from 1 (one house) to 0 filters the wheel and the aspect
// table among the shown points again at once: with "I I" off, the
// point-point aspects the house mode showed are gone.
TEST_F(FiltersTest, BackFromTheOneHouseModeTheViewsFilterAsBefore)
{
    showChartAndAspectTable(main(), addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    Ui::SetupPanel& s = controls(main().setupPanel());
    clickOn(s.SBItemAll);
    clickOn(s.CBFilterAspII);
    ASSERT_FALSE(s.CBFilterAspII->isChecked());
    ASSERT_EQ(pointPointCells(main()), 0) << "no point-point aspects without \"I I\"";

    clickOn(s.RGTipFilterAsp->button(1));
    // The first house: its occupants and rulers with their aspects.
    for (int house = 0; house < kCuspCount && pointPointCells(main()) == 0; ++house)
        s.RxLBViewCuspsFM->item(house)->setCheckState(Qt::Checked);
    ASSERT_GT(pointPointCells(main()), 0) << "the house mode shows its points' aspects";
    const ViewsShown houseMode = viewsShown(main());
    // The paints one drawing of the views counts ("PB:" of the counters).
    int paints = wheelPaints(main());
    main().areas().views->RefreshMainViews(true);
    const int oneDrawing = wheelPaints(main()) - paints;
    ASSERT_GT(oneDrawing, 0);

    paints = wheelPaints(main());
    clickOn(s.RGTipFilterAsp->button(0));
    EXPECT_EQ(pointPointCells(main()), 0);
    EXPECT_NE(WheelBitmap(), houseMode.Wheel) << "the wheel is drawn again";
    EXPECT_EQ(wheelPaints(main()) - paints, oneDrawing) << "once, not once for each point";
}

// Every view filter, worked through its control, leaves the wheel and the
// aspect table as they are drawn from the filters it set: what they show is
// what a new drawing shows (and, where the filter changes what is drawn, not
// what they showed before).
TEST_F(FiltersTest, EveryViewFilterRedrawsTheViews)
{
    showChartAndAspectTable(main(), addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    Ui::SetupPanel& s = controls(main().setupPanel());
    auto click = [](QAbstractButton* b) { return [b] { clickOn(b); }; };
    auto check = [](QListWidget* list, int row, bool on) {
        return [=] { list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); };
    };
    auto choose = [](RadioGroup* group, int index) { return [=] { clickOn(group->button(index)); }; };
    auto* pointType = main().setupPanel()->findChild<QComboBox*>(QStringLiteral("CBItemPla0"));
    struct Step {
        const char* Name;
        std::function<void()> Run;
        bool Changes; // the filter changes what is drawn
    };
    const Step steps[] = {
        {"points \"T\"", click(s.SBItemAll), false},
        {"cusps \"T\"", click(s.SBCuspAll), false},
        {"\"CC\"", click(s.CBFilterAspCC), true},
        {"\"I I\" off", click(s.CBFilterAspII), true},
        {"\"I I\" on", click(s.CBFilterAspII), true},
        {"\"OS\"", click(s.CBFilterAspOS), false},
        {"aspect types \"N\"", click(s.SBAspNone), true},
        {"aspect types \"T\"", click(s.SBAspAll), true},
        {"the box of the first aspect's type",
         [&] {
             const int type = DMRdx().RadixSlots[0]->Aspects.at(firstAspectInTable(main())).Definition;
             clickOn(main().areas().filters->aspectCheckBox(type));
         },
         true},
        {"the Sun's entry", check(s.RxLBViewItemsFM, 0, false), true},
        {"the first cusp's entry", check(s.RxLBViewCuspsFM, 0, false), true},
        {"points \"11\"", click(s.SBItemP11), true},
        {"cusps \"C\"", click(s.SBCuspCard), true},
        {"\"Aspectos:\" 1", choose(s.RGTipFilterAsp, 1), true},
        {"a house", check(s.RxLBViewCuspsFM, 9, true), true},
        {"\"Ocup.\"", click(s.CBAspItemOcup), true},
        {"\"Aspectos:\" 0", choose(s.RGTipFilterAsp, 0), true},
        {"\"Aspectos:\" 1 again", choose(s.RGTipFilterAsp, 1), true},
        {"another house", check(s.RxLBViewCuspsFM, 3, true), true},
        {"\"Elementos:\" 1 (\"Aspectos:\" back to 0)", choose(s.RGTipFilterAspView, 1), true},
        {"chart setup points \"12\"", click(s.SBItemP12), true},
        {"\"Elementos:\" 0", choose(s.RGTipFilterAspView, 0), false},
        {"\"1 \"", click(s.CBFilterAsp1Manual), true},
        {"the first wheel's point type", [&] { QTest::keyClick(pointType, Qt::Key_Down); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        const ViewsShown before = viewsShown(main());
        step.Run();
        const ViewsShown after = viewsShown(main());
        main().areas().views->RefreshMainViews(true);
        EXPECT_TRUE(after == viewsShown(main())) << "drawn again, the views are the same";
        if (step.Changes) {
            EXPECT_FALSE(before == after) << "the filter shows";
        }
    }
}

namespace {

// A click on the check mark of a check list's entry, where the user clicks.
void clickCheckMark(QListWidget* list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(row)->text();
    option.widget = list;
    const QRect mark = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mark.center());
}

const char* const kCuspPresets[] = {"SBCuspAll", "SBCuspCard", "SBCuspFix", "SBCuspMut", "SBCuspNone"};

} // namespace

// One house at a time ("Aspectos:" 1): whatever checks a house - a click
// on its mark, the space key, a cusp preset (the user's, where the window
// offers it, and the one run by code), the report's houses, a person
// loaded, a rotation or an astro template applied with the list's cursor
// moved off the house - leaves one house checked at most, the one the views
// show and the house chosen.
TEST_F(FiltersTest, InTheOneHouseModeNoCuspControlChecksASecondHouse)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    showChartAndAspectTable(main(), person);
    Ui::SetupPanel& s = controls(main().setupPanel());
    QListWidget* cusps = s.RxLBViewCuspsFM;
    ASSERT_TRUE(cusps->isVisible());
    clickOn(s.SBCuspAll);
    ASSERT_EQ(checkedRows(cusps).size(), size_t(kCuspCount)) << "every house in the views";
    clickOn(s.RGTipFilterAsp->button(1));
    ASSERT_TRUE(checkedRows(cusps).empty());

    struct Step {
        QString Name;
        std::function<void()> Run;
        std::vector<int> Checked; // the houses checked afterwards (0-11)
    };
    auto space = [&](int row) {
        return [=] {
            cusps->setCurrentRow(row);
            cusps->setFocus();
            QTest::keyClick(cusps, Qt::Key_Space);
        };
    };
    std::vector<Step> steps = {
        {QStringLiteral("a click on the tenth house's mark"), [&] { clickCheckMark(cusps, 9); }, {9}},
        {QStringLiteral("a click on the fourth house's mark"), [&] { clickCheckMark(cusps, 3); }, {3}},
        {QStringLiteral("the space key on the seventh house"), space(6), {6}},
    };
    // Each cusp preset as the window offers it (a click where it shows), then
    // as code runs it (the report's runs, the callers of its handler).
    for (const char* name : kCuspPresets) {
        auto* button = main().setupPanel()->findChild<QToolButton*>(QLatin1String(name));
        const int tag = button->property("Tag").toInt();
        const std::vector<int> after = tag == 0 ? std::vector<int>{} : std::vector<int>{6};
        steps.push_back({QLatin1String(name) + QStringLiteral(" clicked"),
                         [=] {
                             if (button->isVisible())
                                 clickOn(button);
                         },
                         after});
        steps.push_back({QLatin1String(name) + QStringLiteral(" run by code"),
                         [&, tag] { main().areas().filters->ApplyCuspPresetButton(tag); }, after});
    }
    steps.push_back({QStringLiteral("the report's sixth house"), [&] { main().hosts().checkCusp(5); }, {5}});
    steps.push_back({QStringLiteral("the report's second house"), [&] { main().hosts().checkCusp(1); }, {1}});
    // What the views run again after the charts change, each with the
    // list's cursor moved down off the house first.
    auto offTheHouse = [&](std::function<void()> run) {
        return [=] {
            cusps->setFocus();
            const int from = cusps->currentRow();
            QTest::keyClick(cusps, Qt::Key_Down);
            ASSERT_EQ(cusps->currentRow(), from + 1);
            run();
        };
    };
    auto* rotate = main().findChild<QAction*>(QStringLiteral("ActionRotateEvent"));
    ASSERT_TRUE(rotate->isEnabled());
    QListWidget* templates = s.LBAstroTempFM;
    ASSERT_GT(templates->count(), 0);
    steps.push_back({QStringLiteral("a person loaded"),
                     offTheHouse([&] { main().areas().eventSlots->LoadEventIntoSlot(person); }),
                     {1}});
    steps.push_back(
        {QStringLiteral("the event slots rotated"), offTheHouse([=] { rotate->trigger(); }), {1}});
    steps.push_back({QStringLiteral("an astro template applied"),
                     offTheHouse([=] {
                         const QRect row = templates->visualItemRect(templates->item(0));
                         QTest::mouseClick(templates->viewport(), Qt::LeftButton, {}, row.center());
                     }),
                     {1}});
    steps.push_back({QStringLiteral("the report's no house"), [&] { main().hosts().clearCusps(); }, {}});

    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name.toStdString());
        step.Run();
        const std::vector<int> checked = checkedRows(cusps);
        EXPECT_EQ(checked, step.Checked);
        for (int h = 0; h < kCuspCount; ++h)
            EXPECT_EQ(DMRdx().CuspsView[h].Shown, cusps->item(h)->checkState() == Qt::Checked) << h;
        if (checked.size() == 1) {
            EXPECT_EQ(DM().SelectedCusp, checked[0]) << "the house chosen is the one checked";
        }
    }
}

// The cusp presets follow "Aspectos:": with one house at a time the window
// offers "N" alone, back at 0 (chosen, or put back by "Elementos:" 1) every
// preset again.
TEST_F(FiltersTest, TheCuspPresetsFollowTheAspectFilter)
{
    main().show();
    Ui::SetupPanel& s = controls(main().setupPanel());
    auto offered = [&] {
        std::vector<std::string> shown;
        for (const char* name : kCuspPresets) {
            if (main().setupPanel()->findChild<QToolButton*>(QLatin1String(name))->isVisible())
                shown.push_back(name);
        }
        return shown;
    };
    const std::vector<std::string> all(std::begin(kCuspPresets), std::end(kCuspPresets));
    ASSERT_TRUE(s.RxLBViewCuspsFM->isVisible());
    EXPECT_EQ(offered(), all);
    struct Step {
        const char* Name;
        RadioGroup* Group;
        int Index;
        int Page; // of NBTipCalCusp
    };
    const Step steps[] = {
        {"\"Aspectos:\" 1", s.RGTipFilterAsp, 1, 1},
        {"\"Aspectos:\" 0", s.RGTipFilterAsp, 0, 0},
        {"\"Aspectos:\" 1 again", s.RGTipFilterAsp, 1, 1},
        {"\"Elementos:\" 1", s.RGTipFilterAspView, 1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        clickOn(step.Group->button(step.Index));
        EXPECT_EQ(s.NBTipCalCusp->currentIndex(), step.Page);
        EXPECT_EQ(s.NBTipCalAsp->currentIndex(), step.Page);
        EXPECT_EQ(offered(), step.Page == 1 ? std::vector<std::string>{"SBCuspNone"} : all);
        EXPECT_TRUE(s.RxLBViewCuspsFM->isVisible()) << "the houses are chosen in both modes";
    }
}

// One point at a time ("1 "): no point preset checks a second point, neither
// as the window offers it nor run by code; the presets come back with "1 "
// off.
TEST_F(FiltersTest, OnePointAtATimeNoPresetChecksASecondPoint)
{
    main().show();
    Ui::SetupPanel& s = controls(main().setupPanel());
    QListWidget* points = s.RxLBViewItemsFM;
    clickOn(s.CBFilterAsp1Manual);
    ASSERT_TRUE(checkedRows(points).empty());
    clickCheckMark(points, 2);
    ASSERT_EQ(checkedRows(points), std::vector<int>{2});
    const char* const presets[] = {"SBItemAll",   "SBItemP",  "SBItemP11", "SBItemP12",
                                   "SBItemPMAll", "SBItemTP", "SBItemNP"};
    for (const char* name : presets) {
        SCOPED_TRACE(name);
        auto* button = main().setupPanel()->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        if (button->isEnabled())
            clickOn(button);
        main().areas().filters->ApplyItemPresetButton(button->property("Tag").toInt());
        EXPECT_EQ(checkedRows(points), std::vector<int>{2});
        std::vector<int> viewed;
        for (int i = 0; i < static_cast<int>(DMRdx().ItemsView.size()); ++i) {
            if (DMRdx().ItemsView[i].Shown)
                viewed.push_back(i);
        }
        EXPECT_EQ(viewed, std::vector<int>{2}) << "the views show the one point";
    }
    clickOn(s.CBFilterAsp1Manual);
    for (QToolButton* b : {s.SBItemAll, s.SBItemNone, s.SBItemP, s.SBItemP11, s.SBItemP12, s.SBItemPMAll,
                           s.SBItemTP, s.SBItemNP})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    clickOn(s.SBItemP);
    EXPECT_EQ(checkedRows(points), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

// One house at a time ("Aspectos:" 1) the house chooses the points: no point
// preset is offered, none run by code changes them, and "Elementos:" 0
// clicked again leaves their checks closed to the user; back at "Aspectos:"
// 0 the presets are offered again.
TEST_F(FiltersTest, InTheOneHouseModeTheHouseAloneChoosesThePoints)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    showChartAndAspectTable(main(), person);
    Ui::SetupPanel& s = controls(main().setupPanel());
    QListWidget* points = s.RxLBViewItemsFM;
    for (QCheckBox* relation : {s.CBAspItemReg, s.CBAspItemOcup}) {
        if (!relation->isChecked())
            clickOn(relation);
    }
    clickOn(s.RGTipFilterAsp->button(1));
    clickCheckMark(s.RxLBViewCuspsFM, 0);
    const std::vector<int> housePoints = checkedRows(points);
    ASSERT_FALSE(housePoints.empty()) << "the first house's occupants and rulers";
    const auto viewed = [] {
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(DMRdx().ItemsView.size()); ++i) {
            if (DMRdx().ItemsView[i].Shown)
                shown.push_back(i);
        }
        return shown;
    };
    ASSERT_EQ(viewed(), housePoints);

    QToolButton* const presets[] = {s.SBItemAll, s.SBItemNone,  s.SBItemP,  s.SBItemP11,
                                    s.SBItemP12, s.SBItemPMAll, s.SBItemTP, s.SBItemNP};
    for (QToolButton* preset : presets) {
        SCOPED_TRACE(preset->objectName().toStdString());
        EXPECT_FALSE(preset->isEnabled());
        const int tag = preset->property("Tag").toInt();
        if (tag != kItemPresetNone) {
            main().areas().filters->ApplyItemPresetButton(tag);
            EXPECT_EQ(checkedRows(points), housePoints);
            EXPECT_EQ(viewed(), housePoints);
        }
    }
    clickOn(s.RGTipFilterAspView->button(0));
    EXPECT_EQ(s.RGTipFilterAsp->itemIndex(), 1);
    for (int i = 0; i < points->count(); ++i)
        EXPECT_FALSE(points->item(i)->flags() & Qt::ItemIsEnabled) << i;
    const int other = housePoints.front() == 0 ? 1 : 0;
    clickCheckMark(points, other);
    EXPECT_EQ(checkedRows(points), housePoints);
    EXPECT_EQ(viewed(), housePoints);

    clickOn(s.RGTipFilterAsp->button(0));
    for (QToolButton* preset : presets)
        EXPECT_TRUE(preset->isEnabled()) << preset->objectName().toStdString();
}

// Another contacts file opened keeps nothing the filter window had chosen in
// the file before (a person group and a country checked, a country chosen
// for the home places): the same ids name other records there. The new
// file's persons are listed as the group filter lists them with no group
// checked (those in none of its groups), not by a group the user never
// chose.
TEST_F(FiltersTest, AnotherContactsFileOpensWithNothingOfTheFileBeforeChosen)
{
    TFormFilterData* filter = main().filterWindow();
    ASSERT_NE(filter, nullptr);
    const QString original = DM().DataSetUp.Data;
    const QString other = dataFolder() + QStringLiteral("Contactos/otro.rlv");
    // The other file: groups 1 and 2, countries 1 and 2, Pia in group 2 and
    // Leo in none.
    CreateContactsDbFile(other);
    OpenContactsDbFile(other);
    int leo = -1;
    {
        SaveItemName(-1, RecordKind::PersonGroups, QStringLiteral("Vecinos"));
        SaveItemName(-1, RecordKind::PersonGroups, QStringLiteral("Trabajo"));
        SaveItemName(-1, RecordKind::Countries, QStringLiteral("Perú"));
        SaveItemName(-1, RecordKind::Countries, QStringLiteral("México"));
        const int pia = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}, QStringLiteral("Pia"));
        leo = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Leo"));
        DM().ASQDataBase.exec(QStringLiteral("insert into GrupoIdPersona values (%1, 2)").arg(pia));
    }
    OpenContactsDbFile(original);
    // This file: Ana in group 2 of its own.
    SaveItemName(-1, RecordKind::PersonGroups, QStringLiteral("Amigos"));
    SaveItemName(-1, RecordKind::PersonGroups, QStringLiteral("Familia"));
    SaveItemName(-1, RecordKind::Countries, QStringLiteral("España"));
    SaveItemName(-1, RecordKind::Countries, QStringLiteral("Chile"));
    const int ana = addPersonBornAt({1970, 3, 3, 3, 0, 0, 0});
    DM().ASQDataBase.exec(QStringLiteral("insert into GrupoIdPersona values (%1, 2)").arg(ana));
    DM().DataSetUp.Kind = 0;
    main().areas().records->UpdateItemActions();
    filter->RefreshChoiceLists();

    auto checkId = [](QListWidget* list, int id) {
        for (int row = 0; row < list->count(); ++row) {
            if (ItemDataObject(list->item(row)).Id == id)
                list->item(row)->setCheckState(Qt::Checked);
        }
    };
    checkId(filter->CLBGruposPersonas, 2);
    checkId(filter->CLBPaises, 2);
    filter->CBPaisHome->setCurrentIndex(SelectComboItemById(2, filter->CBPaisHome));
    filter->CBFilterGrupoPersona->setChecked(true);
    ItemGrid* grid = controls(main().dataPanel()).SGListReg;
    ASSERT_EQ(grid->itemModel()->rowCount(), 1);
    ASSERT_EQ(grid->itemModel()->itemAt(0)->Id, ana) << "Familia";

    const FileChooser before =
        SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) { return other; });
    QTest::mouseClick(controls(main().dataPanel()).SBFileOpen, Qt::LeftButton);
    SetContactsFileChooser(before);

    ASSERT_EQ(DM().DataSetUp.Data, other);
    EXPECT_TRUE(CheckedItemIds(filter->CLBGruposPersonas).empty());
    EXPECT_TRUE(CheckedItemIds(filter->CLBPaises).empty());
    EXPECT_EQ(SelectedComboItemId(filter->CBPaisHome), -1);
    EXPECT_EQ(filter->CLBGruposPersonas->count(), 2) << "the other file's groups";
    ASSERT_EQ(grid->itemModel()->rowCount(), 1);
    EXPECT_EQ(grid->itemModel()->itemAt(0)->Id, leo);
}

// A change of language refills the point list with its texts and leaves
// each entry as open or closed to the user's checks as it was: one house at
// a time the house alone chooses the points, and among the shown points a
// point the chart setup does not show cannot be checked.
TEST_F(FiltersTest, ALanguageSwitchLeavesThePointChecksOpenOrClosedAsTheyWere)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    showChartAndAspectTable(main(), person);
    Ui::SetupPanel& s = controls(main().setupPanel());
    QListWidget* points = s.RxLBViewItemsFM;
    const auto openEntries = [points] {
        std::vector<int> rows;
        for (int i = 0; i < points->count(); ++i) {
            if (points->item(i)->flags() & Qt::ItemIsEnabled)
                rows.push_back(i);
        }
        return rows;
    };
    const auto switchLanguage = [&s] {
        s.CBLanguage->setFocus();
        QTest::keyClick(s.CBLanguage, s.CBLanguage->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    };
    const auto holds = [](const std::vector<int>& rows, int row) {
        for (int r : rows) {
            if (r == row)
                return true;
        }
        return false;
    };
    std::vector<int> hidden;
    for (int i = 0; i < static_cast<int>(DMRdx().ParametrosCfgRdx.Items.size()); ++i) {
        if (!DMRdx().ParametrosCfgRdx.Items[i].Shown)
            hidden.push_back(i);
    }
    ASSERT_FALSE(hidden.empty()) << "the factory chart setup leaves points out";

    // Among the shown points, from the start on.
    const std::vector<int> open = openEntries();
    for (int i : hidden)
        EXPECT_FALSE(holds(open, i)) << i;
    const QString sunName = points->item(0)->text();
    switchLanguage();
    ASSERT_NE(points->item(0)->text(), sunName) << "the texts of the other language";
    EXPECT_EQ(openEntries(), open);

    // One house at a time.
    for (QCheckBox* relation : {s.CBAspItemReg, s.CBAspItemOcup}) {
        if (!relation->isChecked())
            clickOn(relation);
    }
    clickOn(s.RGTipFilterAsp->button(1));
    clickCheckMark(s.RxLBViewCuspsFM, 0);
    const std::vector<int> housePoints = checkedRows(points);
    ASSERT_FALSE(housePoints.empty());
    switchLanguage();
    EXPECT_TRUE(openEntries().empty());
    clickCheckMark(points, housePoints.front() == 0 ? 1 : 0);
    EXPECT_EQ(checkedRows(points), housePoints);
    for (int i = 0; i < static_cast<int>(DMRdx().ItemsView.size()); ++i)
        EXPECT_EQ(DMRdx().ItemsView[i].Shown, holds(housePoints, i)) << i;
}
