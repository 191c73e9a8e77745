#pragma once

#include <QString>

// What the tool windows of this folder (symbolic key, user points' editor,
// transit graphs, numerology) ask of the main window. TFormMain implements
// it and passes itself when it creates them; tests pass a fake. The windows
// read and write the program-wide state in the two data units themselves
// (DMRdx(), DM()) and reach the main window only through here.
//
// The main window in turn calls the windows' public handlers where its own
// controls drive them: a change of the date-step amount runs
// SymbolicKeyPanel::RSProgClaveChange, the next-point command
// FixedPointPanel::ActionSetProgSimbExecute, the main views refresh
// NumerologyPanel::SBReloadDataNumerarClick and the transit window's
// FillPositionsGrid and DrawContactSeries.
class IToolsHost {
public:
    virtual ~IToolsHost() = default;

    // The current event slot shown again with its charts recomputed
    // (ShowCurrentEvent).
    virtual void showCurrentEvent() = 0;
    // The progressions table's column headers filled again
    // (FillProgColumnHeaders).
    virtual void fillProgColumnHeaders() = 0;
    // The main views refreshed and redrawn (RefreshMainViews).
    virtual void refreshMainViews() = 0;
    // The charts recomputed with the main window's orb choice, and the
    // progression table of person slot A and event slot 1 into the
    // progressions summary (LabelInfoProg).
    virtual void recomputeChartsAndProgressions() = 0;
    // After the user points went into the charts: the aspects of all wheels
    // with the main window's orb choice, and the main views refreshed.
    virtual void userPointsChanged() = 0;
    // The amount of the date step (RxDeltaStepTime).
    virtual double stepAmount() const = 0;
    virtual void setStepAmount(double amount) = 0;
    // Entry `index` of the point check list (RxLBViewItemsFM) shows text;
    // its check and enabled states stay.
    virtual void setPointItemText(int index, const QString& text) = 0;
    // The aspect table repainted.
    virtual void repaintAspectTable() = 0;
};
