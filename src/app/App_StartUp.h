#pragma once

// How the start-up of the main window ends and what it shows. The start-up
// runs labelled steps, each under its own guard; it never ends the process:
// it returns its outcome to the program block, which shows what went wrong,
// recovers and ends.

#include <QString>

#include <exception>
#include <functional>

// The texts of a failed start.
inline const QString kStartupFailedText = QStringLiteral("NO SE CARGO CORRECTAMENTE EL PROCESO INICIAL ");
inline const QString kStartupRecoveredText = QStringLiteral(
    "ESTE ERROR YA SE CORRIGIO. EN ESTE MOMENTO SE CERRARA EL PROGRAMA POR FAVOR VUELVA A EJECUTARLO");
inline const QString kConfigMissingText =
    QStringLiteral("ERROR APLICACION. NO EXISTEN ARCHIVOS DE CONFIGURACION");
// The label of a failure outside the labelled steps.
inline const QString kUnguardedStepLabel = QStringLiteral("1");

// The modal windows of the start-up; the program shows message boxes and
// the splash window, tests record them.
class IStartupDialogs {
public:
    virtual ~IStartupDialogs() = default;
    virtual void showError(const QString& text) = 0;   // error icon, OK
    virtual void showWarning(const QString& text) = 0; // warning icon, OK
    // The splash window, modal: at start-up it closes itself after a while
    // and has no button; otherwise it waits for its button.
    virtual void showSplash(bool atStartUp) = 0;
};

enum class StartupStatus {
    Ready,            // every step ran
    StepFailed,       // a labelled step raised: the settings file goes
    ConfigMissing,    // an installed folder is missing: the settings file goes
    UnguardedFailure, // something outside the steps raised: the settings file stays
};

struct StartupOutcome {
    StartupStatus Status = StartupStatus::Ready;
    QString Label;  // the failed step's label ("2", "8:06", "1" ...)
    QString Error;  // the error text shown ("NO SE CARGO ..." or the configuration error)
    QString Detail; // what raised, for the log
    bool ok() const { return Status == StartupStatus::Ready; }
    bool deletesSettings() const
    {
        return Status == StartupStatus::StepFailed || Status == StartupStatus::ConfigMissing;
    }
};

// The outcome of a start that failed outside the labelled steps ("1"),
// with what raised for the log.
StartupOutcome UnguardedStartupFailure(const std::exception& e);

// Test hook: when set, it runs at the start of each labelled step with the
// step's label (also the unguarded parts, labelled "1"); a test throws from
// it to make that step fail.
void SetStartupStepHookForTests(std::function<void(const QString& label)> hook);
// Runs the hook for label (nothing when none is set).
void RunStartupStepHook(const QString& label);

// The recovery of a failed start: shows outcome's error, then, when the
// outcome says so, deletes the settings file at iniPath (when it exists) and
// shows the warning that the next start will work. Nothing is saved.
void FatalStartupExit(const StartupOutcome& outcome, const QString& iniPath, IStartupDialogs& dialogs);
