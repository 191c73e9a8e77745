// The open chart set-up dialog follows the astro template chosen in the
// main window's list, without applying it a second time.
#include "app/MainAreas.h"
#include "model/forms/KSTR_SetupControls.h"
#include "tests/app/AppFixture.h"
#include "tools/forms/KSTR_AstroSetUp.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

class SetUpReselectTest : public ProgramTest {
protected:
    TFormKSTRSetUp* openSetUp()
    {
        main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
        return main().setUpWindow();
    }
    // A click on a row of the main window's template list.
    void chooseInMain(int row)
    {
        QListWidget* templates = controls(main().setupPanel()).LBAstroTempFM;
        ClickListItem(templates, templates->item(row));
    }
};

TEST_F(SetUpReselectTest, TheTemplateChosenInTheMainWindowIsChosenInTheOpenDialog)
{
    QListWidget* templates = controls(main().setupPanel()).LBAstroTempFM;
    ASSERT_GT(templates->count(), 2);
    chooseInMain(0);
    TFormKSTRSetUp* dialog = openSetUp();
    ASSERT_NE(dialog, nullptr);
    auto* inDialog = dialog->findChild<QListWidget*>(QStringLiteral("LBTemplateAstro"));
    auto* description = dialog->findChild<QPlainTextEdit*>(QStringLiteral("MDescAstroTemplate"));
    auto* edit = dialog->findChild<QToolButton*>(QStringLiteral("SBTempAstroEdit"));
    ASSERT_TRUE(inDialog && description && edit);

    for (const int row : {2, 1, 2}) {
        chooseInMain(row);
        const auto shown = SelectedAstroSetup(templates);
        const auto chosen = SelectedAstroSetup(inDialog);
        ASSERT_TRUE(shown.has_value());
        ASSERT_TRUE(chosen.has_value()) << row;
        EXPECT_EQ(chosen->Id, shown->Id) << row;
        // The dialog's buttons and description are the chosen template's.
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_EQ(description->toPlainText().isEmpty(), shown->Desc.isEmpty()) << row;
        // The main window keeps the template it applied.
        EXPECT_EQ(templates->currentRow(), row);
    }

    // A closed dialog is left alone.
    dialog->close();
    chooseInMain(0);
    EXPECT_EQ(main().setUpWindow(), nullptr);
}

} // namespace
