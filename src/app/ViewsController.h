#pragma once

// The main window's area of the refresh of the views, view modes and the layout of the panels.

#include "app/MainControllers.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QDockWidget;
class QEvent;

class ViewsController : public QObject {
public:
    ViewsController(TFormMain& main, const MainControllers& areas);
    ~ViewsController() override;

    void ApplyAppColor();
    void ApplyViewMode();
    void ApplyMoveDateShortcuts();
    void LayoutDataToolWindows();
    // Keeps the window and its floating tool windows inside the available
    // screen area. On a first start (no saved layout) the main panels are
    // arranged for the screen first: the record list shares the set-up
    // panel's side as a tab when the side of the date panel has no room for
    // it, and so does the place panel with the date panel. The record list
    // keeps five rows in sight; docked tool windows that would make the
    // window larger than the screen float (FloatWhatDoesNotFit).
    void FitWindowToScreen(bool arrangePanels);
    // A tool window just shown or docked that would make the window taller
    // or wider than the screen floats instead, inside the screen (other
    // docked tool windows only when floating it is not enough). With dock
    // nullptr, after whatever else makes the docks need more room (a
    // panel's contents growing): the window never grows past the screen.
    void KeepToolWindowOnScreen(QDockWidget* dock);
    void RefreshMainViews(bool drawWheel);
    void PaintBoxRuedaPaint();
    void SBMViewRuedaClick(int mode);
    void ActionControlTipInfoAstroExecute();
    void SBColorInfo0Click(int mode);
    void ActionControlTipColorExecute();
    void ActionViewTBExecute(const QString& panel); // Ctrl+1 .. Ctrl+4
    void ActionViewAllShowHideExecute();
    void ActionTWModeViewJoinExecute();
    void ActionTWModeViewExecute();
    void ActionViewFloatExecute();
    void ActionFullScreenExecute();
    void ApplyFullScreen();
    void ActionViewTWMainExecute();
    void ActionChangeViewSizeExecute();
    void CBSizeWindowChange(int index);
    void SetWindowSizePreset(int index);
    // Docks window at dock area at the place position (the panels stack in
    // their order); position grows by the window's height + 5.
    void DockToolWindowAt(QDockWidget* window, Qt::DockWidgetArea dock, int& position);
    void RGRadixTipCalculateClick();
    void RGTipCalculateClick();
    void SBTipCalculateClick();
    ZodiacPanel* zodiacPanel() const { return m_zodiac; }
    // The charts (R1 ..) the zodiac panel offers; a choice beyond shown goes back to the first.
    void ShowChartChoices(const QStringList& charts, int shown);
    void connectZodiacControls();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Floats docked tool windows, first first, until the window's docks fit
    // the screen's room; the date panel then scrolls instead of keeping all
    // its height; the main panels float only as the last way. True when
    // anything floated.
    bool FloatWhatDoesNotFit(QDockWidget* first);

    TFormMain& m_main;
    const MainControllers& m_areas;
    ZodiacPanel* m_zodiac = nullptr;
    bool m_sizeCheckPending = false;
};
