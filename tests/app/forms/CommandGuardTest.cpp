// Nothing a user does ends the program: the commands of the main window with
// the contacts file locked by another program, damaged underneath, only
// readable or on a full disk; a paste with nothing to paste; the close work.

#include "platform/CommandGuard.h"
#include "app/MainAreas.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "model/forms/EmptyPasteFilter.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/Report_Main.h"
#include "tests/app/AppFixture.h"
#include "tests/contacts/forms/ModalScript.h"
#include "tools/forms/KSTR_AstroSetUp.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

TDataEvent& slot(int n) { return *DMRdx().EventSlots[n - 1]; }

enum class Trouble { Locked, Damaged, ReadOnly, DiskFull };

struct GuardCase {
    Trouble trouble;
    const char* command; // an action or a button of the main window
};

std::string caseName(const ::testing::TestParamInfo<GuardCase>& info)
{
    static const char* troubles[] = {"Locked", "Damaged", "ReadOnly", "DiskFull"};
    return std::string(troubles[int(info.param.trouble)]) + "_" + info.param.command;
}

class CommandGuardTest : public ProgramTest, public ::testing::WithParamInterface<GuardCase> {
protected:
    void TearDown() override
    {
        m_other.close();
        SqliteDb::setBusyTimeoutForTests(2000);
        ProgramTest::TearDown();
    }

    // The contacts file in trouble under the open program.
    void bringTrouble(Trouble trouble)
    {
        SqliteDb& db = DM().ASQDataBase;
        const QString path = db.fileName();
        switch (trouble) {
        case Trouble::Locked:
            // Another program holds the file: every statement waits, then fails.
            SqliteDb::setBusyTimeoutForTests(20);
            db.close();
            OpenContactsDb(db, path);
            m_other.open(path, SqliteDb::OpenMode::ReadWrite);
            m_other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            break;
        case Trouble::Damaged: {
            // Every page after the first overwritten, the change counter
            // moved so that the program reads them again.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QByteArray all = file.readAll();
            file.seek(4096);
            file.write(QByteArray(all.size() - 4096, '\xff'));
            file.seek(24);
            file.write(QByteArray("\x7f\x7f\x7f\x7f", 4));
            break;
        }
        case Trouble::ReadOnly:
            db.close();
            OpenContactsDb(db, path, SqliteDb::OpenMode::ReadOnly);
            break;
        case Trouble::DiskFull: {
            auto pages = db.prepare(QStringLiteral("PRAGMA page_count"));
            ASSERT_TRUE(pages.step());
            db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages.getInt(0)));
            break;
        }
        }
    }

    void run(const char* command)
    {
        if (auto* action = main().findChild<QAction*>(QLatin1String(command)))
            action->trigger();
        else if (auto* button = main().findChild<QAbstractButton*>(QLatin1String(command)))
            button->click();
        else
            FAIL() << "no control " << command;
        QCoreApplication::processEvents();
    }

    SqliteDb m_other;
};

TEST_P(CommandGuardTest, ShowsOneMessageKeepsRunningAndKeepsTheChangedEvent)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    const int natal = DM().EventSlotIds[0];
    main().areas().events->ActionControlMoveDateNextExecute(); // an edit not saved yet
    ASSERT_TRUE(slot(1).Event.Modified);
    const double edited = slot(1).Event.DateEvento;
    notifier.answer = true; // the compaction's question
    questions.compareAnswer = 1;
    notifier.messages.clear();
    const int failuresBefore = CommandFailureCount();

    bringTrouble(GetParam().trouble);
    run(GetParam().command);

    // Reaching here is the program still running. A failure is told once
    // (by the guard, or by the command that keeps the changed events), and
    // the edit is still in its slot.
    const bool guarded = CommandFailureCount() > failuresBefore;
    QStringList troubles = notifier.messages; // less the compaction's question and report
    troubles.removeIf([](const QString& text) { return text.startsWith(QLatin1Char('[')); });
    EXPECT_LE(troubles.size(), 1) << notifier.messages.join(" | ").toStdString();
    EXPECT_LE(CommandFailureCount(), failuresBefore + 1);
    const bool failed = guarded || troubles.size() == 1;
    if (GetParam().trouble == Trouble::Locked || GetParam().trouble == Trouble::Damaged) {
        EXPECT_TRUE(failed);
    }
    if (failed) {
        EXPECT_EQ(slot(1).Event.IdEvento, natal);
        EXPECT_TRUE(slot(1).Event.Modified);
        // The date step and "now" change the date before what fails.
        const std::string command = GetParam().command;
        if (command != "ActionControlMoveDateNext" && command != "ActionTimeNow") {
            EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, edited);
        }
    }
    // And another command still runs.
    m_other.close();
    run("ActionControlDataSelectEventPrev");
    EXPECT_TRUE(main().isEnabled());
}

