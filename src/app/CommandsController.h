#pragma once

// The main window's area of the window's own commands and option toggles.

#include "app/App_Main.h"
#include "app/MainControllers.h"

#include <QObject>
#include <QString>

class CommandsController : public QObject {
public:
    CommandsController(TFormMain& main, const MainControllers& areas);
    ~CommandsController() override;

    void ActionViewHeaderExecute();
    void ActionViewTableExecute();
    void ActionViewPosItem30Execute();
    void ActionViewHorizonExecute();
    void ActionViewManExecute();
    // Highlighting off forgets the objects selected for it.
    void ActionResaltAspectExecute();
    // The position-text format (0-3) and its four buttons.
    void ActionViewPosTxtExecute();
    void SBMViewPosTxt00Click(int format);
    void ActionAuthorModeExecute();
    void ActionViewAuxBarExecute();
    void ActionViewTWManualExecute();
    void ActionRotateHorizonExecute();
    void ActionViewAboutExecute();
    void ActionViewSplashFormExecute();
    // The listed persons' birth data into a text file (only while the list shows persons).
    void ActionExportPersonsTextExecute();
    void ActionViewGraphMoveTipoModeloExecute();
    void ActionViewGraphMoveTipoGraphExecute();
    // The places of the contacts file into a place-list file.
    void SBExportLGClick();
    // The user closed a chart tool window: its button is released.
    void ChartToolWindowClose(const QString& dock);
    void connectCommandControls();
    void toggleOption(bool TAppOpciones::*option, const char* buttonName);
    void updatePrintAction(bool graphsHidden);
    // The undo action (Ctrl+Z) is on exactly while the undo button is
    // (undoable) and the report window leaves the main commands on (not
    // locked): the key never reverts what the button cannot.
    void updateUndoAction(bool undoable);
    void lockUndoAction(bool locked);

private:
    void applyUndoAction();

    TFormMain& m_main;
    const MainControllers& m_areas;
    bool m_undoable = false;   // the undo button is enabled
    bool m_undoLocked = false; // the report window has the main commands off
};
