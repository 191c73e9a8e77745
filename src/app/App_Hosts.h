#pragma once

// The main window as the other folders' windows see it: one object that
// answers the report window, the chart and aspect set-up dialogs, the tool
// windows of the tools folder and the contacts search. Each answer is a
// plain operation on the main window's controls or one of its handlers, as
// a user would do it. TFormMain owns it and passes it when it creates the
// windows.

#include "drawing/DrawContext.h"
#include "reports/forms/ReportHost.h"
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/KSTR_AstroAspectos.h"
#include "tools/forms/SetUpHost.h"
#include "tools/forms/ToolsHost.h"

#include <memory>
#include <optional>

class TFormMain;

class MainWindowHosts : public IReportHost,
                        public IToolsHost,
                        public ISetUpHost,
                        public IAspectSetupHost,
                        public IContactsHost {
public:
    explicit MainWindowHosts(TFormMain& main);
    ~MainWindowHosts() override;

    // -- Shared by several windows ------------------------------------------
    void refreshMainViews() override;
    void showCurrentEvent() override;
    void recomputeCharts() override;

    // -- IReportChartHost ----------------------------------------------------
    void applyAspectPreset(int preset) override;
    int orbMode() const override;
    int fixedOrb() const override;
    bool fixedHorizon() const override;
    bool viewAllBitmaps() const override;
    void beginGraphs() override;
    QImage statisticsGraph(const QString& chart, int graphType, int labelStyle) override;
    void endGraphs(bool restoreVisibility) override;

    // -- IReportHost -----------------------------------------------------------
    int recordCount() const override;
    bool loadRecord(int row) override;
    void enableMainActions(bool enable) override;
    void reportWindowClosed() override;
    void showAbout() override;
    int aspectFilterView() const override;
    void setAspectFilter(int mode) override;
    void setAllItems(bool shown) override;
    void clearCusps() override;
    void checkCusp(int h) override;
    void checkItem(int i) override;
    void setManualAspectFilter(bool on) override;
    std::vector<int> checkedItems() const override;
    void saveGraphWindow() override;
    void restoreGraphWindow() override;

    // -- IToolsHost ------------------------------------------------------------
    void fillProgColumnHeaders() override;
    void recomputeChartsAndProgressions() override;
    void userPointsChanged() override;
    double stepAmount() const override;
    void setStepAmount(double amount) override;
    void setPointItemText(int index, const QString& text) override;
    void repaintAspectTable() override;

    // -- ISetUpHost ------------------------------------------------------------
    void refreshMainTableCombos() override;
    void refillChartSetupFiles() override;
    void refillAstroTemplateFiles() override;
    void refillAstroTemplates() override;
    void applyAstroTemplate(int id) override;
    void enableFileChoices(bool enabled) override;
    void applyAppColour() override;
    void applyMoveDateShortcuts() override;
    void applyHints(bool shown) override;
    void crossAspectsOptionChanged() override;
    QString pointItemText(int index) const override;
    AspectWindowChoices aspectWindowChoices() const override;

    // -- IAspectSetupHost ------------------------------------------------------
    QWidget* aspectCheckBoxPanel() override;
    void recomputeAspects() override;
    void RefreshMainViews() override;
    void setAspectFileComboEnabled(bool enabled) override;
    void setAspectFileNames(const QStringList& names) override;
    void selectAspectFile(const QString& name) override;
    QString aspectFileLabel() const override;
    void setAspectFileLabel(const QString& text) override;
    void showFixedOrbTexts(const QStringList& texts) override;
    void aspectPreset(bool all) override;
    void refreshContactAspects(const std::vector<TInfoAspecto>& definitions) override;

    // -- IContactsHost ---------------------------------------------------------
    void showMomentInEventSlot2(double dateTime) override;

private:
    TFormMain& m_main;
    // Swallows every window's tool tips while hints are off.
    std::unique_ptr<QObject> m_hintBlocker;
    // The graph window's state kept by saveGraphWindow.
    struct GraphWindowState {
        bool Saved = false;
        bool Visible = false;
        bool Floating = false;
        QByteArray Geometry;
    } m_graphWindow;
    // What the graphs of one report run are drawn with (beginGraphs to endGraphs).
    std::optional<DrawContext> m_graphContext;
};
