#pragma once

#include <QString>
#include <QStringList>

// How the core tells the user something without knowing about windows.
// The program installs a notifier that shows message boxes; tests install
// one that records. With none installed, messages go to standard error and
// questions are answered "Cancel".
enum class NoticeKind {
    Information,
    Warning,
    Error,
};

class INotifier {
public:
    virtual ~INotifier() = default;
    // Shows text and waits for the user to acknowledge it.
    virtual void notify(NoticeKind kind, const QString& text) = 0;
    // Asks an OK / Cancel question; true for OK.
    virtual bool confirm(const QString& text) = 0;
};

// The notifier in use (never null).
INotifier& Notifier();
// Installs a notifier (nullptr restores the default); returns the previous one.
INotifier* SetNotifier(INotifier* notifier);

// A notifier for tests: remembers what was said and answers as told.
class RecordingNotifier : public INotifier {
public:
    void notify(NoticeKind kind, const QString& text) override;
    bool confirm(const QString& text) override;
    QStringList messages; // every text, in order
    bool answer = true;   // what Confirm returns
};

// Installs a notifier for the lifetime of the scope.
class ScopedNotifier {
public:
    explicit ScopedNotifier(INotifier* notifier) : m_previous(SetNotifier(notifier)) {}
    ~ScopedNotifier() { SetNotifier(m_previous); }
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;

private:
    INotifier* m_previous;
};
