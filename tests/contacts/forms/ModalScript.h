#pragma once

// Answers the modal windows that a command opens, one after another: each
// step runs on the next modal window that becomes active (inside that
// window's own event loop, from a zero-interval timer, so nothing waits).
// A modal window that appears when no step is left is closed and counted as
// a failure, so a test never hangs on a window it did not expect. The
// progress window is no question and takes no step.

#include "contacts/forms/RLV_Info.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    ~ModalScript() { EXPECT_EQ(m_next, m_steps.size()) << "modal windows expected but never opened"; }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    size_t done() const { return m_next; }

private:
    void poll()
    {
        QWidget* active = QApplication::activeModalWidget();
        if (!active || !active->isVisible() || active == m_last || active->inherits("TFormCountItems"))
            return;
        m_last = active;
        if (m_next >= m_steps.size()) {
            ADD_FAILURE() << "unexpected modal window " << active->metaObject()->className() << " \""
                          << active->windowTitle().toStdString() << "\"";
            QMetaObject::invokeMethod(active, "reject", Qt::QueuedConnection);
            return;
        }
        // The step runs from a timer of its own, so that this one keeps polling
        // inside the modal loops the step opens.
        const Step step = m_steps[m_next++];
        QPointer<QWidget> window(active);
        QTimer::singleShot(0, active, [step, window] {
            if (window)
                step(window);
        });
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// The info box of a step (a message or a summary), checked to be one.
inline TFormInfoRLV& InfoBox(QWidget* window)
{
    auto* box = qobject_cast<TFormInfoRLV*>(window);
    EXPECT_NE(box, nullptr) << "expected the info box, got " << window->metaObject()->className();
    return *box;
}

// Steps that answer the info box with OK or Cancel, remembering its message.
inline ModalScript::Step AnswerInfoBox(bool ok, QString* message = nullptr)
{
    return [ok, message](QWidget* window) {
        TFormInfoRLV& box = InfoBox(window);
        if (message)
            *message = box.REHeader->toPlainText();
        (ok ? box.SBOk : box.SBCancel)->click();
    };
}

// The same for a summary shown in the info box (such as a comparison),
// remembering the summary's text.
inline ModalScript::Step AnswerSummaryBox(bool ok, QString* summary)
{
    return [ok, summary](QWidget* window) {
        TFormInfoRLV& box = InfoBox(window);
        *summary = box.REInfo->toPlainText();
        (ok ? box.SBOk : box.SBCancel)->click();
    };
}
