// Nothing a user does ends the program: the commands of the main window with
// the contacts file locked by another program, damaged underneath, only
// readable or on a full disk; a paste with nothing to paste; the close work.

#include "platform/CommandGuard.h"
#include "app/EmptyPasteFilter.h"
#include "app/MainAreas.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "tests/app/AppFixture.h"
#include "tests/contacts/forms/ModalScript.h"
#include "tools/forms/KSTR_AstroSetUp.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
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
        if (command != "ActionControlMoveDateNext" && command != "ActionTimeNow")
            EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, edited);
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

// A paste with nothing to paste, in each kind of text box: with the filter
// the box is left as it was; a paste with data still goes through.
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
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        box->show();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        auto* area = qobject_cast<QAbstractScrollArea*>(box);
        QWidget* surface = area ? area->viewport() : box;
        QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(5, 5));
        EXPECT_TRUE(textOf(box).isEmpty()) << box->metaObject()->className();

        QGuiApplication::clipboard()->setText(QStringLiteral("Madrid"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(textOf(box), QStringLiteral("Madrid")) << box->metaObject()->className();
        box->hide();
    }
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