const GuardCase kGuardCases[] = {
    {Trouble::Locked, "ActionControlMoveDateNext"},
    {Trouble::Locked, "ActionTimeNow"},
    {Trouble::Locked, "ActionControlDataSelectEventNext"},
    {Trouble::Locked, "ActionEventUndo"},
    {Trouble::Locked, "SBEventSaveFM"},
    {Trouble::Locked, "SBFileCompact"},
    {Trouble::Damaged, "ActionControlMoveDateNext"},
    {Trouble::Damaged, "ActionTimeNow"},
    {Trouble::Damaged, "ActionEventUndo"},
    {Trouble::Damaged, "SBEventSaveFM"},
    {Trouble::Damaged, "SBFileCompact"},
    {Trouble::ReadOnly, "SBEventSaveFM"},
    {Trouble::ReadOnly, "SBFileCompact"},
    {Trouble::ReadOnly, "ActionEventUndo"},
    {Trouble::DiskFull, "SBEventSaveFM"},
    {Trouble::DiskFull, "SBFileCompact"},
};
INSTANTIATE_TEST_SUITE_P(Commands, CommandGuardTest, ::testing::ValuesIn(kGuardCases), caseName);

// The animation: a step that fails is told once and ends it.
using AnimationGuardTest = CommandGuardTest;

TEST_F(AnimationGuardTest, AFailedStepIsToldOnceAndStopsTheAnimation)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    notifier.messages.clear();
    bringTrouble(Trouble::Locked);
    QToolButton* animation = controls(main().datePanel()).SBAnimation;
    main().areas().events->TimerAnimation().setInterval(0);
    animation->click();
    for (int i = 0; i < 20 && animation->isChecked(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(animation->isChecked());
    EXPECT_FALSE(main().areas().events->TimerAnimation().isActive());
    EXPECT_EQ(notifier.messages.size(), 1);
}

// The clipboard as X11 hands it over when nothing was copied since the
// session began: no formats at all. Every read of its data is counted. The
// clipboard owns it; clear() in the destructor removes it again.
class EmptyClipboardData : public QMimeData {
public:
    explicit EmptyClipboardData(int& reads) : m_reads(reads) {}
    QStringList formats() const override { return {}; }

protected:
    QVariant retrieveData(const QString&, QMetaType) const override
    {
        ++m_reads;
        return {};
    }

private:
    int& m_reads;
};

struct EmptyClipboard {
    EmptyClipboard() { QGuiApplication::clipboard()->setMimeData(new EmptyClipboardData(reads)); }
    ~EmptyClipboard() { QGuiApplication::clipboard()->clear(); }
    int reads = 0;
};

// Ctrl+V, Shift+Insert and a middle click into a text box.
void PasteKeysAndClick(QWidget* box)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    QTest::mouseClick(area ? area->viewport() : box, Qt::MiddleButton, {}, QPoint(5, 5));
}

// A paste with nothing to paste, in each kind of text box: the filter leaves
// the box as it was, its context menu offers no paste, and a paste with data
// still goes through.
using EmptyPasteTest = DataFolderTest;

