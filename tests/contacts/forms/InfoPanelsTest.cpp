// The summaries in the info box: the rendering into a text box, the modal
// delete confirmation with its result 2 for a record in use, the popup and
// its placement, ">>", the popup of the record grid, and the comparisons.
// Modal windows are driven from zero-delay timers that run inside their
// loops.

#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_Info.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "contacts/forms/RLV_ItemGrid.h"

#include "tests/contacts/SummaryFixture.h"
#include "tests/contacts/forms/InfoBoxDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// Checks the info box by what a user gets from it: its lines, colours, place on the screen and the
// number a call returns. Most tests make a record current and then open the box in one of two
// ways. A modal call blocks, so a driver must be queued beforehand to read the box and press a
// button; a popup call returns at once, and the test fetches the box through FormInfoRLV(). Texts
// are compared as one string per text block, with a tab between label and value. The open box and
// the settings in DM() are shared state, which is why the popup is closed after each test.
QStringList blockTexts(const QTextEdit& edit)
{
    QStringList lines;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

// The colour of the character at position pos of the box's text.
QColor colourAt(const QTextEdit& edit, int pos)
{
    QTextCursor cursor(edit.document());
    // A cursor without a selection reports the format of the character before it, so it has to
    // stand one past pos: for pos 1 it stands at 2 and reads the character between the two.
    cursor.setPosition(pos + 1);
    return cursor.charFormat().foreground().color();
}

class InfoPanelsTest : public SummaryDbTest {
protected:
    void TearDown() override
    {
        // Comes before the base class takes its data down, so a popup left by a test, even one
        // ended early by an ASSERT, is gone by then.
        CloseInfoPopup();
        QApplication::processEvents(); // deletes a closed popup
        SummaryDbTest::TearDown();
    }
};

// ---------------------------------------------------------------------------
// Rendering

TEST_F(InfoPanelsTest, ASummaryIsWrittenLineByLineWithItsColoursAlsoIntoAHiddenBox)
{
    QTextEdit edit; // never shown
    InfoSummary s;
    s.addEmpty();
    s.add(QStringLiteral("Lugar:"), QStringLiteral("Lima"), kInfoBlue);
    s.addBlank();
    // With no label the value is written without a tab, and the CR LF inside it must give two
    // lines with no stray CR at the end of "Uno".
    s.add(QString(), QStringLiteral("Uno\r\nDos"), kInfoRed);
    ShowInfoSummary(&edit, s);

    EXPECT_EQ(blockTexts(edit),
              (QStringList{QString(), QStringLiteral("Lugar:\tLima"), QStringLiteral(" \t "),
                           QStringLiteral("Uno"), QStringLiteral("Dos")}));
    EXPECT_EQ(edit.tabStopDistance(), 70);
    const int lugar = 1; // the line "Lugar:\tLima" starts after the empty line
    EXPECT_EQ(colourAt(edit, lugar), ColorApp(2));
    // "Lugar:" fills positions 1 to 6 and the tab position 7, so the value starts at 8, which is
    // lugar + 7.
    EXPECT_EQ(colourAt(edit, lugar + 7), QColor(Qt::blue)); // "Lima"
    // "Lugar:\tLima" is 11 characters plus its block end, 12 in all, and the blank line is 3 plus
    // 1. So "Uno" starts at 1 + 12 + 4 = 17.
    const int uno = lugar + 12 + 4;
    EXPECT_EQ(colourAt(edit, uno), QColor(Qt::red));

    // Another summary replaces it. Its tab stop is 50, but its longest
    // label is wider in this font: the values still stand in one column,
    // past every label.
    ShowPlaceInfo(-1, LoadLugarGeo(1), &edit);
    EXPECT_EQ(blockTexts(edit).first(), QStringLiteral("Lima"));
    // The width is large enough to keep each entry on a single line, so lineAt(0) below holds both
    // the label and its value.
    edit.document()->setTextWidth(2000); // lays the hidden box's text out
    std::vector<qreal> valueX;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
        const int tab = int(b.text().indexOf(QLatin1Char('\t')));
        if (tab < 0)
            continue;
        const QTextLine first = b.layout()->lineAt(0);
        // cursorToX(tab) is where the label ends and cursorToX(tab + 1) where the value begins. If
        // they were equal, the label would run straight into its value.
        EXPECT_LT(first.cursorToX(tab), first.cursorToX(tab + 1)) << b.text().toStdString();
        valueX.push_back(first.cursorToX(tab + 1));
    }
    // An ASSERT, because front() below must not be called on an empty vector.
    ASSERT_EQ(valueX.size(), 4u); // country, latitude, longitude, zone
    for (const qreal x : valueX)
        EXPECT_EQ(x, valueX.front());
    EXPECT_GE(valueX.front(), 50);
}

