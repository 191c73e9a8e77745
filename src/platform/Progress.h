#pragma once

#include <QString>

// Progress of a long loop. The shared progress window implements it (shown
// application-modal, the rest of the program disabled while it runs); tests
// and headless callers use NullProgress. Callers hold a ProgressScope, so
// that Finish() runs however the loop ends.
class IProgress {
public:
    virtual ~IProgress() = default;
    // Shows the progress for a loop of maximum steps.
    virtual void start(int maximum, const QString& caption) = 0;
    // One step done; text, when not empty, is shown beside the bar. Lets
    // pending events run.
    virtual void step(const QString& text = QString()) = 0;
    // True when the user asked to stop (the loop tests it between steps).
    virtual bool cancelled() const { return false; }
    // Closes the progress and enables the program again.
    virtual void finish() = 0;
};

class NullProgress : public IProgress {
public:
    void start(int maximum, const QString&) override
    {
        m_maximum = maximum;
        m_steps = 0;
    }
    void step(const QString&) override { ++m_steps; }
    void finish() override { m_finished = true; }
    int steps() const { return m_steps; }
    int maximum() const { return m_maximum; }
    bool finished() const { return m_finished; }

private:
    int m_maximum = 0;
    int m_steps = 0;
    bool m_finished = false;
};

// Starts a progress and finishes it when the scope ends, also by an exception.
class ProgressScope {
public:
    ProgressScope(IProgress& progress, int maximum, const QString& caption) : m_progress(progress)
    {
        m_progress.start(maximum, caption);
    }
    ~ProgressScope() { m_progress.finish(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    IProgress* operator->() { return &m_progress; }

private:
    IProgress& m_progress;
};