TEST_F(EmptyPasteTest, IsDroppedInEveryKindOfTextBoxAndARealPasteGoesThrough)
{
    EmptyPasteFilter::install();
    QTextEdit rich;
    QPlainTextEdit plain;
    QLineEdit line;
    QWidget* boxes[] = {&rich, &plain, &line};
    const auto textOf = [&](QWidget* box) {
        if (box == &rich)
            return rich.toPlainText();
        if (box == &plain)
            return plain.toPlainText();
        return line.text();
    };
    for (QWidget* box : boxes) {
        box->show();
        {
            EmptyClipboard empty;
            PasteKeysAndClick(box);
            EXPECT_TRUE(textOf(box).isEmpty()) << box->metaObject()->className();
            EXPECT_EQ(empty.reads, 0) << box->metaObject()->className();
            // The rich and plain boxes' own context menu offers no paste (a
            // line edit's paste reads only the clipboard's text, which is
            // safe).
            if (box != &line) {
                std::unique_ptr<QMenu> menu(box == &rich ? rich.createStandardContextMenu()
                                                         : plain.createStandardContextMenu());
                const QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
                ASSERT_NE(paste, nullptr) << box->metaObject()->className();
                EXPECT_FALSE(paste->isEnabled()) << box->metaObject()->className();
            }
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("Madrid"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(textOf(box), QStringLiteral("Madrid")) << box->metaObject()->className();
        box->hide();
    }
}

// Every paste command of the program's windows with nothing on the
// clipboard: the report window's "Pegar" from its pop-up menu and by its
// shortcut from the template list, each entry of "Pegar Como", the text
// boxes of the report window and of the report-text editor, and any action
// of any window that answers the paste keys. Nothing is pasted, nothing is
// said, and the clipboard's data is never read.
using EmptyClipboardTest = ProgramTest;

TEST_F(EmptyClipboardTest, NoPasteCommandOfAnyWindowDoesAnything)
{
    main().show();
    main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    QTest::keyClick(&main(), Qt::Key_F3, Qt::ControlModifier);
    TFormReporte* report = main().reportWindow();
    ASSERT_TRUE(report->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(report));
    report->RVEReport->setFocus();
    QTest::keyClicks(report->RVEReport, QStringLiteral("uno"));
    report->SBViewFormBDT->setChecked(true);
    TFormModTxt* editor = main().reportEditor();
    ASSERT_TRUE(editor->isVisible());
    editor->files().SBExpandForm->setChecked(true);
    editor->tables().SBExpandForm2->setChecked(true);
    const QString document = report->RVEReport->toHtml();

    EmptyClipboard empty;
    auto clickEntry = [](QMenu* menu, QAction* entry) {
        menu->popup(QPoint(10, 10));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    };
    QMenu* popup = report->edit().PopupMenuEdit;
    QAction* paste = nullptr;
    QMenu* pasteAs = nullptr;
    for (QAction* a : popup->actions()) {
        if (a->text() == QStringLiteral("Pegar"))
            paste = a;
        if (a->menu() && a->text() == QStringLiteral("Pegar Como"))
            pasteAs = a->menu();
    }
    ASSERT_NE(paste, nullptr);
    ASSERT_NE(pasteAs, nullptr);
    {
        SCOPED_TRACE("the pop-up menu's Pegar, and its shortcut from the template list");
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(report->RVEReport, &menuKey);
        ASSERT_TRUE(popup->isVisible());
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(paste).center());
        report->files().LBFilesRVF->setFocus();
        QTest::keyClick(report->files().LBFilesRVF, Qt::Key_V, Qt::ControlModifier);
    }
    for (QAction* format : pasteAs->actions()) {
        SCOPED_TRACE(format->text().toStdString());
        clickEntry(pasteAs, format);
    }
    // Every editable text box of both windows, on each page of the editor's
    // tables.
    auto textOf = [](QWidget* box) {
        if (auto* rich = qobject_cast<QTextEdit*>(box))
            return rich->toHtml();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            return plain->toPlainText();
        return qobject_cast<QLineEdit*>(box)->text();
    };
    QSet<QWidget*> boxes;
    for (int page = 0; page < editor->tables().PCTables->count(); ++page) {
        editor->tables().PCTables->setCurrentIndex(page);
        for (QWidget* window : {static_cast<QWidget*>(report), static_cast<QWidget*>(editor)})
            for (QWidget* box : window->findChildren<QWidget*>()) {
                const auto* rich = qobject_cast<QTextEdit*>(box);
                const auto* plain = qobject_cast<QPlainTextEdit*>(box);
                const auto* line = qobject_cast<QLineEdit*>(box);
                const bool editable = (rich && !rich->isReadOnly()) || (plain && !plain->isReadOnly()) ||
                                      (line && !line->isReadOnly());
                if (!editable || !box->isVisible() || boxes.contains(box))
                    continue;
                boxes.insert(box);
                SCOPED_TRACE(box->objectName().toStdString());
                const QString before = textOf(box);
                PasteKeysAndClick(box);
                EXPECT_EQ(textOf(box), before);
            }
    }
    EXPECT_GE(boxes.size(), 10); // the two rich texts of a variable among them
    // Whatever action of whatever window answers the paste keys.
    int pasteActions = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QAction* a : window->findChildren<QAction*>())
            if (a->shortcuts().contains(QKeySequence(QKeySequence::Paste)) ||
                a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_V))) {
                a->trigger();
                ++pasteActions;
            }
    EXPECT_GE(pasteActions, 1);

    EXPECT_EQ(empty.reads, 0);
    EXPECT_EQ(report->RVEReport->toHtml(), document);
    EXPECT_EQ(report->RVEReport->toPlainText(), QStringLiteral("uno"));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(QStringLiteral(" | ")).toStdString();
}

