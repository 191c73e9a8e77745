#include "tools/forms/ContactsPanel.h"

#include "model/KSTR_DataRdx.h"
#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "tests/contacts/forms/InfoBoxDriver.h"
#include "tests/support/TestSupport.h"
#include "tools/ContactsFile.h"
#include "tools/forms/FormViewContacts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <optional>

namespace {

double At(int y, int mo, int d, int h = 0, int mi = 0) { return EncodeDayCount({y, mo, d, h, mi, 0, 0}); }

TContactoObject Contact(const char* desc, double entry, double exact, double exit, double aspect = 0)
{
    TContactoObject c;
    c.Desc = QString::fromUtf8(desc);
    c.DateEntry = entry;
    c.DateExact = exact;
    c.DateExit = exit;
    c.Aspecto = aspect;
    c.LonTarget = 10;
    c.LonEntry = 9.5;
    c.LonExact = 10;
    c.LonExit = 10.5;
    return c;
}

TInfoAspecto Definition(float angle)
{
    TInfoAspecto d;
    d.AspectoValue = angle;
    d.IsActive = true;
    return d;
}

class FakeHost : public IContactsHost {
public:
    void showMomentInEventSlot2(double dateTime) override { moments.push_back(dateTime); }
    std::vector<double> moments;
};

class ContactsPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
        unit->loadLangTextsFromProgramFolder(1000);
        unit->InfoAspectos = {Definition(0), Definition(90), Definition(180), Definition(0.5f),
                              Definition(0)};
        panel = std::make_unique<ContactsPanel>(host);
        panel->FillContactItemLists();
    }
    void TearDown() override
    {
        panel.reset();
        unit.reset();
        ContactsPanel::setFileChooser({});
        SetDocumentsFolderOverride(QString());
    }

    void select(QButtonGroup* group, int id) { group->button(id)->click(); }
    void setSpan(QDate from, QDate to)
    {
        panel->DateContactoStart->setDate(from);
        panel->DateContactoEnd->setDate(to);
    }
    // Clicks "Calcular" and waits for the worker (never a fixed wait).
    void runSearch()
    {
        QSignalSpy finished(panel.get(), &ContactsPanel::searchFinished);
        panel->SBCalcContactos->click();
        ASSERT_TRUE(panel->searching());
        ASSERT_TRUE(finished.wait(20000));
        ASSERT_FALSE(panel->searching());
    }
    QString cell(int row, int column) const { return panel->SGListContactos->item(row, column)->text(); }

    TempFolder docs;
    std::optional<TDMRdx> unit;
    FakeHost host;
    std::unique_ptr<ContactsPanel> panel;
};

