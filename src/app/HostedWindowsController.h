#pragma once

// The main window's area of the windows of the other folders and the outside programs.

#include "app/MainControllers.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class HostedWindowsController : public QObject {
public:
    HostedWindowsController(TFormMain& main, const MainControllers& areas);
    ~HostedWindowsController() override;

    // The windows that live as long as the main window (the report window
    // and its text editor, the aspect set-up, the pages of the contacts,
    // symbolic-key, user-points and numerology tool windows), made once
    // after the start-up.
    void CreateHostedWindows();
    // The user points' editor in its dock, made once: the start-up loads the
    // points through it, before the other hosted windows exist.
    FixedPointPanel* CreateFixedPointEditor();
    MainWindowHosts& hosts() { return *m_hosts; }
    TFormReporte* reportWindow() const;
    TFormModTxt* reportEditor() const;
    TFormSetupAspects* aspectSetupWindow() const;
    // The chart set-up dialog and the transit graphs while open, else null.
    TFormKSTRSetUp* setUpWindow() const;
    TFormTransitGraphics* transitWindow() const;
    ContactsPanel* contactsPanel() const;
    SymbolicKeyPanel* symbolicKeyPanel() const;
    FixedPointPanel* fixedPointPanel() const;
    NumerologyPanel* numerologyPanel() const;
    // The hosted windows follow a refresh of the main views.
    void RefreshHostedWindows();
    // The hosted windows take the language loaded.
    void ApplyLanguageToHostedWindows();
    void ActionViewModReportesExecute();
    void ActionControlSetUpKSTRExecute();
    void ActionViewSetupAspectsExecute();
    void ActionViewGraphsTransitosExecute();
    void ActionViewContactosExecute();
    void ActionViewProgSimbExecute();
    void ActionViewPtoFijoExecute();
    void ActionSetProgSimbExecute();
    void SBViewNumerarClick();
    void ActionConvertRLOtoRLVExecute();
    void ActionDesinstExecute();
    void SBMHelpClick();
    // The folder the outside programs are started from (the program folder
    // unless a test sets another).
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    void connectHostedActions();
    MainWindowHosts* hostsPtr() const { return m_hosts.get(); }

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    std::unique_ptr<MainWindowHosts> m_hosts;
    QString m_programFolder;
    QPointer<TFormModTxt> m_reportEditor;
    QPointer<TFormReporte> m_report;
    QPointer<TFormSetupAspects> m_aspectSetup;
    QPointer<TFormKSTRSetUp> m_setUpWindow;
    QPointer<TFormTransitGraphics> m_transit;
    QPointer<ContactsPanel> m_contactsPanel;
    QPointer<SymbolicKeyPanel> m_symbolicKey;
    QPointer<FixedPointPanel> m_fixedPoints;
    QPointer<NumerologyPanel> m_numerology;
};
