// The choice of a cell in a list or grid as the windows take it: once
// for every click, the current cell again included, and for every move
// with the keys.
#include "contacts/forms/CellClick.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One action to run on a fresh five-row list whose current row is 1, with what the handler must
// have seen afterwards.
struct ClickCase {
    const char* what;
    std::function<void(QListWidget&)> act;
    int runs;   // handler runs for the action
    // -1 means no row is fixed beforehand: the test then compares the last reported row with the
    // list's own current row.
    int choice; // the row it was given
};

TEST(CellClick, RunsOnceForEveryChoiceOfACell)
{
    const ClickCase cases[] = {
        {"a click on another row",
         [](QListWidget& l) {
             QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(3)).center());
         },
         1, 3},
        {"a click on the current row",
         [](QListWidget& l) {
             // Row 1 is already current, so the current row does not change here and the one
             // expected run has to come from the click itself.
             QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(1)).center());
         },
         1, 1},
        {"the down arrow", [](QListWidget& l) { QTest::keyClick(&l, Qt::Key_Down); }, 1, 2},
        {"the up arrow", [](QListWidget& l) { QTest::keyClick(&l, Qt::Key_Up); }, 1, 0},
        {"a row chosen by code", [](QListWidget& l) { l.setCurrentRow(4); }, 1, 4},
        {"a press dragged to another row",
         [](QListWidget& l) {
             QTest::mousePress(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(2)).center());
             QTest::mouseMove(l.viewport(), l.visualItemRect(l.item(3)).center());
             QTest::mouseRelease(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(3)).center());
             // Delivers what the drag left in the event queue before the runs are counted.
             QCoreApplication::processEvents();
         },
         1, -1},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        QListWidget list;
        list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                       QStringLiteral("e")});
        list.resize(200, 200);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        // Set before the handler is connected, so this choice is not counted. Starting from row 1,
        // Down gives 2 and Up gives 0.
        list.setCurrentRow(1);
        list.setFocus();
        QList<int> rows;
        ConnectCellClick(&list, &list, [&](const QModelIndex& cell) { rows << cell.row(); });
        c.act(list);
        // Has to stop the test on a mismatch, because rows.back() below needs at least one entry.
        ASSERT_EQ(rows.size(), c.runs);
        if (c.choice >= 0)
            EXPECT_EQ(rows.back(), c.choice);
        else
            EXPECT_EQ(rows.back(), list.currentRow()) << "the row the press ended on";
    }
}

} // namespace
