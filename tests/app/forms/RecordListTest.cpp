#include "app/MainAreas.h"

#include "contacts/RLV_RecordKinds.h"
#include "contacts/forms/RLV_FilterData.h"
#include "contacts/forms/RLV_Info.h"
#include "contacts/forms/RLV_ItemGrid.h"
#include "contacts/forms/RLV_ItemPersona.h"
#include "tests/app/AppFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

using RecordListTest = ProgramTest;

void trigger(TFormMain& main, const char* action)
{
    main.findChild<QAction*>(QLatin1String(action))->trigger();
}

// A click on a cell of the record grid, where the user sees the record.
void clickRecord(ItemGrid* grid, int id, int column)
{
    const int row = grid->itemModel()->rowOfId(id);
    ASSERT_GE(row, 0) << "record " << id << " listed";
    const QModelIndex cell = grid->itemModel()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// The record of the grid's chosen row, -1 when no row is chosen.
int chosenRecord(const ItemGrid* grid)
{
    const TDataItem* item = grid->itemModel()->itemAt(grid->currentIndex().row());
    return item ? item->Id : -1;
}

} // namespace

// The kind buttons and "A-Z" / "Z-A" show what the list holds, from the
// start on; F6 and Shift+F6 step through the kinds with wrap-around, each
// pressing its button and turning the list's and the filter window's page;
// "Z-A" and "A-Z" sort the list both ways.
TEST_F(RecordListTest, TheKindAndSortButtonsShowWhatIsListed)
{
    SaveItemName(-1, RecordKind::Countries, QString::fromUtf8("Perú"));
    SaveItemName(-1, RecordKind::Countries, QStringLiteral("Chile"));
    main().show();
    Ui::DataPanel& d = controls(main().dataPanel());
    QToolButton* const kinds[] = {d.SBSelectTipData01, d.SBSelectTipData02, d.SBSelectTipData03,
                                  d.SBSelectTipData04, d.SBSelectTipData05, d.SBSelectTipData06};
    const auto down = [&kinds] {
        std::vector<int> pressed;
        for (int k = 0; k < kRecordKindCount; ++k) {
            if (kinds[k]->isChecked())
                pressed.push_back(k);
        }
        return pressed;
    };
    ASSERT_EQ(CurrentKind(), RecordKind::Persons);
    EXPECT_EQ(down(), std::vector<int>{0}) << "the persons listed";
    EXPECT_TRUE(d.SBAsc->isChecked()) << "from A to Z";
    EXPECT_FALSE(d.SBDesc->isChecked());

    trigger(main(), "ActionControlViewFilter");
    TFormFilterData* filter = main().filterWindow();
    ASSERT_TRUE(filter->isVisible());
    struct Step {
        const char* Action;
        int Kind;
    };
    const Step steps[] = {
        {"ActionControlDataSelectPrev", 5}, {"ActionControlDataSelectPrev", 4},
        {"ActionControlDataSelectNext", 5}, {"ActionControlDataSelectNext", 0},
        {"ActionControlDataSelectNext", 1}, {"ActionControlDataSelectNext", 2},
        {"ActionControlDataSelectNext", 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.Action << " to " << step.Kind);
        trigger(main(), step.Action);
        EXPECT_EQ(DM().DataSetUp.Kind, step.Kind);
        EXPECT_EQ(down(), std::vector<int>{step.Kind});
        EXPECT_EQ(d.NBSelectData->currentIndex(), std::min(step.Kind, 3));
        EXPECT_EQ(filter->NBFilter->currentIndex(), std::min(step.Kind, 3));
    }

    const auto listed = [&d] {
        QStringList texts;
        for (int row = 0; row < d.SGListReg->itemModel()->rowCount(); ++row)
            texts << d.SGListReg->itemModel()->itemAt(row)->Text;
        return texts;
    };
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Chile"), QString::fromUtf8("Perú")}));
    QTest::mouseClick(d.SBDesc, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{QString::fromUtf8("Perú"), QStringLiteral("Chile")}));
    EXPECT_FALSE(d.SBAsc->isChecked());
    QTest::mouseClick(d.SBAsc, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Chile"), QString::fromUtf8("Perú")}));
    EXPECT_FALSE(d.SBDesc->isChecked());
}

