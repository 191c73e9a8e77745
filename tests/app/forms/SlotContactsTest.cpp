// A chart loaded into an event slot, or the event slots rotated, through the
// main window: the cusp checks of the set-up panel apply to the chart now
// shown, and the contacts found for the chart before are gone from the
// contacts tool page.

#include "app/MainAreas.h"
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

} // namespace
