#pragma once

// The report window's runs: composing the document for the main window's
// first chart, the batch runs over every record of the record list
// (printing each report), and the special reports (one section per house or
// per point from a standard template). Its toolbar holds the passes to
// run, the special reports, the cancel button and the batch box; the
// status bar's duration label is its own.

#include "reports/ReportPictures.h"
#include "reports/forms/ReportParts.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

class IProgress;
class QCheckBox;
class QLabel;
class QToolBar;
class QToolButton;
class ReportDocument;
class TFormReporte;

class ReportRuns : public QObject {
    Q_OBJECT

public:
    ReportRuns(TFormReporte& window, const ReportParts& parts);
    ~ReportRuns() override;

    // The run bar (ToolBarRun).
    QToolBar* toolBar() const { return m_toolBar; }
    // The wheel drawing of the report pictures.
    void setWheelPainter(WheelPainter draw) { m_draw = std::move(draw); }
    // Progress of runs (tests give their own; by default the shared
    // progress window).
    void setProgressForTests(IProgress* progress) { m_testProgress = progress; }

    // -- Controls ------------------------------------------------------------
    QToolButton* SBChangeGraphics = nullptr;
    QToolButton* SBChangeConstantes = nullptr;
    QToolButton* SBChangeVariables = nullptr;
    QToolButton* SBChangeQuery = nullptr;
    QToolButton* SBChangeFijos = nullptr;
    QToolButton* SBChangeNulo = nullptr;
    QToolButton* SBViewCalculos = nullptr;
    QToolButton* SBReportSpecial12C = nullptr;
    QToolButton* SBReportSpecial12CR = nullptr;
    QToolButton* SBReportSpecialItems = nullptr;
    QToolButton* SBReportSpecialItemsR = nullptr;
    QToolButton* SBCancelRunReporte = nullptr;
    QCheckBox* CBBatchProccess = nullptr;
    QLabel* LabelDurationReport = nullptr;

    // -- Commands ------------------------------------------------------------
    // Composes the document for the first chart. False when it failed or was
    // cancelled.
    bool ComposeReport(bool restoreGraphWindow);
    void ActionRunRVFExecute();
    void ActionPrintAllExecute();
    // Whether the run can find the stored texts the document asks for; says
    // why not.
    bool textsAvailable();
    void SBReportSpecial12CClick(int tag);
    void SBCancelRunReporteClick() { m_cancelRun = true; }
    // The messages of a batch run's failures ("" when none failed).
    const QStringList& batchFailures() const { return m_batchFailures; }

    // -- For the window and the other parts ----------------------------------
    // A composition or a special report is going on: the window stays open.
    bool busy() const { return m_busy; }
    // The batch box is shown in author mode only.
    void setAuthorMode(bool on);
    void clearDuration();
    // The person's name and full name of the last composition.
    const QString& personName() const { return m_name; }
    const QString& personFullName() const { return m_fullName; }

private:
    // A run is going on, a batch between its records included: no second
    // one starts inside it (a run lets pending events run between its
    // records and sections).
    bool runGoing() const { return m_busy || m_inBatch; }
    void buildToolBar();
    void connectControls();
    // Whether the stored texts a template's text asks for can be found;
    // says why not.
    bool textsAvailableFor(const QString& templateText);
    bool ReportCancelRequested();
    void ShowReportDuration();
    // The report window (its document) takes the focus after a run.
    void takeFocus();
    void WriteHouseReport(int house, const QString& templatePath, bool& pageBreak);
    void WriteItemReport(int item, const QString& templatePath, bool& pageBreak, bool last);
    bool composeSection(ReportDocument& section, bool restoreGraphWindow);
    void writeSection(const QString& templatePath, const QString& placeholder, const QString& value,
                      bool restoreGraphWindow, bool pageBreakBefore);
    void appendSection(ReportDocument& section, bool pageBreakBefore);
    void runRecords();

    TFormReporte& m_window;
    const ReportParts& m_parts;
    QToolBar* m_toolBar = nullptr;
    WheelPainter m_draw;
    IProgress* m_testProgress = nullptr;
    QString m_name;     // person's name of the last composition
    QString m_fullName; // and the full name
    QDateTime m_start;
    bool m_cancelRun = false; // CancelReportRun
    bool m_runCompleted = false;
    bool m_busy = false;      // a run is going on: no second one
    bool m_cancelled = false; // the last composition was cancelled
    bool m_inBatch = false;   // a batch run: the window takes the focus once, at its end
    QStringList m_batchFailures;
};
