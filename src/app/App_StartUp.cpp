/*
 * Turns an exception from outside the labelled steps into an outcome, and carries a failed outcome
 * through to the user. The error is shown first; outcomes that give up the settings then lose the
 * file and bring a second message. A hook shared through one static function object lets a test
 * interrupt a step.
 */
#include "app/App_StartUp.h"

#include "platform/KestruneError.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::function<void(const QString&)>& stepHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

StartupOutcome UnguardedStartupFailure(const std::exception& e)
{
    StartupOutcome outcome;
    outcome.Status = StartupStatus::UnguardedFailure;
    outcome.Label = kUnguardedStepLabel;
    outcome.Error = kStartupFailedText + kUnguardedStepLabel;
    // KestruneError carries its own QString text; other exceptions give what(), read as UTF-8.
    const auto* own = dynamic_cast<const KestruneError*>(&e);
    outcome.Detail = own ? own->text() : QString::fromUtf8(e.what());
    return outcome;
}

void SetStartupStepHookForTests(std::function<void(const QString& label)> hook)
{
    stepHook() = std::move(hook);
}

void RunStartupStepHook(const QString& label)
{
    if (stepHook())
        stepHook()(label);
}

void FatalStartupExit(const StartupOutcome& outcome, const QString& iniPath, IStartupDialogs& dialogs)
{
    if (outcome.ok())
        return;
    dialogs.showError(outcome.Error);
    if (!outcome.deletesSettings())
        return;
    if (QFileInfo(iniPath).isFile())
        QFile::remove(iniPath);
    dialogs.showWarning(kStartupRecoveredText);
}
