#pragma once

// What the report window needs of the main window. TFormMain implements it
// and passes itself when it creates the report window; tests give a fake.
//
// Everything here is a plain operation on the main window's controls, as a
// user would do it: the report window walks the record list for batch
// runs, sets the item, cusp and aspect presets and the aspect filters for
// the special reports (one section per house or point), asks for the
// statistics graphs, and switches most of the main window's actions off
// while it is active.

#include "reports/ReportPictures.h"

#include <vector>

class IReportHost : public IReportChartHost {
public:
    // -- Record list (SGListReg) -----------------------------------------
    // Rows of the record list.
    virtual int recordCount() const = 0;
    // Makes row the current row and loads it as a double click does (the
    // record goes into the current slot and the charts are computed). False
    // when it could not be loaded.
    virtual bool loadRecord(int row) = 0;

    // -- Main window ------------------------------------------------------
    // Enables or disables ActionControlMoveDateNext, ActionControlMoveDatePrev,
    // ActionViewTB01-04, ActionItemAdd, ActionItemEdit, ActionItemDel,
    // ActionEventUndo and every action whose Tag is 0.
    virtual void enableMainActions(bool enable) = 0;
    // The report window was closed: its button (SBViewReport) goes up.
    virtual void reportWindowClosed() = 0;
    // Shows the about box modally.
    virtual void showAbout() = 0;

    // -- Special reports --------------------------------------------------
    // The aspect view filter (RGTipFilterAspView) and aspect filter mode
    // (RGTipFilterAsp: 0 all, 1 one element at a time).
    virtual int aspectFilterView() const = 0;
    virtual void setAspectFilter(int mode) = 0;
    // Every point shown (SBItemAll) or none (SBItemNone); no cusp (SBCuspNone).
    virtual void setAllItems(bool shown) = 0;
    virtual void clearCusps() = 0;
    // Checks and selects entry h (0-11) of the cusp list, or i (0-32) of the
    // point list, and applies the checks (ApplyCuspChecks, ApplyItemChecks).
    virtual void checkCusp(int h) = 0;
    virtual void checkItem(int i) = 0;
    // The manual aspect filter (CBFilterAsp1Manual).
    virtual void setManualAspectFilter(bool on) = 0;
    // The checked entries of the point list, in order.
    virtual std::vector<int> checkedItems() const = 0;
    // Keeps the graph window's place, size and title option, and gives them
    // back (showing the window again when its button is down).
    virtual void saveGraphWindow() = 0;
    virtual void restoreGraphWindow() = 0;
};
