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

    // The windows that live as long as the main window: the pages of the
    // contacts, symbolic-key, user-points and numerology tool windows are
    // made once after the start-up; the report window, its text editor and
    // the aspect set-up are made when first asked for (loading an
    // astro-template that names its aspect file, and switching the template
    // set, ask for the aspect set-up: its file is loaded through it).
    void CreateHostedWindows();
    // The user points' editor in its dock, made once: the start-up loads the
    // points through it, before the other hosted windows exist.
    FixedPointPanel* CreateFixedPointEditor();
    MainWindowHosts& hosts() { return *m_hosts; }
    // Made on the first call.
    TFormReporte* reportWindow();
    TFormModTxt* reportEditor();
    TFormSetupAspects* aspectSetupWindow();
    // The same windows once made, else null: what only keeps an open window
    // up to date asks these (a window made later reads the state then).
    TFormReporte* reportWindowIfMade() const;
    TFormModTxt* reportEditorIfMade() const;
    TFormSetupAspects* aspectSetupIfMade() const;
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
    // True while the aspect set-up window is being made.
    bool makingAspectSetup() const { return m_makingAspectSetup; }

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    std::unique_ptr<MainWindowHosts> m_hosts;
    QString m_programFolder;
    bool m_makingAspectSetup = false;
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
