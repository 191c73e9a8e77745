// The progress window blocks the rest of the program while a loop runs and
// always gives it back, also when the loop ends by an exception.

#include "contacts/forms/RLV_CountItem.h"

#include "platform/KestruneError.h"

#include "tests/contacts/QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <gtest/gtest.h>

namespace {

// Records whether Qt has blocked input to a window.
class BlockWatcher : public QObject {
public:
    bool blocked = false;
    int changes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends these two events to a window when a modal window starts and stops blocking it,
        // so the last one received tells the present state.
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
            blocked = event->type() == QEvent::WindowBlocked;
            // Counts both directions: one block followed by its release makes 2, the least the
            // test below accepts.
            ++changes;
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST(TFormCountItems, BlocksTheProgramWhileTheLoopRunsAndGivesItBackAfterAnException)
{
    QMainWindow main;
    BlockWatcher watcher;
    main.installEventFilter(&watcher);
    main.show();
    QApplication::processEvents();
    ASSERT_FALSE(watcher.blocked);

    TFormCountItems progress(&main);
    int steps = 0;
    const auto loop = [&] {
        // The scope is a local of the lambda, so the exception destroys it on the way out; that is
        // what has to close the window and release the program.
        ProgressScope scope(progress, 10, QStringLiteral("Borrando registros"));
        for (int i = 0; i < 10; ++i) {
            // Only the third step brings a text. The fourth passes an empty one, and the label is
            // still expected to read "3 / 10" afterwards.
            scope->step(i == 2 ? QStringLiteral("3 / 10") : QString());
            ++steps;
            EXPECT_TRUE(progress.isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), &progress);
            EXPECT_TRUE(watcher.blocked);
            // Thrown after the step and the count for i = 3, so four steps are done (i = 0 to 3)
            // and the bar stands at 4.
            if (i == 3)
                throw KestruneError(QStringLiteral("disco lleno"));
        }
    };
    EXPECT_THROW(loop(), KestruneError);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(progress.ProgressBar->value(), 4);
    EXPECT_EQ(progress.LabelCount->text(), QStringLiteral("3 / 10"));
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Borrando registros"));

    // Lets pending events reach the watcher before its final state is read.
    QApplication::processEvents();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(progress.Running());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(watcher.blocked);
    EXPECT_GE(watcher.changes, 2);
}

TEST(TFormCountItems, CannotBeClosedWhileTheLoopRuns)
{
    TFormCountItems progress;
    EXPECT_EQ(progress.ProgressBar->minimum(), -5);
    EXPECT_TRUE(progress.LabelCount->isHidden());
    {
        ProgressScope scope(progress, 3, QStringLiteral("Copiando"));
        EXPECT_EQ(progress.ProgressBar->maximum(), 3);
        // Neither a close request nor Escape may hide the window while the scope is alive.
        progress.close();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&progress, &escape);
        EXPECT_TRUE(progress.isVisible());
        // The bar stops at its maximum however often the loop steps.
        for (int i = 0; i < 5; ++i)
            scope->step();
        EXPECT_EQ(progress.ProgressBar->value(), 3);
    }
    // The inner block has ended, so the scope's destructor has already hidden the window, here
    // without an exception.
    EXPECT_FALSE(progress.isVisible());
}

} // namespace
