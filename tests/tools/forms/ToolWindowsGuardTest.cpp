// A handler of a tool window that fails is told once and leaves the window
// usable: one row per window, each making a command it starts throw.
#include "platform/CommandGuard.h"
#include "platform/Notifier.h"
#include "tests/tools/ToolsDataUnits.h"
#include "tests/tools/forms/FakeToolsHost.h"
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/FixedPointPanel.h"
#include "tools/forms/RtColorPicker.h"
#include "tools/forms/SymbolicKeyPanel.h"
#include "tools/forms/TFormTransitGraphics.h"

#include <QAbstractButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks that a command throwing behind a button click is counted and reported without the
// exception escaping the click. Each row of a table builds one window, plants a failure and hands
// back the button that triggers it; a single parameterized test then clicks that button twice. The
// windows live in the fixture, while the hosts are file-level objects, because the captureless row
// functions can reach nothing of the fixture except the vector passed to them.
const QString kFailure = QStringLiteral("el disco no responde");

// The main window, failing in every command it is asked for.
class FailingToolsHost : public FakeToolsHost {
public:
    void showCurrentEvent() override { throw KestruneError(kFailure); }
};

class FailingContactsHost : public IContactsHost {
public:
    void showMomentInEventSlot2(double) override { throw KestruneError(kFailure); }
};

// Matches the static chooser of ContactsPanel, which takes a parent and a flag, unlike the
// per-window ChooseFile member.
QStringList failingChooser(QWidget*, const FileDialogRequest&, bool) { throw KestruneError(kFailure); }

QString failingFileDialog(const FileDialogRequest&) { throw KestruneError(kFailure); }

// A window built, its failure arranged, and the control whose click fails.
struct GuardRow {
    const char* window;
    // Puts the window it builds into the vector and returns a non-owning button, valid only while
    // that vector holds the window. Null means the button was not found.
    std::function<QAbstractButton*(std::vector<std::unique_ptr<QWidget>>& keep)> prepare;
};

class ToolWindowsGuardTest : public ToolsDataUnitsTest, public ::testing::WithParamInterface<GuardRow> {
protected:
    void TearDown() override
    {
        // The windows go first, while the base fixture is still set up. The two setters below are
        // static, so a throwing function left in them would reach later tests.
        windows.clear();
        ContactsPanel::setFileChooser({});
        TColorPickerForm::setColorDialogRunner({});
        ToolsDataUnitsTest::TearDown();
    }

    std::vector<std::unique_ptr<QWidget>> windows;
    RecordingNotifier notices;
    // Declared after notices, so it is destroyed before the notifier it points to.
    ScopedNotifier told{&notices};
};

FailingToolsHost g_toolsHost;
FailingContactsHost g_contactsHost;

// Takes the raw pointer before the move empties the unique_ptr, so a row can go on using the
// concrete type after ownership passes to the vector.
template <class T>
T* keep(std::vector<std::unique_ptr<QWidget>>& windows, std::unique_ptr<T> window)
{
    T* raw = window.get();
    windows.push_back(std::move(window));
    return raw;
}

const GuardRow kRows[] = {
    {"SymbolicKeyPanel",
     [](std::vector<std::unique_ptr<QWidget>>& windows) -> QAbstractButton* {
         auto* panel = keep(windows, std::make_unique<SymbolicKeyPanel>(g_toolsHost));
         // The key by hand: its "Calc" button comes alive.
         panel->findChild<QAbstractButton*>(QStringLiteral("CBClaveAutom"))->click();
         return panel->findChild<QToolButton*>(QStringLiteral("SBCalcClave"));
     }},
    {"FixedPointPanel",
     [](std::vector<std::unique_ptr<QWidget>>& windows) -> QAbstractButton* {
         auto* panel = keep(windows, std::make_unique<FixedPointPanel>(g_toolsHost));
         panel->ChooseFile = failingFileDialog;
         return panel->findChild<QToolButton*>(QStringLiteral("SBFilePointsSave"));
     }},
    {"TFormTransitGraphics",
     [](std::vector<std::unique_ptr<QWidget>>& windows) -> QAbstractButton* {
         auto* window = keep(windows, std::make_unique<TFormTransitGraphics>());
         // The vector owns the window; if closing it also deleted it, the unique_ptr would delete
         // it a second time.
         window->setAttribute(Qt::WA_DeleteOnClose, false);
         window->ChooseFile = failingFileDialog;
         return window->findChild<QToolButton*>(QStringLiteral("SBExport"));
     }},
    {"ContactsPanel",
     [](std::vector<std::unique_ptr<QWidget>>& windows) -> QAbstractButton* {
         auto* panel = keep(windows, std::make_unique<ContactsPanel>(g_contactsHost));
         ContactsPanel::setFileChooser(failingChooser);
         return panel->findChild<QAbstractButton*>(QStringLiteral("SBContactosSave"));
     }},
    {"TColorPickerForm",
     [](std::vector<std::unique_ptr<QWidget>>& windows) -> QAbstractButton* {
         auto* combo = keep(windows, std::make_unique<TColorPickCombo>());
         TColorPickerForm::setColorDialogRunner(
             [](const QColor&, QWidget*) -> std::optional<QColor> { throw KestruneError(kFailure); });
         combo->showPopup();
         // The form is looked up only after the popup has been opened; with no form, null fails
         // the test's assertion instead of crashing here.
         return TColorPickerForm::existing() ? TColorPickerForm::existing()->otherButton() : nullptr;
     }},
};

TEST_P(ToolWindowsGuardTest, AFailingCommandIsToldOnceAndTheWindowStays)
{
    QAbstractButton* control = GetParam().prepare(windows);
    ASSERT_NE(control, nullptr) << GetParam().window;
    // The count is compared with a starting value, not zero: from 3, the two clicks must give 4
    // and then 5.
    const int failures = CommandFailureCount();
    control->click();
    EXPECT_EQ(CommandFailureCount(), failures + 1);
    EXPECT_EQ(notices.messages, QStringList{kFailure});
    // The same command again: told again, nothing stuck.
    control->click();
    EXPECT_EQ(CommandFailureCount(), failures + 2);
}

// The window string becomes part of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Windows, ToolWindowsGuardTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<GuardRow>& info) { return info.param.window; });

} // namespace
