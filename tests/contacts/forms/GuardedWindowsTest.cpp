// The windows of the contacts side with the contacts file held by another
// program: a command whose work fails is told once, nothing escapes into the
// event loop, the window stays open with what was typed, and the same
// command works once the file is free again.

#include "contacts/forms/RLV_FilterData.h"
#include "contacts/forms/RLV_Item.h"
#include "contacts/forms/RLV_ItemEvento.h"
#include "contacts/forms/RLV_ItemGrupos.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "contacts/forms/RLV_ItemPersona.h"

#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/forms/EventEditPanel.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "platform/CommandGuard.h"

#include "tests/contacts/forms/EditorFixture.h"

#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// Runs one scenario over a table of windows. Each row opens its window with data typed in, then a
// second connection locks the contacts file, and the row's command must fail with one notice while
// the window stays visible and enabled. Once the lock is gone the same command runs again, and the
// row's done function must turn from false to true. The fixture owns the open window and the
// locking connection, and the rows reach them through functions that get the fixture or the plain
// widget. The window has to be opened and shown before the file is locked, so that the command is
// what meets the lock.
class GuardedWindowsTest;

struct GuardedWindow {
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    // Creates the window with the data of its command typed in.
    std::function<QWidget*(GuardedWindowsTest&)> open;
    // The command, as a user starts it.
    std::function<void(QWidget*)> command;
    // Whether the command's work is done.
    std::function<bool(GuardedWindowsTest&, QWidget*)> done;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const GuardedWindow& w, std::ostream* os) { *os << w.name; }

// Lists the filter window's host needs; nothing is asked of it here.
class QuietHost : public IRecordListHost {
public:
    void updateItemActions() override {}
    void showNameFilter(const QString&) override {}
    void showPersonFilterChoices(bool, bool) override {}
    void showSlotPersonChoices(bool, const std::array<bool, kPersonSlotCount>&) override {}
    void filterWindowClosed() override {}
};

class GuardedWindowsTest : public EditorTest, public ::testing::WithParamInterface<GuardedWindow> {
public:
    // Takes ownership but hands back the concrete type, so a row can go on filling in the window's
    // own fields. A window owned before is destroyed. It is public, like count and host, because
    // the table's lambdas are not members of the fixture.
    template <class Window>
    Window* own(Window* window)
    {
        m_window.reset(window);
        return window;
    }
    int count(const char* sql) { return queryInt(sql); }
    QuietHost host;

protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        addLima();
        addPerson(1, QStringLiteral("Ana"));
        SaveItemName(-1, RecordKind::PersonGroups, QStringLiteral("Amigos"));
    }
    void TearDown() override
    {
        // The window goes first, while host and the database still exist. Closing m_other frees
        // the file even when an ASSERT ended the test before freeFile. The timeout is set on the
        // class, not on one connection, so the short value would carry over into later tests.
        m_window.reset();
        m_other.close();
        SqliteDb::setBusyTimeoutForTests(2000);
        EditorTest::TearDown();
    }

    // Another program takes the file: every statement waits briefly, then
    // fails.
    void lockFile()
    {
        // The short timeout is set before the program's connection is reopened, and the reopening
        // comes before the lock, so it does not itself run into a locked file.
        SqliteDb::setBusyTimeoutForTests(20);
        db().close();
        OpenContactsDb(db(), path);
        m_other.open(path, SqliteDb::OpenMode::ReadWrite);
        // EXCLUSIVE takes the lock at once instead of at the first write. Outside WAL mode it also
        // keeps readers out, which the FilterWindow row needs, since its command looks up
        // countries and saves nothing.
        m_other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // Closing the connection rolls back its open transaction, and the lock goes with it.
    void freeFile() { m_other.close(); }

    std::unique_ptr<QWidget> m_window;
    SqliteDb m_other;
};

// The cast is unchecked: w must be the window made by the open function of the same row.
template <class Dialog>
Dialog& as(QWidget* w)
{
    return *static_cast<Dialog*>(w);
}

// Both halves count: a dialog that was closed by Cancel is hidden but not Accepted, and one whose
// save failed is still visible.
bool accepted(QWidget* w) { return as<QDialog>(w).result() == QDialog::Accepted && !w->isVisible(); }