// A record deleted while it is the current one of its list - among the
// checked records, or an event deleted in the person editor - is current no
// more: the list chooses a record it lists, and edit and delete act on that
// one, not on a record that is gone.
TEST_F(RecordListTest, ADeletedRecordIsNotKeptCurrent)
{
    main().show();
    Ui::DataPanel& d = controls(main().dataPanel());
    ItemGrid* grid = d.SGListReg;

    // The checked records deleted: the current one among them.
    const int peru = SaveItemName(-1, RecordKind::Countries, QString::fromUtf8("Perú"));
    const int chile = SaveItemName(-1, RecordKind::Countries, QStringLiteral("Chile"));
    QTest::mouseClick(d.SBSelectTipData04, Qt::LeftButton);
    clickRecord(grid, chile, kItemGridColText);
    clickRecord(grid, chile, kItemGridColCheck);
    ASSERT_EQ(GetCurrentItemId(), chile);
    notifier.answer = true;
    QTest::mouseClick(main().findChild<QToolButton*>(QStringLiteral("SBItemDelSelect")), Qt::LeftButton);
    ASSERT_TRUE(GetItemData(chile, RecordKind::Countries).Nombre.isEmpty()) << "deleted";
    EXPECT_EQ(GetCurrentItemId(), peru);
    EXPECT_EQ(chosenRecord(grid), peru);
    // The last one deleted alone: no record is current, and only add is offered.
    questions.itemInfoAnswers = {1, 1};
    QTest::mouseClick(main().findChild<QToolButton*>(QStringLiteral("SBItemDel")), Qt::LeftButton);
    ASSERT_TRUE(GetItemData(peru, RecordKind::Countries).Nombre.isEmpty()) << "deleted";
    EXPECT_EQ(GetCurrentItemId(), -1);
    EXPECT_EQ(grid->itemModel()->rowCount(), 0);
    for (const char* action : {"ActionItemEdit", "ActionItemDel", "ActionItemDelList"})
        EXPECT_FALSE(main().findChild<QAction*>(QLatin1String(action))->isEnabled()) << action;
    EXPECT_TRUE(main().findChild<QAction*>(QStringLiteral("ActionItemAdd"))->isEnabled());

    // An event deleted in the person editor while the events list has it current.
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    TEvento wedding = NewEvento(ana);
    wedding.Nombre = QStringLiteral("Boda");
    const int boda = SaveEvento(wedding);
    const int birth = GetItemField(ana, RecordKind::Persons, QStringLiteral("Id_EventoNatal"));
    QTest::mouseClick(d.SBSelectTipData02, Qt::LeftButton);
    clickRecord(grid, boda, kItemGridColText);
    ASSERT_EQ(GetCurrentItemId(), boda);
    QTest::mouseClick(d.SBSelectTipData01, Qt::LeftButton);
    clickRecord(grid, ana, kItemGridColText);
    bool deleted = false;
    WhenModal([&](QWidget* modal) {
        auto* editor = qobject_cast<TFormItemPersona*>(modal);
        ASSERT_NE(editor, nullptr) << modal->metaObject()->className();
        for (int row = 0; row < editor->LBEventos->count(); ++row) {
            if (editor->LBEventos->item(row)->text().endsWith(QStringLiteral("Boda")))
                ClickListItem(editor->LBEventos, editor->LBEventos->item(row));
        }
        WhenModal([&](QWidget* box) {
            auto* info = qobject_cast<TFormInfoRLV*>(box);
            ASSERT_NE(info, nullptr) << box->metaObject()->className();
            info->SBOk->click();
        });
        QTest::mouseClick(editor->SBEventDel, Qt::LeftButton);
        deleted = LoadEvento(boda).IdEvento == -1;
        editor->reject();
    });
    trigger(main(), "ActionItemEdit");
    ASSERT_TRUE(deleted);
    QTest::mouseClick(d.SBSelectTipData02, Qt::LeftButton);
    EXPECT_EQ(GetCurrentItemId(), birth);
    EXPECT_EQ(chosenRecord(grid), birth);
}

// "S" (checked records only) shows whether the list holds only the checked
// records, whatever is listed: a reset of the filter (Ctrl+F, or "* " in the
// filter window) takes it off with the filter window's "selec.", and
// "selec." checked there checks it.
TEST_F(RecordListTest, TheCheckedOnlyBoxFollowsTheFilter)
{
    Ui::DataPanel& d = controls(main().dataPanel());
    TFormFilterData* filter = main().filterWindow();
    ASSERT_NE(filter, nullptr);
    QToolButton* const kinds[] = {d.SBSelectTipData01, d.SBSelectTipData02, d.SBSelectTipData03,
                                  d.SBSelectTipData04, d.SBSelectTipData05, d.SBSelectTipData06};
    for (int k = 0; k < kRecordKindCount; ++k) {
        SCOPED_TRACE(testing::Message() << "kind " << k);
        kinds[k]->click();
        d.CBFilterSelect->click();
        ASSERT_TRUE(DM().DataSetUp.CheckedOnly);
        trigger(main(), "ActionResetFilterData");
        EXPECT_FALSE(DM().DataSetUp.CheckedOnly);
        EXPECT_FALSE(d.CBFilterSelect->isChecked()) << "Ctrl+F";
        filter->CBFilterSelect->click();
        EXPECT_TRUE(d.CBFilterSelect->isChecked()) << "\"selec.\"";
        filter->SBResetFilter->click();
        EXPECT_FALSE(d.CBFilterSelect->isChecked()) << "\"* \"";
    }
}

// The record grid takes the height the data window gives the list: the
// buttons and filter rows above it keep their own height, whichever kind is
// listed.
TEST_F(RecordListTest, TheRecordGridTakesTheWindowsHeight)
{
    main().resize(1366, 768);
    main().show();
    QDockWidget* window = main().toolWindow(QStringLiteral("TWData"));
    window->show();
    window->raise();
    Ui::DataPanel& d = controls(main().dataPanel());
    for (QToolButton* kind : {d.SBSelectTipData01, d.SBSelectTipData02}) {
        SCOPED_TRACE(kind->objectName().toStdString());
        QTest::mouseClick(kind, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_GT(main().dataPanel()->height(), 400);
        EXPECT_LE(d.PanelAllControlData->height(), d.PanelAllControlData->sizeHint().height());
        EXPECT_LE(d.PanelAllControlData->geometry().bottom(), d.SGListReg->geometry().top());
    }
}
