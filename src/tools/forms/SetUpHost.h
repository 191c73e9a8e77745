#pragma once

#include <QString>

struct AspectWindowChoices;

// What the chart set-up dialog (TFormKSTRSetUp) asks of the main window.
// TFormMain implements it and passes itself when it creates the dialog;
// tests pass a fake. The dialog reads and writes the chart data unit's
// options, chart setup, wheel settings and charts itself (DMRdx()) and the
// contacts side's settings and colours (DM()).
//
// While the dialog exists the main window routes its own choices of
// chart-setup and astro-template files through the dialog
// (TFormKSTRSetUp::selectRdxFile, selectTemplateFile) and tells it of a
// language change (ApplyLanguage).
class ISetUpHost {
public:
    virtual ~ISetUpHost() = default;

    // The main views refreshed, the wheel redrawn (RefreshMainViews).
    virtual void refreshMainViews() = 0;
    // The current event shown again with its charts recomputed
    // (ShowCurrentEvent).
    virtual void showCurrentEvent() = 0;
    // The four chart-table combos filled with T1..Tn of the open file, the
    // open file selected in the main window's file list and the wheels'
    // tables applied to the combos (RefreshMainTableCombos).
    virtual void refreshMainTableCombos() = 0;
    // The main window's chart-setup file list refilled with the files of the
    // current group and the open one selected (its handlers quiet meanwhile).
    virtual void refillChartSetupFiles() = 0;
    // The lists of astro-template files (the main window's and the
    // report-text editor's) refilled and the current file selected.
    virtual void refillAstroTemplateFiles() = 0;
    // The main window's list of the open file's astro templates refilled.
    virtual void refillAstroTemplates() = 0;
    // The template with that Id chosen in the main window's list and
    // applied to the wheels (LBAstroTempFMClick); nothing when it is not
    // listed.
    virtual void applyAstroTemplate(int id) = 0;
    // The main window's own choices of chart-setup file and astro templates
    // enabled or disabled (disabled while the parameter editor is unlocked).
    virtual void enableFileChoices(bool enabled) = 0;
    // The application colour (ColorsApp[0]) applied to the main window and
    // the filter window (ApplyAppColorAll).
    virtual void applyAppColour() = 0;
    // The date-step shortcuts of the option "TipHotKeyPlus" applied
    // (ApplyMoveDateShortcuts).
    virtual void applyMoveDateShortcuts() = 0;
    // Hints shown or hidden on the main window and the other open windows.
    virtual void applyHints(bool shown) = 0;
    // The option "IsAspEclipAsc" was changed here: the main window's
    // dispositors button and window follow it, the aspects are computed
    // again (the cross aspects exist only with it) and the views refreshed.
    virtual void crossAspectsOptionChanged() = 0;
    // The text of entry index of the main window's point check list
    // (RxLBViewItemsFM), the names of the 33 points.
    virtual QString pointItemText(int index) const = 0;
    // What the main window's four aspect windows show (their mode, orb and
    // fixed-orb choices), which a template made or updated here takes.
    virtual AspectWindowChoices aspectWindowChoices() const = 0;
};
