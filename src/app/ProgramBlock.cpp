#include "app/ProgramBlock.h"

#include "app/App_Main.h"
#include "app/KSTR_Splash.h"
#include "contacts/RLV_Data.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/EmptyPasteFilter.h"
#include "platform/Notifier.h"
#include "reports/Report_Routines.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

void StartupDialogs::showError(const QString& text)
{
    QMessageBox::critical(nullptr, QStringLiteral("Kestrune"), text);
}

void StartupDialogs::showWarning(const QString& text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Kestrune"), text);
}

void StartupDialogs::showSplash(bool atStartUp) { ShowSplash(atStartUp); }

ProgramBlock::ProgramBlock(IStartupDialogs& dialogs, INotifier* notifier)
    : m_dialogs(dialogs), m_notifier(notifier)
{}

ProgramBlock::~ProgramBlock()
{
    m_main.reset();
    if (m_notifierInstalled)
        SetNotifier(m_previousNotifier);
    m_contacts.reset();
    m_chart.reset();
    CloseEphemeris();
}

StartupOutcome ProgramBlock::start()
{
    StartupOutcome outcome;
    // What an installer would have put into the user's data folder.
    m_provisioning = ProvisionDataFolder(FactoryTreeFolder(), GetDataFolder());
    for (const QString& failed : m_provisioning.Failed)
        std::fprintf(stderr, "Kestrunex: not provisioned: %s\n", qPrintable(failed));

    // The unit initialisations: the chart side, the contacts side (its
    // language catalogues), the condition parser, the dignity matrix, author
    // mode off and position texts in their first form.
    try {
        m_chart = std::make_unique<TDMRdx>();
        m_contacts = std::make_unique<TDM>();
    } catch (const LangLoadError& e) {
        std::fprintf(stderr, "Kestrunex: %s\n", qPrintable(e.detail()));
        m_dialogs.showError(e.text());
        outcome.Status = StartupStatus::UnguardedFailure;
        outcome.Error = e.text();
        return outcome;
    }
    ConditionParser();
    ClearDignityMatrix(m_chart->Dignity.MatDig);
    m_chart->AppOpcionesCurrent.AuthorMode = false;
    m_chart->AppOpcionesCurrent.PositionFormat = 1;

    // The core's messages and questions show in the message box.
    if (!m_notifier) {
        m_messageBoxes = std::make_unique<MessageBoxNotifier>();
        m_notifier = m_messageBoxes.get();
    }
    m_previousNotifier = SetNotifier(m_notifier);
    m_notifierInstalled = true;
    // A paste with nothing on the clipboard does nothing in any window.
    EmptyPasteFilter::install();

    m_main = std::make_unique<TFormMain>(m_dialogs);
    outcome = m_main->FormCreate();
    if (outcome.ok()) {
        // The windows made with the main window, under the same guard as
        // its creation: what fails here fails the start as "1".
        try {
            m_main->CreateDependentWindows();
            // The windows made after the language was applied take its texts too.
            m_main->ApplyLanguageToMainForm();
            m_main->ApplyLanguageToHostedWindows();
        } catch (const std::exception& e) {
            outcome = UnguardedStartupFailure(e);
        }
    }
    if (!outcome.ok()) {
        if (!outcome.Detail.isEmpty())
            std::fprintf(stderr, "Kestrunex: start-up %s: %s\n", qPrintable(outcome.Label),
                         qPrintable(outcome.Detail));
        FatalStartupExit(outcome, m_chart->AppOpcionesCurrent.IniPath, m_dialogs);
    }
    return outcome;
}

int ProgramBlock::exec()
{
    m_main->show();
    return QApplication::exec();
}

int RunKestrunex()
{
    StartupDialogs dialogs;
    ProgramBlock block(dialogs);
    if (!block.start().ok())
        return 1;
    return block.exec();
}
