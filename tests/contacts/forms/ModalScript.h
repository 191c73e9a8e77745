#pragma once

// Answers the modal windows that a command opens, one after another: each
// step runs on the next modal window that opens (inside that window's own
// event loop, from a zero-interval timer, so nothing waits). A window that
// becomes active again after the one it opened closed takes no new step:
// the step that opened the inner window goes on with it once that closes.
// A modal window that appears when no step is left is closed and counted as
// a failure, so a test never hangs on a window it did not expect. The
// progress window is no question and takes no step.

#include "contacts/forms/RLV_Info.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

class ModalScript {
public:
    // Scripts alive now (the guard below stands aside while one is).
    static inline int s_alive = 0;

    using Step = std::function<void(QWidget*)>;

    // required: how many of the steps must run (the others may, when their
    // windows open); all of them by default.
    explicit ModalScript(std::vector<Step> steps, size_t required = size_t(-1))
        : m_steps(std::move(steps)), m_required(std::min(required, m_steps.size()))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
        ++s_alive;
    }
    ~ModalScript()
    {
        --s_alive;
        EXPECT_GE(m_next, m_required) << "modal windows expected but never opened";
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    size_t done() const { return m_next; }

private:
    void poll()
    {
        QWidget* active = QApplication::activeModalWidget();
        if (!active || !active->isVisible() || active->inherits("TFormCountItems"))
            return;
        m_seen.removeAll(QPointer<QWidget>());
        if (m_seen.contains(QPointer<QWidget>(active)))
            return;
        m_seen.append(QPointer<QWidget>(active));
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
    size_t m_required;
    size_t m_next = 0;
    QList<QPointer<QWidget>> m_seen; // the windows that took a step, while they exist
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
// remembering the summary's text when asked to.
inline ModalScript::Step AnswerSummaryBox(bool ok, QString* summary)
{
    return [ok, summary](QWidget* window) {
        TFormInfoRLV& box = InfoBox(window);
        if (summary)
            *summary = box.REInfo->toPlainText();
        (ok ? box.SBOk : box.SBCancel)->click();
    };
}

// For a whole test: a modal window that opens while no script is there to
// answer it (a test gone wrong) is closed and counted as a failure, so the
// test ends instead of waiting for a person.
class ModalGuard {
public:
    ModalGuard()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* active = QApplication::activeModalWidget();
            if (ModalScript::s_alive > 0 || !active || !active->isVisible() ||
                active->inherits("TFormCountItems"))
                return;
            ADD_FAILURE() << "modal window " << active->metaObject()->className() << " opened with no script";
            QMetaObject::invokeMethod(active, "reject", Qt::QueuedConnection);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};
