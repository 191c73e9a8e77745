#pragma once

// The progress window of long loops (place import, bulk deletes, table
// copies, compaction, report runs, chart set-up copies, transit graphs).
// While it runs it is application-modal: the rest of the program takes no
// input until it finishes. Loops report through IProgress and hold a
// ProgressScope, so the window closes and the program is usable again
// however the loop ends, an exception included.
//
//     TFormCountItems progress(mainWindow);
//     ProgressScope scope(progress, count, caption);
//     for (...) { ...; scope->Step(); }

#include "platform/Progress.h"

#include "ui_RLV_CountItem.h"

#include <QDialog>

class TFormCountItems : public QDialog, public Ui::FormCountItems, public IProgress {
    Q_OBJECT

public:
    // parent: the program's main window.
    explicit TFormCountItems(QWidget* parent = nullptr);

    // Shows the window (caption as its title) over a bar of maximum steps,
    // application-modal, without waiting.
    void start(int maximum, const QString& caption) override;
    // Advances the bar by one; a text not empty is shown under it. Lets
    // pending events run (painting, timers; input to other windows stays
    // blocked).
    void step(const QString& text = QString()) override;
    // Closes the window; the rest of the program takes input again.
    void finish() override;

    bool Running() const { return m_running; }

public slots:
    // Escape does not close the window while the loop runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_running = false;
};
