#pragma once

#include <QApplication>

// The program's application object. Its event delivery is the last guard:
// an exception that a command's own guard did not catch (an event handler
// of a window, a slot connected without the guard) is caught here, logged,
// and shown once the event that raised it is over; the program goes on.
class KestruneApplication : public QApplication {
    Q_OBJECT

public:
    KestruneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Failures caught here since the start (tests read it).
    int escapedFailures() const { return m_escaped; }

private:
    void escaped(const QString& text);
    int m_escaped = 0;
};