// Closing with a modified chart setup open asks whether to save it first;
// the about box (Ctrl+A) closes the set-up dialog before it opens.
using CloseSequenceTest = ProgramTest;

TEST_F(CloseSequenceTest, TheSetUpDialogAsksBeforeTheWindowCloses)
{
    main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
    ASSERT_TRUE(TFormKSTRSetUp::isOpen());
    DMRdx().ParametrosCfgRdx.Modified = true;
    QString asked;
    {
        ModalScript script({AnswerInfoBox(false, &asked)});
        main().close();
    }
    EXPECT_TRUE(!main().setUpWindow() || !main().setUpWindow()->isVisible());
    EXPECT_EQ(asked, GetLangText(62));
}

TEST_F(CloseSequenceTest, TheAboutBoxClosesTheSetUpDialogFirst)
{
    main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
    ASSERT_TRUE(TFormKSTRSetUp::isOpen());
    bool setUpOpenWhileAbout = true;
    {
        ModalScript script({[&](QWidget* about) {
            setUpOpenWhileAbout = main().setUpWindow() && main().setUpWindow()->isVisible();
            QMetaObject::invokeMethod(about, "accept", Qt::QueuedConnection);
        }});
        main().findChild<QAction*>(QStringLiteral("ActionViewAbout"))->trigger();
    }
    EXPECT_FALSE(setUpOpenWhileAbout);
}

} // namespace

// A signal of another thread ends with its class's private tag, which a
// queued connection does not carry: the guard takes the arguments before it.
TEST(CommandGuardSignals, AnotherThreadsPrivateSignalReachesTheGuardedSlot)
{
    static_assert(!std::is_invocable_v<decltype(command_detail::guarded([] {}, CommandReport::Log)), QObject&,
                                       std::tuple<>>);
    QObject receiver;
    int calls = 0;
    std::unique_ptr<QThread> worker(QThread::create([] {}));
    connectCommand(worker.get(), &QThread::finished, &receiver, [&] { ++calls; });
    QSignalSpy finished(worker.get(), &QThread::finished);
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(calls, 1);
}