// The point lists hold the chart setup's shown points 0-12; the natal list
// adds the twelve cusps; the aspect list one checked entry per angle above
// 0 and the first definition.
TEST_F(ContactsPanelTest, ListsFromChartSetupAndAspects)
{
    EXPECT_EQ(panel->RGItemsTransito->buttons().size(), 7); // ids 0-6 are shown in a new chart setup
    EXPECT_EQ(panel->RGItemsNatal->buttons().size(), 7 + 12);
    EXPECT_EQ(panel->RGItemsTransito->checkedId(), 0);
    EXPECT_EQ(panel->RGItemsNatal->button(kPointCount + 11)->text(), QStringLiteral("c12"));
    QStringList aspects;
    for (int i = 0; i < panel->RXLBAspectsContact->count(); ++i) {
        aspects << panel->RXLBAspectsContact->item(i)->text();
        EXPECT_EQ(panel->RXLBAspectsContact->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(aspects, (QStringList{QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"),
                                    QStringLiteral("0")}));

    unit->ParametrosCfgRdx.Items[12].Shown = true; // Chiron
    unit->ParametrosCfgRdx.Items[3].Shown = false;
    panel->FillContactItemLists();
    EXPECT_EQ(panel->RGItemsTransito->buttons().size(), 7);
    EXPECT_NE(panel->RGItemsTransito->button(12), nullptr);
    EXPECT_EQ(panel->RGItemsTransito->button(3), nullptr);

    panel->SBContactFilterNone->click();
    EXPECT_EQ(panel->RXLBAspectsContact->item(2)->checkState(), Qt::Unchecked);
    panel->SBContactFilterAll->click();
    EXPECT_EQ(panel->RXLBAspectsContact->item(2)->checkState(), Qt::Checked);
}

// The target: a sign's first degree, or a point or cusp of chart R1.
TEST_F(ContactsPanelTest, TargetAndDescription)
{
    panel->CBHorizonteContacto->setCurrentIndex(3);
    EXPECT_EQ(panel->ContactTargetLon(), 90.0);
    EXPECT_EQ(panel->ContactDescription(), QStringLiteral("Sol -  0 de Can"));
    EXPECT_EQ(panel->LabelContactoDetail->text(), panel->ContactDescription());

    unit->recreateSlotsAndCharts();
    TDataRadix& r1 = *unit->RadixSlots.front();
    r1.EclipticModel = r1.Display; // as the recomputation copies it
    r1.EclipticModel[2].Position = 123.5;
    r1.OwnCusps[2].Value = 200.25;
    panel->RGContactoToNatal->click();
    select(panel->RGItemsNatal, 2);
    EXPECT_EQ(panel->ContactTargetLon(), 123.5);
    EXPECT_EQ(panel->ContactDescription(), QStringLiteral("Sol - Mer Natal"));
    EXPECT_EQ(panel->LabelContactoDetail->text(), QStringLiteral("Sol - Mer Natal  123° 30' 00\""));
    select(panel->RGItemsNatal, kPointCount + 2);
    EXPECT_EQ(panel->ContactTargetLon(), 200.25);
    EXPECT_EQ(panel->ContactDescription(), QStringLiteral("Sol - c3 Natal"));
}

// The period buttons add calendar months, the day clamped to the month.
TEST_F(ContactsPanelTest, PeriodButtons)
{
    panel->DateContactoStart->setDate(QDate(2024, 1, 31));
    const std::pair<int, QDate> rows[] = {
        {0, QDate(2024, 2, 29)}, {4, QDate(2024, 7, 31)}, {5, QDate(2025, 1, 31)}, {6, QDate(2026, 1, 31)}};
    for (const auto& [button, end] : rows) {
        panel->SEButtons[std::size_t(button)]->click();
        EXPECT_EQ(panel->DateContactoEnd->date(), end);
    }
}

// "Calcular" runs the search in a worker: the page switches to the list,
// its commands and "Calcular" are disabled while it runs, the contacts land
// in ContactosCalc and the grid.
TEST_F(ContactsPanelTest, SearchFillsTheGrid)
{
    setSpan(QDate(2024, 3, 1), QDate(2024, 4, 10));
    // The 0.5° definition would claim the first half-degree before the
    // conjunction: only 0, 90 and 180 are sought.
    panel->RXLBAspectsContact->item(3)->setCheckState(Qt::Unchecked);
    QSignalSpy finished(panel.get(), &ContactsPanel::searchFinished);
    panel->SBCalcContactos->click();
    EXPECT_TRUE(panel->searching());
    EXPECT_EQ(panel->PCContactos->currentIndex(), 1);
    EXPECT_EQ(panel->NBCalculoTamsel->currentIndex(), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{panel->SBCalcContactos, panel->SBContactosAdd,
                                                      panel->SBContactosOpen, panel->SBContactosClear,
                                                      panel->SGListContactos})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(panel->SBStopContactos->isEnabled());
    panel->eventSlotLoaded(); // a record loaded meanwhile does not touch the running search
    ASSERT_TRUE(finished.wait(20000));

    EXPECT_EQ(panel->NBCalculoTamsel->currentIndex(), 0);
    EXPECT_TRUE(panel->SBCalcContactos->isEnabled());
    EXPECT_TRUE(panel->SGListContactos->isEnabled());
    ASSERT_EQ(unit->ContactosCalc.size(), 1u);
    ASSERT_EQ(panel->SGListContactos->rowCount(), 1);
    // The March equinox (the frame: no event slots, universal time).
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Sol -  0 de Ari"));
    EXPECT_EQ(cell(0, 2), QStringLiteral(" 00° "));
    EXPECT_EQ(cell(0, 3), QStringLiteral("2024-03-20 [03:06]"));
    EXPECT_EQ(panel->LabelNoContactos->text(), QStringLiteral("1 contactos\nentre Mar-1-2024 y Apr-10-2024"));
    EXPECT_EQ(panel->LabelTipoListaContactos->text(), QStringLiteral("Ultimos calculados"));
    EXPECT_FALSE(unit->ViewContactosFile);

    // Start after end: nothing happens.
    setSpan(QDate(2024, 5, 1), QDate(2024, 4, 1));
    panel->SBCalcContactos->click();
    EXPECT_FALSE(panel->searching());
    EXPECT_EQ(unit->ContactosCalc.size(), 1u);
}

// The stop button ends a long search at once; the contacts found so far are
// listed.
TEST_F(ContactsPanelTest, StopEndsTheSearch)
{
    select(panel->RGItemsTransito, 1); // the Moon over 40 years
    setSpan(QDate(2000, 1, 1), QDate(2040, 1, 1));
    QSignalSpy finished(panel.get(), &ContactsPanel::searchFinished);
    panel->SBCalcContactos->click();
    ASSERT_TRUE(panel->searching());
    panel->SBStopContactos->click();
    EXPECT_EQ(panel->NBCalculoTamsel->currentIndex(), 0);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_LT(unit->ContactosCalc.size(), 100u); // 40 years would give over 2,000
    EXPECT_EQ(panel->SGListContactos->rowCount(), int(unit->ContactosCalc.size()));
    EXPECT_TRUE(panel->SBCalcContactos->isEnabled());
}

// A panel closed while its search runs stops it and waits for it.
TEST_F(ContactsPanelTest, ClosedWhileSearching)
{
    select(panel->RGItemsTransito, 1);
    setSpan(QDate(2000, 1, 1), QDate(2040, 1, 1));
    panel->SBCalcContactos->click();
    ASSERT_TRUE(panel->searching());
    panel.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(unit->ContactosCalc.empty());
}

TEST_F(ContactsPanelTest, LilithAsOsculatingApogeeIsRefused)
{
    unit->ParametrosCfgRdx.Items[11].Shown = true;
    unit->AppOpcionesCurrent.CalculateOscuApog = true;
    panel->FillContactItemLists();
    select(panel->RGItemsTransito, kContactLilith);
    QString shown;
    WhenInfoBoxOpen([&](TFormInfoRLV& box) {
        shown = box.REHeader->toPlainText();
        box.SBOk->click();
    });
    panel->SBCalcContactos->click();
    EXPECT_EQ(shown, kContactLilithText);
    EXPECT_FALSE(panel->searching());
}

// Files: opening without append keeps the last file's contacts, with
// append all merged by entry; a bad line is reported with the contacts
// before it kept (sorted); saving writes the list shown.
TEST_F(ContactsPanelTest, OpenAndSaveFiles)
{
    const QString a = docs.path(QStringLiteral("a.txt"));
    const QString b = docs.path(QStringLiteral("b.txt"));
    const QString bad =
        docs.write(QStringLiteral("bad.txt"),
                   "x;45400;45400.5;45401;0;0;0;0;0;0;\r\ny;1;\r\nz;45000;45000;45000;0;0;0;0;0;0;\r\n");
    WriteContactsFile(a, {Contact("A1", At(2024, 5, 1), At(2024, 5, 2), At(2024, 5, 3)),
                          Contact("A2", At(2024, 1, 1), At(2024, 1, 2), At(2024, 1, 3))});
    WriteContactsFile(b, {Contact("B1", At(2024, 3, 1), At(2024, 3, 2), At(2024, 3, 3))});
    QStringList chosen;
    FileDialogRequest asked;
    ContactsPanel::setFileChooser([&](QWidget*, const FileDialogRequest& request, bool) {
        asked = request;
        return chosen;
    });

    chosen = {a, b};
    panel->SBContactosOpen->click();
    EXPECT_EQ(asked.Folder, GetDataFolder() + QStringLiteral("Contactos/"));
    EXPECT_FALSE(asked.Save);
    EXPECT_TRUE(unit->ViewContactosFile);
    ASSERT_EQ(unit->ContactosFile.size(), 1u);
    EXPECT_EQ(panel->LabelNameFile->text(), QStringLiteral("b.txt"));
    EXPECT_EQ(panel->LabelTipoListaContactos->text(), QStringLiteral("Todos los contactos"));
    EXPECT_FALSE(panel->SBContactosAdd->isEnabled());

    chosen = {a};
    panel->SBContactosAppend->click();
    ASSERT_EQ(unit->ContactosFile.size(), 3u);
    EXPECT_EQ(cell(0, 1), QStringLiteral("A2"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("B1"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("A1"));
    EXPECT_EQ(panel->LabelNameFile->text(), QStringLiteral("a.txt"));

    // A bad line: the warning, the contacts before it kept (and sorted),
    // the name kept; the next file is still read.
    chosen = {bad};
    QString warning;
    WhenInfoBoxOpen([&](TFormInfoRLV& box) {
        warning = box.REHeader->toPlainText();
        box.SBOk->click();
    });
    panel->SBContactosAppend->click();
    EXPECT_EQ(warning, FormatError::messageFor(bad));
    ASSERT_EQ(unit->ContactosFile.size(), 4u);
    EXPECT_EQ(unit->ContactosFile[2].Desc, QStringLiteral("x"));
    EXPECT_EQ(panel->LabelNameFile->text(), QStringLiteral("a.txt"));
    chosen = {bad, b};
    WhenInfoBoxOpen([&](TFormInfoRLV& box) { box.SBOk->click(); });
    panel->SBContactosAppend->click();
    ASSERT_EQ(unit->ContactosFile.size(), 6u);
    QStringList order;
    for (const TContactoObject& c : unit->ContactosFile)
        order << c.Desc;
    EXPECT_EQ(order, (QStringList{QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B1"),
                                  QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("A1")}));
    EXPECT_EQ(panel->LabelNameFile->text(), QStringLiteral("b.txt"));

    // Saving writes the list shown; after the switch the other one.
    unit->ContactosCalc = {Contact("C1", At(2024, 6, 1), At(2024, 6, 2), At(2024, 6, 3))};
    const QString saved = docs.path(QStringLiteral("saved.txt"));
    chosen = {saved};
    panel->SBContactosSave->click();
    EXPECT_TRUE(asked.Save);
    EXPECT_EQ(ReadContactsFile(saved).Contacts.size(), 6u);
    panel->SBContactosSwitch->click();
    EXPECT_FALSE(unit->ViewContactosFile);
    EXPECT_TRUE(panel->SBContactosAdd->isEnabled());
    panel->SBContactosSave->click();
    EXPECT_EQ(ReadContactsFile(saved).Contacts.size(), 1u);
    EXPECT_EQ(panel->LabelNameFile->text(), QStringLiteral("saved.txt"));

    // A cancelled dialog changes nothing.
    chosen = {};
    panel->SBContactosOpen->click();
    EXPECT_EQ(unit->ContactosFile.size(), 6u);

    // A file gone since it was chosen: the warning, and the loaded list,
    // now shown, as it was.
    const QString gone = docs.path(QStringLiteral("gone.txt"));
    chosen = {gone};
    warning.clear();
    WhenInfoBoxOpen([&](TFormInfoRLV& box) {
        warning = box.REHeader->toPlainText();
        box.SBOk->click();
    });
    panel->SBContactosOpen->click();
    EXPECT_EQ(warning, FormatError::messageFor(gone));
    EXPECT_EQ(unit->ContactosFile.size(), 6u);
    EXPECT_TRUE(unit->ViewContactosFile);
    EXPECT_EQ(panel->SGListContactos->rowCount(), 6);
    EXPECT_EQ(panel->LabelNameFile->text(), QStringLiteral("saved.txt"));
}

// Add appends the calculated contacts to the loaded list (sorted);
// clearing the calculated list leaves them there.
TEST_F(ContactsPanelTest, AddThenClear)
{
    unit->ContactosFile = {Contact("F", At(2024, 2, 1), At(2024, 2, 2), At(2024, 2, 3))};
    unit->ContactosCalc = {Contact("C2", At(2024, 4, 1), At(2024, 4, 2), At(2024, 4, 3)),
                           Contact("C1", At(2024, 1, 1), At(2024, 1, 2), At(2024, 1, 3))};
    panel->FillContactsGrid();
    panel->SBContactosAdd->click();
    ASSERT_EQ(unit->ContactosFile.size(), 3u);
    EXPECT_EQ(unit->ContactosFile[0].Desc, QStringLiteral("C1"));
    EXPECT_EQ(unit->ContactosFile[2].Desc, QStringLiteral("C2"));
    panel->SBContactosClearClick();
    EXPECT_TRUE(unit->ContactosCalc.empty());
    EXPECT_EQ(unit->ContactosFile.size(), 3u);
    unit->ViewContactosFile = true;
    panel->LabelNameFile->setText(QStringLiteral("x.txt"));
    panel->SBContactosClearClick();
    EXPECT_TRUE(unit->ContactosFile.empty());
    EXPECT_EQ(panel->LabelNameFile->text(), QStringLiteral("< >"));
}

// Selecting a contact shows its detail; a double click or Enter opens it
// into event slot 2; a contact without its exact moment is not opened.
TEST_F(ContactsPanelTest, SelectAndOpenContacts)
{
    TContactoObject stopped = Contact("parado", At(2024, 3, 19, 15, 1), 0, 0);
    unit->ContactosCalc = {Contact("Sol - Mer Natal", At(2024, 3, 19, 15, 1), At(2024, 3, 20, 3, 6),
                                   At(2024, 3, 20, 15, 11), 90),
                           stopped};
    panel->FillContactsGrid();
    panel->SGListContactos->setCurrentCell(0, 1);
    EXPECT_EQ(
        panel->LabelDetailContact->text(),
        QStringLiteral("Sol - Mer Natal\n(1)  90° \n 09° 30' 00\" ( 89° 30' 00\") [2024,Mar 19, 15:01]\n"
                       " 10° 00' 00\" ( 90° 00' 00\") [2024,Mar 20, 03:06]\n"
                       " 10° 30' 00\" ( 89° 30' 00\") [2024,Mar 20, 15:11]"));
    EXPECT_EQ(panel->LabelDuracionContacto->text(),
              QStringLiteral("0 años 0 meses 1 días\n1 días 00h 10m 00s"));

    QTest::keyClick(panel->SGListContactos, Qt::Key_Return);
    ASSERT_EQ(host.moments.size(), 1u);
    EXPECT_EQ(host.moments[0], At(2024, 3, 20, 3, 6));
    EXPECT_EQ(panel->SelectedContactRow(), 1);

    panel->SGListContactos->setCurrentCell(1, 0);
    EXPECT_EQ(panel->LabelDuracionContacto->text(), QString());
    EXPECT_TRUE(panel->LabelDetailContact->text().endsWith(QStringLiteral("[—]")));
    panel->SGListContactosDblClick();
    EXPECT_EQ(host.moments.size(), 1u);
    EXPECT_EQ(panel->SelectedContactRow(), 1);

    panel->eventSlotLoaded();
    EXPECT_TRUE(unit->ContactosCalc.empty());
    EXPECT_EQ(panel->SelectedContactRow(), -1);
    EXPECT_EQ(panel->SGListContactos->rowCount(), 0);
}

// The contact last opened is marked only in the list it came from, and
// forgotten once that list is emptied or read anew (its rows then hold
// other contacts).
TEST_F(ContactsPanelTest, TheOpenedContactIsMarkedOnlyInItsOwnList)
{
    unit->ContactosCalc = {Contact("C1", At(2024, 1, 1), At(2024, 1, 2), At(2024, 1, 3)),
                           Contact("C2", At(2024, 2, 1), At(2024, 2, 2), At(2024, 2, 3))};
    unit->ContactosFile = {Contact("F1", At(2024, 3, 1), At(2024, 3, 2), At(2024, 3, 3)),
                           Contact("F2", At(2024, 4, 1), At(2024, 4, 2), At(2024, 4, 3))};
    panel->FillContactsGrid();
    const auto open = [&](int row) {
        panel->SGListContactos->setCurrentCell(row, 0);
        QTest::keyClick(panel->SGListContactos, Qt::Key_Return);
    };
    open(1);
    EXPECT_EQ(panel->SelectedContactRow(), 2);
    panel->SBContactosSwitch->click();
    EXPECT_EQ(panel->SelectedContactRow(), -1) << "the loaded list's second row is another contact";
    panel->SBContactosSwitch->click();
    EXPECT_EQ(panel->SelectedContactRow(), 2);
    panel->SBContactosClear->click();
    unit->ContactosCalc = {Contact("C3", At(2024, 5, 1), At(2024, 5, 2), At(2024, 5, 3)),
                           Contact("C4", At(2024, 6, 1), At(2024, 6, 2), At(2024, 6, 3))};
    panel->FillContactsGrid();
    EXPECT_EQ(panel->SelectedContactRow(), -1);

    // Opened in the loaded list; a file appended sorts it anew.
    panel->SBContactosSwitch->click();
    open(1);
    EXPECT_EQ(panel->SelectedContactRow(), 2);
    const QString early = docs.path(QStringLiteral("early.txt"));
    WriteContactsFile(early, {Contact("E", At(2023, 1, 1), At(2023, 1, 2), At(2023, 1, 3))});
    ContactsPanel::setFileChooser(
        [&](QWidget*, const FileDialogRequest&, bool) { return QStringList{early}; });
    panel->SBContactosAppend->click();
    ASSERT_EQ(unit->ContactosFile.size(), 3u);
    EXPECT_EQ(panel->SelectedContactRow(), -1);
}

// The view window follows the grid: it opens and closes with its toggle
// button, reloads with the grid, marks the day of the selected contact, and
// a click on a day selects the first contact entering that day.
TEST_F(ContactsPanelTest, ViewWindowFollowsTheGrid)
{
    unit->ContactosCalc = {
        Contact("A", At(2024, 3, 19, 15, 0), At(2024, 3, 20, 3, 0), At(2024, 3, 20, 15, 0)),
        Contact("B", At(2024, 3, 22, 10, 0), At(2024, 3, 22, 11, 0), At(2024, 3, 22, 12, 0))};
    panel->FillContactsGrid();
    panel->SBViewGraphCalendar->click();
    TFormViewContacts* view = panel->viewContacts();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(panel->SBViewGraphCalendar->isChecked());
    EXPECT_EQ(view->seriesData().Descriptions.size(), 2);

    panel->SGListContactos->setCurrentCell(1, 0);
    const double firstDay = view->seriesData().FirstDay;
    EXPECT_EQ(view->markedDay(), int(DayCountToLinear(At(2024, 3, 22)) - firstDay));

    emit view->daySelected(At(2024, 3, 19));
    EXPECT_EQ(panel->SGListContactos->currentRow(), 0);

    unit->ContactosCalc.pop_back();
    panel->FillContactsGrid();
    EXPECT_EQ(view->seriesData().Descriptions.size(), 1);

    panel->SBViewGraphCalendar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel->viewContacts(), nullptr);
    EXPECT_FALSE(panel->SBViewGraphCalendar->isChecked());
}

// A click on a row of the grid, the current row again included, marks that
// contact's day in the contacts-over-time window; so does a move with the
// keys.
TEST_F(ContactsPanelTest, AClickOnARowMarksItsDayAgain)
{
    unit->ContactosCalc = {
        Contact("A", At(2024, 3, 19, 15, 0), At(2024, 3, 20, 3, 0), At(2024, 3, 20, 15, 0)),
        Contact("B", At(2024, 3, 22, 10, 0), At(2024, 3, 22, 11, 0), At(2024, 3, 22, 12, 0))};
    panel->FillContactsGrid();
    panel->PCContactos->setCurrentIndex(1);
    panel->resize(420, 600);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    panel->SBViewGraphCalendar->click();
    TFormViewContacts* view = panel->viewContacts();
    ASSERT_NE(view, nullptr);
    auto dayOf = [&](int y, int mo, int d) {
        return int(DayCountToLinear(At(y, mo, d)) - view->seriesData().FirstDay);
    };
    QTableWidget* grid = panel->SGListContactos;
    auto click = [&](int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(row, 1)).center());
    };
    click(1);
    EXPECT_EQ(view->markedDay(), dayOf(2024, 3, 22));
    view->ShowContactDate(At(2024, 3, 25)); // another day marked in the window
    click(1);
    EXPECT_EQ(view->markedDay(), dayOf(2024, 3, 22));
    EXPECT_TRUE(panel->LabelDetailContact->text().startsWith(QStringLiteral("B")));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(view->markedDay(), dayOf(2024, 3, 20));
    view->close();
}

} // namespace