// ---------------------------------------------------------------------------
// The delete confirmation

struct ConfirmCase {
    const char* name;
    RecordKind kind;
    int id;
    bool ok; // OK pressed, else Cancel
    // What ShowCurrentItemInfo must return: 1 for OK, 2 for OK on a record still in use, 3 for
    // Cancel. Country 1 has places, so OK gives 2, yet Cancel still gives 3; person 1 gives a
    // plain 1.
    int result;
};

void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }

class DeleteConfirmationTest : public InfoPanelsTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(DeleteConfirmationTest, AnswersTwoForARecordStillInUse)
{
    const ConfirmCase& c = GetParam();
    // ShowCurrentItemInfo takes no record, so the one it shows has to be made current first.
    makeCurrent(c.kind, c.id);
    QString header;
    QStringList info;
    // Queued before the modal call below, which would otherwise wait with nobody to answer it. The
    // texts are copied out because the box no longer exists once that call has returned. The
    // captured locals outlive the driver, as it runs inside the call.
    WhenInfoBoxOpen([&](TFormInfoRLV& box) {
        header = box.REHeader->toPlainText();
        info = blockTexts(*box.REInfo);
        EXPECT_TRUE(box.SBCancel->isVisible());
        // Hidden for the person row too, although a person's popup does offer this button.
        EXPECT_TRUE(box.SBChageDataPersona->isHidden());
        (c.ok ? box.SBOk : box.SBCancel)->click();
    });
    EXPECT_EQ(ShowCurrentItemInfo(QPoint(10, 10), kInfoFlagModal | kInfoFlagConfirm, nullptr), c.result);
    EXPECT_EQ(header, ItemInfoTitle(c.kind, true));
    ASSERT_FALSE(info.isEmpty());
    // Only the end of the line is compared, as a label may stand before the name.
    EXPECT_TRUE(info.first().endsWith(c.kind == RecordKind::Persons ? QStringLiteral("Ana Soto")
                                                                    : QStringLiteral("Perú")))
        << info.first().toStdString();
    EXPECT_EQ(FormInfoRLV(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteConfirmationTest,
    ::testing::Values(ConfirmCase{"CountryWithPlacesOk", RecordKind::Countries, 1, true, 2},
                      ConfirmCase{"CountryWithPlacesCancel", RecordKind::Countries, 1, false, 3},
                      ConfirmCase{"PersonOk", RecordKind::Persons, 1, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InfoPanelsTest, EscapeAnswersCancelAlsoForARecordInUse)
{
    makeCurrent(RecordKind::Places, 1);
    WhenInfoBoxOpen([](TFormInfoRLV& box) { pressKey(box, Qt::Key_Escape); });
    // Escape gives the same 3 as a click on Cancel, here without kInfoFlagConfirm.
    EXPECT_EQ(ShowCurrentItemInfo(QPoint(), kInfoFlagModal, nullptr), 3);
}

// ---------------------------------------------------------------------------
// The popup

class InfoPopupTest : public InfoPanelsTest {
protected:
    void SetUp() override
    {
        InfoPanelsTest::SetUp();
        mainWindow.setGeometry(0, 0, 1000, 700);
        // The placement tests measure against this window's frame, which is known only once the
        // window has been shown.
        mainWindow.show();
    }
    QWidget mainWindow;
};

TEST_F(InfoPopupTest, OpensBesideThePointWithoutWaiting)
{
    makeCurrent(RecordKind::Places, 1);
    // A popup has no answer to give, so the call returns 0, apart from the modal answers 1 to 3.
    EXPECT_EQ(ShowCurrentItemInfo(QPoint(100, 120), kInfoFlagPopup, &mainWindow), 0);
    TFormInfoRLV* box = FormInfoRLV();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->pos(), QPoint(100, 120));
    EXPECT_EQ(box->windowTitle(), ItemInfoTitle(RecordKind::Places, false));
    EXPECT_TRUE(box->PanelButtons->isHidden());
    EXPECT_EQ(blockTexts(*box->REInfo).last(), QStringLiteral("3 : ") + langText(54));

    // A second popup replaces the first; closing forgets it.
    makeCurrent(RecordKind::Countries, 1);
    ShowCurrentItemInfo(QPoint(100, 120), kInfoFlagPopup, &mainWindow);
    EXPECT_NE(FormInfoRLV(), nullptr);
    // The box is fetched anew, since the pointer taken above belongs to the popup that has just
    // been replaced.
    EXPECT_TRUE(blockTexts(*FormInfoRLV()->REInfo).first().endsWith(QStringLiteral("Perú")));
    CloseInfoPopup();
    EXPECT_EQ(FormInfoRLV(), nullptr);
}

TEST_F(InfoPopupTest, NearTheEdgesItOpensAboveAndToTheLeft)
{
    makeCurrent(RecordKind::Countries, 1);
    // Opened once just to learn the box's size, which the points below are computed from. The same
    // record is shown each time, so the size stays the same.
    ShowCurrentItemInfo(QPoint(0, 0), kInfoFlagPopup, &mainWindow);
    const QSize size = FormInfoRLV()->size();
    // These limits keep each case to one edge in the 1000 by 700 window: from y = 100 a box lower
    // than 500 ends above 600, and from x = 100 one narrower than 600 ends before 700.
    ASSERT_LT(size.width(), 600);
    ASSERT_LT(size.height(), 500);

    // The main window's outer edges, its frame included.
    const QRect frame = mainWindow.frameGeometry();

    // One pixel short of the right edge: it stays at the point.
    const QPoint fits(frame.x() + frame.width() - size.width() - 1, 100);
    // With a frame from 0 to 1000 and a box 200 wide the point is x = 799, so the box would end at
    // 999 and need not move.
    ShowCurrentItemInfo(fits, kInfoFlagPopup, &mainWindow);
    EXPECT_EQ(FormInfoRLV()->pos(), fits);

    // Within one width of the right edge: left of the point by 1.45 widths.
    const QPoint right(frame.x() + frame.width() - size.width(), 100);
    ShowCurrentItemInfo(right, kInfoFlagPopup, &mainWindow);
    // One pixel further, at x = 800 for a box 200 wide, it jumps to 800 - 290 = 510. Its right
    // side is then at 710, which leaves 0.45 widths free before the point. The product is cut to a
    // whole number, not rounded.
    EXPECT_EQ(FormInfoRLV()->pos(), QPoint(right.x() - int(size.width() * 1.45), 100));

    // Within one height of the bottom edge: above the point.
    const QPoint bottom(100, frame.y() + frame.height() - size.height());
    ShowCurrentItemInfo(bottom, kInfoFlagPopup, &mainWindow);
    // Here the shift is exactly one height, with no gap: for a box 300 high the point is y = 400
    // and the box stands at 100.
    EXPECT_EQ(FormInfoRLV()->pos(), QPoint(100, bottom.y() - size.height()));
}

TEST_F(InfoPopupTest, DetailSwitchesAPersonBetweenAddressesAndChartData)
{
    makeCurrent(RecordKind::Persons, 1);
    // The test starts from the address view. With the setting off, the click below would switch
    // the other way and the checks would be reversed.
    ASSERT_TRUE(DM().DataSetUp.ContactDetails);
    ShowCurrentItemInfo(QPoint(200, 150), kInfoFlagPopup, &mainWindow);
    TFormInfoRLV* first = FormInfoRLV();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->SBChageDataPersona->isHidden());
    EXPECT_TRUE(blockTexts(*first->REInfo).contains(langText(109)));

    first->SBChageDataPersona->click();
    EXPECT_FALSE(DM().DataSetUp.ContactDetails);
    TFormInfoRLV* second = FormInfoRLV();
    ASSERT_NE(second, nullptr);
    // The click opens a new box at the old point instead of refilling the first. Only the address
    // of first is compared; nothing is read through it after the click.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->pos(), QPoint(200, 150));
    EXPECT_TRUE(blockTexts(*second->REInfo).contains(langLabel(37) + QLatin1Char('\t') + langText(34)));

    // The keyboard's way does the same.
    ToggleInfoDetail();
    EXPECT_TRUE(DM().DataSetUp.ContactDetails);
    EXPECT_TRUE(blockTexts(*FormInfoRLV()->REInfo).contains(langText(109)));

    // Without a box it changes nothing.
    CloseInfoPopup();
    // The setting is flipped only together with a box that shows the change, so it must still be
    // true after this call.
    ToggleInfoDetail();
    EXPECT_TRUE(DM().DataSetUp.ContactDetails);
    EXPECT_EQ(FormInfoRLV(), nullptr);
}

// ---------------------------------------------------------------------------
// The record grid's popup

class GridPopupTest : public InfoPanelsTest {
protected:
    void SetUp() override
    {
        InfoPanelsTest::SetUp();
        // Set before RefreshItemList, which fills the grid with records of the current kind.
        DM().DataSetUp.Kind = RecordKindNumber(RecordKind::Places);
        mainWindow.setGeometry(0, 0, 1000, 700);
        grid.setGeometry(10, 10, 400, 300);
        mainWindow.show();
        QString status;
        ASSERT_TRUE(grid.RefreshItemList(status));
    }
    // The result is in the viewport's coordinates, so it must be mapped through grid.viewport(),
    // not through the grid, to get a screen position.
    QPoint cellCentre(int row) const
    {
        return grid.visualRect(grid.model()->index(row, kItemGridColText)).center();
    }
    QWidget mainWindow;
    // The main window is the grid's parent and deletes it, so there is no delete here. It is
    // declared after mainWindow because members are built in this order and the parent must exist
    // first.
    ItemGrid& grid = *new ItemGrid(&mainWindow);
};

TEST_F(GridPopupTest, MovingToARowPopsUpItsSummaryBelowTheCell)
{
    // Places sorted by name: Cusco, Lima, Santiago.
    DM().DataSetUp.InfoPopup = true;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // From the first row, Cusco, one step down lands on Lima, whose id is 1. The ids do not follow
    // the rows: Santiago in row 2 has id 2.
    QApplication::sendEvent(&grid, &down);
    EXPECT_EQ(GetCurrentItemId(), 1);
    TFormInfoRLV* box = FormInfoRLV();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(blockTexts(*box->REInfo).first(), langLabel(49) + QStringLiteral("\tLima"));
    const QRect cell = grid.visualRect(grid.model()->index(1, kItemGridColText));
    EXPECT_EQ(box->pos(), grid.viewport()->mapToGlobal(QPoint(cell.center().x(), cell.bottom())));

    // Without popups a move closes it.
    DM().DataSetUp.InfoPopup = false;
    // The same event is sent again and moves on to Santiago. The popup of Lima must go and no
    // other may take its place.
    QApplication::sendEvent(&grid, &down);
    EXPECT_EQ(FormInfoRLV(), nullptr);
}

// A click on the current row pops its summary up again once it was closed.
TEST_F(GridPopupTest, AClickOnTheCurrentRowShowsItsSummaryAgain)
{
    DM().DataSetUp.InfoPopup = true;
    const QPoint at = cellCentre(1);
    // An item view gets its mouse events through the viewport, so they are sent there. The buttons
    // argument is the state after the event: left held on the press, none on the release.
    const auto click = [&] {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(grid.viewport(), &event);
        }
    };
    click();
    ASSERT_NE(FormInfoRLV(), nullptr);
    CloseInfoPopup();
    // The row is already current, so this click changes no cell. A popup tied only to a change of
    // row would stay closed here.
    click();
    EXPECT_EQ(GetCurrentItemId(), 1);
    ASSERT_NE(FormInfoRLV(), nullptr) << "shown again";
    EXPECT_EQ(blockTexts(*FormInfoRLV()->REInfo).first(), langLabel(49) + QStringLiteral("\tLima"));
}

TEST_F(GridPopupTest, TheMouseInfoSelectsTheCellAndShowsTheSummaryBesideIt)
{
    std::vector<int> moved;
    QObject::connect(&grid, &ItemGrid::currentItemChanged, [&](int id) { moved.push_back(id); });
    const QPoint at = cellCentre(2); // Santiago
    // The vertical position is passed before the horizontal one.
    grid.ItemGridMouseInfo(true, true, at.y(), at.x());
    EXPECT_EQ(GetCurrentItemId(), 2);
    // The braces make a list with the single element 2, so the signal must have come exactly once,
    // with Santiago's id.
    EXPECT_EQ(moved, std::vector<int>{2});
    ASSERT_NE(FormInfoRLV(), nullptr);
    EXPECT_EQ(FormInfoRLV()->pos(), grid.viewport()->mapToGlobal(at + QPoint(50, 0)));
    EXPECT_EQ(blockTexts(*FormInfoRLV()->REInfo).first(), langLabel(49) + QStringLiteral("\tSantiago"));

    // Without show, or outside the cells, it only closes the popup.
    grid.ItemGridMouseInfo(false, true, at.y(), at.x());
    EXPECT_EQ(FormInfoRLV(), nullptr);
    // The point y = 290, x = 390 is still inside the 400 by 300 grid but below its three rows. The
    // current record must stay as it was.
    grid.ItemGridMouseInfo(true, true, 290, 390);
    EXPECT_EQ(FormInfoRLV(), nullptr);
    EXPECT_EQ(GetCurrentItemId(), 2);
}

// ---------------------------------------------------------------------------
// Events and places side by side

TEST_F(InfoPanelsTest, TheEventComparisonAsksWhetherToSaveTheEditedEvent)
{
    const TEvento stored = LoadEvento(1);
    TEvento edited = stored;
    edited.Nombre = QStringLiteral("Nacimiento real");
    // Both answers run on the same pair. An event comparison has no in-use case, so OK gives 1 and
    // Cancel 3.
    for (const bool ok : {true, false}) {
        QStringList info;
        WhenInfoBoxOpen([&](TFormInfoRLV& box) {
            info = blockTexts(*box.REInfo);
            EXPECT_EQ(box.REHeader->toPlainText(), EventComparisonTitle(edited));
            EXPECT_TRUE(box.SBCancel->isVisible());
            (ok ? box.SBOk : box.SBCancel)->click();
        });
        EXPECT_EQ(ShowEventComparison(stored, edited), ok ? 1 : 3);
        // contains compares whole lines, so "Nacimiento" is not satisfied by "Nacimiento real":
        // the stored and the edited name must each have a line of their own.
        EXPECT_TRUE(info.contains(langLabel(46) + QStringLiteral("\tNacimiento")));
        EXPECT_TRUE(info.contains(langLabel(46) + QStringLiteral("\tNacimiento real")));
    }
}

// The changed events of several slots: one box, each pair after its
// person's line; OK answers for all of them.
TEST_F(InfoPanelsTest, TheChangedEventsOfSeveralSlotsAreComparedInOneBox)
{
    std::vector<std::pair<TEvento, TEvento>> changes;
    for (const int id : {1, 2}) {
        TEvento edited = LoadEvento(id);
        edited.Nombre += QStringLiteral(" (cambiado)");
        // The event is loaded a second time so that the pair holds the stored state next to the
        // edited copy; the change is never saved.
        changes.emplace_back(LoadEvento(id), edited);
    }
    int boxes = 0;
    QStringList info;
    QString header;
    // One driver is queued for the whole call. A second box would find none and keep waiting, so
    // the test relies on a single box carrying all the pairs.
    WhenInfoBoxOpen([&](TFormInfoRLV& box) {
        ++boxes;
        info = blockTexts(*box.REInfo);
        header = box.REHeader->toPlainText();
        box.SBOk->click();
    });
    EXPECT_EQ(ShowEventComparisons(changes), 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(header.startsWith(GetLangTextContacts(82))) << header.toStdString();
    for (const auto& [stored, edited] : changes) {
        const QString person = GetPersonFullName(edited.Id_Persona, edited.IdEvento, true);
        EXPECT_TRUE(header.contains(person)) << person.toStdString();
        // Each person's name must be in the header and also on a line of its own among the
        // compared values, which shows whose event a pair is.
        EXPECT_TRUE(info.contains(langLabel(47) + QLatin1Char('\t') + person)) << person.toStdString();
        EXPECT_TRUE(info.contains(langLabel(46) + QLatin1Char('\t') + stored.Nombre));
        EXPECT_TRUE(info.contains(langLabel(46) + QLatin1Char('\t') + edited.Nombre));
    }
}

TEST_F(InfoPanelsTest, TheEventDialogAndThePlaceComparison)
{
    WhenInfoBoxOpen([](TFormInfoRLV& box) {
        EXPECT_EQ(box.REHeader->toPlainText(), EventInfoTitle());
        EXPECT_EQ(blockTexts(*box.REInfo).first(), langLabel(46) + QStringLiteral("\tBoda"));
        box.SBOk->click();
    });
    EXPECT_EQ(ShowEventInfoDialog(LoadEvento(2)), 1);

    TLugarGeo fromFile = LoadLugarGeo(1);
    // Changed in memory only, so the second LoadLugarGeo(1) below still gives the stored place to
    // compare with.
    fromFile.Nombre = QStringLiteral("Lima Metropolitana");
    WhenInfoBoxOpen([](TFormInfoRLV& box) {
        EXPECT_EQ(box.REHeader->toPlainText(), langText(90));
        EXPECT_FALSE(box.SBCancel->isVisible()); // for information only
        EXPECT_TRUE(blockTexts(*box.REInfo).contains(langLabel(49) + QStringLiteral("\tLima Metropolitana")));
        box.SBOk->click();
    });
    // With Cancel hidden, OK is the button left to press, and it answers 1 as in the other boxes.
    EXPECT_EQ(ShowPlaceComparison(fromFile, LoadLugarGeo(1)), 1);
}

} // namespace
