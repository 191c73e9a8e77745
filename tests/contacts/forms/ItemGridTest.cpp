// The record grid: filling from the listed kind, the current record, marks
// by mouse and keyboard, activation and the colours of the current row. Its
// summary popup is tested with the summaries (InfoPanelsTest.cpp).

#include "contacts/forms/RLV_ItemGrid.h"

#include "contacts/RLV_ItemLists.h"
#include "contacts/forms/RLV_DialogHelpers.h"

#include "tests/contacts/ContactsDbFixture.h"
#include "tests/contacts/QtPrinters.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class ItemGridTest : public ContactsDbTest {
protected:
    void SetUp() override
    {
        ContactsDbTest::SetUp();
        DM().SearchOptionsPersona.IsMain = 2;
        exec("INSERT INTO Personas (IdPersona, Nombre, Apellido) VALUES "
             "(7, 'Carla', 'Ruiz'), (3, 'Ana', 'Soto'), (9, 'Beto', 'Paz')");
        exec("INSERT INTO Eventos (IdEvento, Nombre, Id_Persona, Is_Natal, DateEvento) VALUES "
             "(3, 'Nacimiento', 9, 1, '36951,5')");
        grid.resize(400, 200);
        grid.show();
    }

    QString refresh()
    {
        QString status;
        EXPECT_TRUE(grid.RefreshItemList(status));
        return status;
    }

    // Presses and releases the left button in the middle of a cell.
    void click(int row, int col)
    {
        const QPoint pos = grid.visualRect(grid.model()->index(row, col)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, pos, grid.viewport()->mapToGlobal(pos), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(grid.viewport(), &event);
        }
    }
    void press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&grid, &event);
    }
    QString cell(int row, int col) { return grid.model()->index(row, col).data().toString(); }

    ItemGrid grid;
};

TEST_F(ItemGridTest, ShowsTheListedKindAndSelectsTheCurrentRecord)
{
    EXPECT_EQ(refresh(), QStringLiteral("Personas [3:3] 100.00 %"));
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(cell(0, kItemGridColText), QStringLiteral("Ana Soto"));
    EXPECT_EQ(cell(2, kItemGridColId), QStringLiteral("7"));
    EXPECT_EQ(cell(2, kItemGridColNumber), QStringLiteral("3"));
    EXPECT_EQ(cell(0, kItemGridColCheck), QStringLiteral("0"));
    EXPECT_EQ(GetCurrentItemId(), 3);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, kItemGridColText));
    for (const int col : {kItemGridColId, kItemGridColNumber, kItemGridColPersona, kItemGridColNatal})
        EXPECT_TRUE(grid.isColumnHidden(col)) << col;
    EXPECT_EQ(grid.columnWidth(kItemGridColText), 225);

    // The current record stays selected through a refresh; an event shows
    // its person and natal flag in the hidden columns.
    SetCurrentItemId(9);
    refresh();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    DM().DataSetUp.Kind = 1;
    DM().PersonSlotIds[1] = 9;
    EXPECT_EQ(refresh(), QStringLiteral("Eventos [1:1] 100.00 %"));
    EXPECT_EQ(cell(0, kItemGridColText), QStringLiteral("2001-03-01 : Nacimiento"));
    EXPECT_EQ(cell(0, kItemGridColPersona), QStringLiteral("9"));
    EXPECT_EQ(cell(0, kItemGridColNatal), QStringLiteral("1"));
    EXPECT_EQ(cell(0, kItemGridColSlots), QStringLiteral("B"));
}

TEST_F(ItemGridTest, AClosedDatabaseChangesNothing)
{
    refresh();
    db().close();
    QString status = QStringLiteral("antes");
    EXPECT_FALSE(grid.RefreshItemList(status));
    EXPECT_EQ(status, QStringLiteral("antes"));
    EXPECT_EQ(grid.model()->rowCount(), 3);
}

TEST_F(ItemGridTest, TheCheckColumnAndSpaceFlipTheMarkOfTheRow)
{
    refresh();
    click(1, kItemGridColCheck);
    EXPECT_EQ(GetCurrentItemId(), 9);
    EXPECT_EQ(cell(1, kItemGridColCheck), QStringLiteral("1"));
    EXPECT_EQ(grid.currentIndex().column(), kItemGridColText);
    EXPECT_TRUE(DM().CheckMarks.isChecked(RecordKind::Persons, 9));

    click(2, kItemGridColText); // elsewhere: the row becomes current, no mark
    EXPECT_EQ(GetCurrentItemId(), 7);
    EXPECT_EQ(cell(2, kItemGridColCheck), QStringLiteral("0"));
    press(Qt::Key_Space);
    EXPECT_EQ(cell(2, kItemGridColCheck), QStringLiteral("1"));
    press(Qt::Key_Up);
    EXPECT_EQ(GetCurrentItemId(), 9);
    press(Qt::Key_Space);
    EXPECT_EQ(cell(1, kItemGridColCheck), QStringLiteral("0"));

    refresh();
    EXPECT_EQ(cell(2, kItemGridColCheck), QStringLiteral("1"));
}

// The grid's click runs for every cell the user chooses, once: a move into
// the check column by the keyboard flips the row's mark as a click there
// does, and a click on the current cell runs it again.
TEST_F(ItemGridTest, EveryCellChosenRunsTheClickOnce)
{
    refresh();
    click(1, kItemGridColText);
    ASSERT_EQ(cell(1, kItemGridColCheck), QStringLiteral("0"));
    press(Qt::Key_Left);
    EXPECT_EQ(cell(1, kItemGridColCheck), QStringLiteral("1"));
    EXPECT_EQ(grid.currentIndex().column(), kItemGridColText);
    click(1, kItemGridColCheck); // the current row: flipped back, once
    EXPECT_EQ(cell(1, kItemGridColCheck), QStringLiteral("0"));
    click(2, kItemGridColCheck); // another row: its mark, once
    EXPECT_EQ(cell(2, kItemGridColCheck), QStringLiteral("1"));
    EXPECT_EQ(GetCurrentItemId(), 7);
}

TEST_F(ItemGridTest, EnterAndDoubleClickActivateTheRecord)
{
    refresh();
    std::vector<int> activated;
    QObject::connect(&grid, &ItemGrid::itemActivated, [&](int id) { activated.push_back(id); });
    press(Qt::Key_Return);
    click(2, kItemGridColText);
    const QPoint pos = grid.visualRect(grid.model()->index(2, kItemGridColText)).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, grid.viewport()->mapToGlobal(pos), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &dbl);
    EXPECT_EQ(activated, (std::vector<int>{3, 7}));
}

TEST_F(ItemGridTest, TheCurrentRowIsDrawnOnTheHighlight)
{
    refresh();
    SetCurrentItemId(9);
    grid.viewport()->update();
    const QImage image = grid.viewport()->grab().toImage();
    // The right end of each text cell holds no text.
    auto background = [&](int row) {
        const QRect r = grid.visualRect(grid.model()->index(row, kItemGridColText));
        return image.pixelColor(r.right() - 2, r.center().y());
    };
    EXPECT_EQ(background(1), ColorApp(1));
    EXPECT_EQ(background(0), ColorApp(0));
    EXPECT_EQ(background(2), ColorApp(0));
}

} // namespace
