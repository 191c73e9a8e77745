#pragma once

// The program block of Kestrunex: the unit initialisations in their order,
// the main window and its start-up, the event loop, and the finalisations on
// every way out. main() only creates the application object and runs it.

#include "app/App_StartUp.h"
#include "app/Provisioning.h"

#include <memory>

class INotifier;
class TDM;
class TDMRdx;
class TFormMain;

// The program's modal start-up windows: message boxes and the splash window.
class StartupDialogs : public IStartupDialogs {
public:
    void showError(const QString& text) override;
    void showWarning(const QString& text) override;
    void showSplash(bool atStartUp) override;
};

class ProgramBlock {
public:
    // dialogs: the start-up's modal windows (the program's, or a test's);
    // notifier: where the program's messages and questions go (nullptr: the
    // message box).
    explicit ProgramBlock(IStartupDialogs& dialogs, INotifier* notifier = nullptr);
    // The finalisations: the main window, the contacts and chart data units
    // (glyph fonts removed), the ephemeris files closed.
    ~ProgramBlock();
    ProgramBlock(const ProgramBlock&) = delete;
    ProgramBlock& operator=(const ProgramBlock&) = delete;

    // Provisions the data folder, creates the data units and the main
    // window and runs its start-up. A failure has been shown (and the
    // settings file removed where the outcome says so) when this returns.
    StartupOutcome start();
    // Shows the main window and runs the event loop; the exit code.
    int exec();

    TFormMain* mainWindow() const { return m_main.get(); }
    const Provisioning& provisioning() const { return m_provisioning; }

private:
    IStartupDialogs& m_dialogs;
    Provisioning m_provisioning;
    std::unique_ptr<TDMRdx> m_chart;
    std::unique_ptr<TDM> m_contacts;
    std::unique_ptr<INotifier> m_messageBoxes;
    INotifier* m_notifier = nullptr;
    INotifier* m_previousNotifier = nullptr;
    bool m_notifierInstalled = false;
    std::unique_ptr<TFormMain> m_main;
};

// The whole program: 0 after a normal close, 1 after a failed start.
int RunKestrunex();
