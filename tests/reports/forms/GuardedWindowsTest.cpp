// The report-text editor with its open file held by another program: each
// command that writes the file fails with one message, nothing escapes into
// the event loop, the editor stays open with the file as it was, and the
// same command works once the file is free again.

#include "reports/forms/KSTR_ModTxt.h"

#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "platform/SqliteDb.h"
#include "reports/forms/ReportDialogs.h"

#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

struct EditorCommand {
    const char* name;
    std::function<void(TFormModTxt&)> prepare; // before the file is taken
    std::function<void(TFormModTxt&)> command;
    std::function<bool(TFormModTxt&)> done; // the command's work is in the file
};

void PrintTo(const EditorCommand& c, std::ostream* os) { *os << c.name; }

class GuardedEditorTest : public ::testing::TestWithParam<EditorCommand> {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
        QDir().mkpath(GetDataFolder() + "Narrivo BDT");
        // Every question is answered OK; a new entry is called "saludo".
        SetReportDialogHooksForTests({[](const QString&, int) { return 1; },
                                      [](const QString&, const QString&) { return QStringLiteral("saludo"); },
                                      [this](const FileDialogRequest&) { return file; }});
        // Statements wait only briefly for a file another program holds.
        SqliteDb::setBusyTimeoutForTests(20);
        editor.emplace();
        editor->show();
        file = GetDataFolder() + "Narrivo BDT/prueba.bdt";
        editor->SBFileNewClick();
        editor->tables().PCTables->setCurrentIndex(1);
    }
    void TearDown() override
    {
        other.close();
        SqliteDb::setBusyTimeoutForTests(2000);
        editor.reset();
        SetReportDialogHooksForTests({});
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }
    // Another program takes the file.
    void lockFile()
    {
        other.open(file, SqliteDb::OpenMode::ReadWrite);
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }

    TempFolder docs;
    std::optional<TDMRdx> unit;
    QString file;
    std::optional<TFormModTxt> editor;
    RecordingNotifier notices;
    ScopedNotifier scoped{&notices};
    SqliteDb other;
};

TEST_P(GuardedEditorTest, AFailedWriteIsToldOnceAndTheEditorGoesOn)
{
    const EditorCommand& row = GetParam();
    row.prepare(*editor);
    lockFile();
    ASSERT_TRUE(editor->store().isOpen());
    notices.messages.clear(); // what the editor said when it opened
    const int failures = CommandFailureCount();

    EXPECT_NO_THROW(row.command(*editor));

    EXPECT_EQ(CommandFailureCount(), failures + 1);
    ASSERT_EQ(notices.messages.size(), 1) << notices.messages.join(" | ").toStdString();
    EXPECT_TRUE(editor->isVisible());

    other.close();
    EXPECT_FALSE(row.done(*editor));
    row.command(*editor);
    EXPECT_EQ(CommandFailureCount(), failures + 1) << notices.messages.join(" | ").toStdString();
    EXPECT_TRUE(row.done(*editor));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, GuardedEditorTest,
    ::testing::Values(EditorCommand{
                          "Add", [](TFormModTxt&) {}, [](TFormModTxt& e) { e.ActionDataAdd->trigger(); },
                          [](TFormModTxt& e) { return e.store().constantesIds() == QStringList{"saludo"}; }},
                      EditorCommand{"Save",
                                    [](TFormModTxt& e) {
                                        e.ActionDataAdd->trigger();
                                        e.tables().DBMemoConstantes->setPlainText(QStringLiteral("Hola"));
                                    },
                                    [](TFormModTxt& e) { e.ActionDataSave->trigger(); },
                                    [](TFormModTxt& e) { return !e.ActionDataSave->isEnabled(); }},
                      EditorCommand{"Delete",
                                    [](TFormModTxt& e) {
                                        e.ActionDataAdd->trigger();
                                        e.tables().LBConstantes->setCurrentRow(0);
                                    },
                                    [](TFormModTxt& e) { e.ActionDataDel->trigger(); },
                                    [](TFormModTxt& e) { return e.store().constantesIds().isEmpty(); }}),
    [](const ::testing::TestParamInfo<EditorCommand>& info) { return std::string(info.param.name); });

} // namespace
