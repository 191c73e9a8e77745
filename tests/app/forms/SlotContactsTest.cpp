// A chart loaded into an event slot, or the event slots rotated, through the
// main window: the cusp checks of the set-up panel apply to the chart now
// shown, and the contacts found for the chart before are gone from the
// contacts tool page. A contact opened into event slot 2 asks first about
// a changed event there.

#include "app/MainAreas.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/forms/RLV_ItemGrid.h"
#include "model/KSTR_DataRdx.h"
#include "tests/app/AppFixture.h"
#include "tools/forms/ContactsPanel.h"

#include <QAction>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QtTest/QTest>

#include <functional>

namespace {

struct SlotChange {
    const char* name;
    std::function<void(TFormMain&, int person)> run;
};

void PrintTo(const SlotChange& c, std::ostream* os) { *os << c.name; }

class SlotContactsTest : public ProgramTest, public ::testing::WithParamInterface<SlotChange> {};

constexpr int kUncheckedCusp = 4;

TEST_P(SlotContactsTest, AppliesTheCuspChecksAndClearsTheFoundContacts)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().records->UpdateItemActions();
    main().show();
    ContactsPanel* contacts = main().contactsPanel();
    ASSERT_NE(contacts, nullptr);

    // Contacts found for the chart shown so far.
    TDMRdx& chart = DMRdx();
    TContactoObject found;
    found.Desc = QStringLiteral("Sol - Luna");
    found.DateExact = 33000;
    chart.ContactosCalc.assign(3, found);
    chart.ViewContactosFile = false;
    contacts->FillContactsGrid();
    ASSERT_EQ(contacts->SGListContactos->rowCount(), 3);

    // A cusp unchecked in the list while the views did not follow.
    QListWidget* cusps = controls(main().setupPanel()).RxLBViewCuspsFM;
    ASSERT_GT(cusps->count(), kUncheckedCusp);
    ASSERT_GT(chart.CuspsView.size(), size_t(kUncheckedCusp));
    ASSERT_EQ(controls(main().setupPanel()).RGTipFilterAspView->itemIndex(), 0) << "the cusps of the views";
    {
        const QSignalBlocker quiet(cusps);
        for (int i = 0; i < cusps->count(); ++i)
            cusps->item(i)->setCheckState(i == kUncheckedCusp ? Qt::Unchecked : Qt::Checked);
    }
    chart.CuspsView[kUncheckedCusp].Shown = true;

    GetParam().run(main(), person);

    EXPECT_FALSE(chart.CuspsView[kUncheckedCusp].Shown);
    EXPECT_TRUE(chart.CuspsView[0].Shown);
    EXPECT_TRUE(chart.ContactosCalc.empty());
    EXPECT_EQ(contacts->SGListContactos->rowCount(), 0);
    EXPECT_EQ(contacts->SelectedContactRow(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Main, SlotContactsTest,
    ::testing::Values(SlotChange{"RecordDoubleClicked",
                                 [](TFormMain& main, int person) {
                                     ItemGrid* grid = controls(main.dataPanel()).SGListReg;
                                     ASSERT_TRUE(grid->SelectGridRowById(person));
                                     const QRect cell = grid->visualRect(grid->currentIndex());
                                     ASSERT_TRUE(cell.isValid());
                                     // A double click is a press, a release, then the second press.
                                     QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                                     QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                                     ASSERT_EQ(DM().PersonSlotIds[0], person);
                                 }},
                      SlotChange{"EventsRotated",
                                 [](TFormMain& main, int person) {
                                     main.areas().eventSlots->LoadEventIntoSlot(person);
                                     DMRdx().ContactosCalc.resize(3);
                                     main.contactsPanel()->FillContactsGrid();
                                     DMRdx().CuspsView[kUncheckedCusp].Shown = true;
                                     auto* rotate =
                                         main.findChild<QAction*>(QStringLiteral("ActionRotateEvent"));
                                     ASSERT_NE(rotate, nullptr);
                                     rotate->trigger();
                                 }}),
    [](const ::testing::TestParamInfo<SlotChange>& info) { return std::string(info.param.name); });

// Opening a contact (Enter on its row) puts its moment into event slot 2.
// When slot 2 holds a stored event changed and not saved, the user is asked
// first, as when any event replaces it: OK saves the change, Cancel goes on
// without it, and a save that fails stops there, slot 2 as it was. An
// unchanged event is not asked about.
using OpenContactTest = ProgramTest;

TEST_F(OpenContactTest, AsksAboutTheChangedEventOfSlotTwoFirst)
{
    struct Case {
        const char* what;
        bool changed;
        int answer;
        bool readOnly;
    };
    const Case cases[] = {
        {"unchanged", false, 1, false},
        {"changed, OK", true, 1, false},
        {"changed, Cancel", true, 3, false},
        {"changed, the save fails", true, 1, true},
    };
    constexpr double kExact = 33000.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEachCase();
        main().show();
        const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
        Ui::SlotsPanel& s = controls(main().slotsPanel());
        QTest::mouseClick(s.RBE2, Qt::LeftButton);
        main().areas().eventSlots->LoadEventIntoSlot(eva);
        const int birth = DM().EventSlotIds[1];
        const double stored = LoadEvento(birth).DateEvento;
        if (c.changed)
            controls(main().datePanel()).RxMoveDataBottom->click(); // a day on
        QTest::mouseClick(s.RBE1, Qt::LeftButton);
        if (c.readOnly) {
            const QString path = DM().ASQDataBase.fileName();
            DM().ASQDataBase.close();
            OpenContactsDb(DM().ASQDataBase, path, SqliteDb::OpenMode::ReadOnly);
        }
        TContactoObject found;
        found.Desc = QStringLiteral("Sol - Luna");
        found.DateExact = kExact;
        DMRdx().ContactosCalc.assign(1, found);
        DMRdx().ViewContactosFile = false;
        ContactsPanel* contacts = main().contactsPanel();
        contacts->FillContactsGrid();
        contacts->SGListContactos->setCurrentCell(0, 0);
        questions.compareAnswer = c.answer;
        questions.compared.clear();
        notifier.messages.clear();

        QTest::keyClick(contacts->SGListContactos, Qt::Key_Return);

        const TEvento& slot2 = DMRdx().EventSlots[1]->Event;
        EXPECT_EQ(questions.compared, c.changed ? QList<int>{birth} : QList<int>{});
        EXPECT_DOUBLE_EQ(LoadEvento(birth).DateEvento,
                         stored + (c.changed && c.answer == 1 && !c.readOnly ? 1 : 0));
        EXPECT_EQ(DM().EventSlotIds[1], birth);
        EXPECT_TRUE(slot2.Modified);
        if (c.readOnly) {
            EXPECT_EQ(notifier.messages.size(), 1) << "the failure is shown";
            EXPECT_DOUBLE_EQ(slot2.DateEvento, stored + 1) << "the change stays";
            EXPECT_EQ(DM().DataSetUp.EventSlot, 1);
        } else {
            EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join("; ").toStdString();
            EXPECT_DOUBLE_EQ(slot2.DateEvento, kExact);
            EXPECT_EQ(DM().DataSetUp.EventSlot, 2);
        }
        block.reset();
    }
}

} // namespace
