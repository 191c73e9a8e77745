#pragma once

#include <QString>
#include <QStringList>

// How the program tells the user something through whatever shows messages.
// The program installs a notifier that shows message boxes; tests install
// one that records. With none installed, messages go to standard error and
// questions are answered "Cancel".
//
// Windows call it freely. Core code reports a failure by throwing
// KestruneError (or returning a value that says what failed) and calls the
// notifier only in these routines, which tell the user something in the
// middle of a pass and then go on:
//   UpdateInfoAstro          (model/KSTR_Recompute)  "Error: Bandera UpdateInfoAstro C"
//                            and "... D" when the user points or the aspects
//                            fail; the recomputation goes on
//   ReportEphemerisFailure   (model/KSTR_AstroCalc)  the ephemeris library's
//                            error text, once per EphemerisReportScope; the
//                            other charts are still computed
//   LoadTemplateFile,        (model/KSTR_TemplateAsv) "Error al cargar
//   LoadAstroTemplates       template" for a row that cannot be read; the
//                            rows read before it are kept and loading goes on
// A routine joins this list only when the program has it speak
// and carry on; everything else throws and lets its window show the error.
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