TEST_P(GuardedWindowsTest, AFailedCommandIsToldOnceAndTheWindowGoesOn)
{
    const GuardedWindow& row = GetParam();
    QWidget* window = row.open(*this);
    window->show();
    lockFile();
    // Drops whatever was told while the window was opened, so the size checked below counts the
    // command's notices alone.
    notices.messages.clear();
    // The counter is a running total, so the test compares against its value at this point and not
    // against zero.
    const int failures = CommandFailureCount();

    EXPECT_NO_THROW(row.command(window));

    EXPECT_EQ(CommandFailureCount(), failures + 1);
    // An ASSERT, because the next line reads messages[0], which an empty list does not have.
    ASSERT_EQ(notices.messages.size(), 1) << notices.messages.join(" | ").toStdString();
    EXPECT_FALSE(notices.messages[0].isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isEnabled());

    freeFile();
    // The file is freed first so that a done function that gets as far as its query can run it. In
    // the dialog rows accepted() is false here, and the query is skipped.
    EXPECT_FALSE(row.done(*this, window));
    row.command(window);
    // The same total as after the first try means that the second one added no failure.
    EXPECT_EQ(CommandFailureCount(), failures + 1) << notices.messages.join(" | ").toStdString();
    EXPECT_TRUE(row.done(*this, window));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, GuardedWindowsTest,
    ::testing::Values(
        GuardedWindow{"NameEditor",
                      [](GuardedWindowsTest& t) -> QWidget* {
                          auto* w = t.own(new TFormItem);
                          w->SetupItem(-1, RecordKind::Countries, kEditNew);
                          w->DBEditName->setText(QStringLiteral("Chile"));
                          return w;
                      },
                      [](QWidget* w) { as<TFormItem>(w).SBOk->click(); },
                      [](GuardedWindowsTest& t, QWidget* w) {
                          // Asking for exactly one row also catches a first try that saved the
                          // record and then reported a failure, since the second would add
                          // another.
                          return accepted(w) &&
                                 t.count("select count(*) from Paises where Nombre = 'Chile'") == 1;
                      }},
        GuardedWindow{"GroupMembers",
                      [](GuardedWindowsTest& t) -> QWidget* {
                          auto* w = t.own(new TFormItemGroup);
                          w->SetupGroup(1, QStringLiteral("Ana"), RecordKind::PersonGroups);
                          // Amigos, from the groups the person is not in.
                          w->ListBoxRight->item(0)->setSelected(true);
                          // The move to the left list belongs to open, while the file is still
                          // free; the command under test is just the OK click.
                          w->SBToLeft->click();
                          return w;
                      },
                      [](QWidget* w) { as<TFormItemGroup>(w).SBOk->click(); },
                      [](GuardedWindowsTest& t, QWidget* w) {
                          return accepted(w) && t.count("select count(*) from GrupoIdPersona") == 1;
                      }},
        GuardedWindow{"PlaceEditor",
                      [](GuardedWindowsTest& t) -> QWidget* {
                          auto* w = t.own(new TFormItemLugarGeo);
                          w->SetupPlace(-1, kEditNew);
                          w->DBNameLugarGeo->setText(QStringLiteral("Cusco"));
                          SelectComboItemById(1, w->CBPais);
                          return w;
                      },
                      [](QWidget* w) { as<TFormItemLugarGeo>(w).SBOk->click(); },
                      [](GuardedWindowsTest& t, QWidget* w) {
                          return accepted(w) &&
                                 t.count("select count(*) from LugaresGeo where Nombre = 'Cusco'") == 1;
                      }},
        GuardedWindow{"EventEditor",
                      [](GuardedWindowsTest& t) -> QWidget* {
                          auto* w = t.own(new TFormItemEvento);
                          w->SetupEvent(-1, kEditNew);
                          QLineEdit* name = w->PanelEvent->NameEvent;
                          name->setText(QStringLiteral("Boda"));
                          // QLineEdit sends textEdited for a user's typing but not for setText, so
                          // the signal is sent by hand to let the panel react as if the name had
                          // been typed.
                          emit name->textEdited(name->text());
                          return w;
                      },
                      [](QWidget* w) { as<TFormItemEvento>(w).SBOk->click(); },
                      [](GuardedWindowsTest& t, QWidget* w) {
                          return accepted(w) &&
                                 t.count("select count(*) from Eventos where Nombre = 'Boda'") == 1;
                      }},
        GuardedWindow{"PersonEditor",
                      [](GuardedWindowsTest& t) -> QWidget* {
                          auto* w = t.own(new TFormItemPersona);
                          w->SetupPerson(-1, kEditNew);
                          w->DBNombre->setText(QStringLiteral("Eva"));
                          return w;
                      },
                      [](QWidget* w) { as<TFormItemPersona>(w).SBOk->click(); },
                      [](GuardedWindowsTest& t, QWidget* w) {
                          return accepted(w) &&
                                 t.count("select count(*) from Personas where Nombre = 'Eva'") == 1;
                      }},
        GuardedWindow{
            "FilterWindow",
            [](GuardedWindowsTest& t) -> QWidget* {
                auto* w = t.own(new TFormFilterData(&t.host));
                w->EditSearchPais->setText(QStringLiteral("P"));
                // An emptied list makes the later count of 1 proof that the command filled it. The
                // setText above sends no textEdited, so the search does not start here.
                w->CLBPaises->clear();
                return w;
            },
            // A search text typed: the countries that match are listed.
            [](QWidget* w) {
                auto& filter = as<TFormFilterData>(w);
                emit filter.EditSearchPais->textEdited(filter.EditSearchPais->text());
            },
            [](GuardedWindowsTest&, QWidget* w) { return as<TFormFilterData>(w).CLBPaises->count() == 1; }}),
    [](const ::testing::TestParamInfo<GuardedWindow>& info) { return std::string(info.param.name); });

} // namespace
