#pragma once

// The report window "Narrivo - Salida": the rich-text editor holding the
// current template or report, the lists of template and report files, the
// list of the open report-text database's items, the runs that compose a
// report for the main window's first chart (one record, every record of the
// record list, or one section per house or per point), and the printing of
// reports with their page header, footer, page numbers and watermark.
//
// Templates (".rvf") are saved in the program's rich-text format, finished
// reports as RTF. A composition changes the document in place; running again
// needs the template loaded again (the batch runs do it themselves).

#include "reports/ReportComposer.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPages.h"
#include "reports/ReportPictures.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ReportHost.h"

#include <QDateTime>
#include <QMainWindow>

#include <memory>

class IProgress;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPainter;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TfrmPreview;

class TFormReporte : public QMainWindow, public IReportWindowLink {
    Q_OBJECT

public:
    // editor: the report-text editor (the open database); host: the main
    // window (null: no record list, no presets, no graphs).
    TFormReporte(TFormModTxt& editor, IReportHost* host, QWidget* parent = nullptr);
    ~TFormReporte() override;

    ReportDocument* document() const { return m_document; }
    // The printer reports go to (a fresh one after a print failed to start).
    QPrinter& printer() { return *m_printer; }
    const QString& currentFileName() const { return m_currentFile; }
    // The wheel drawing of the report pictures.
    void setWheelPainter(WheelPainter draw) { m_draw = std::move(draw); }
    // Progress of runs (tests give their own; by default the shared
    // progress window).
    void setProgressForTests(IProgress* progress) { m_testProgress = progress; }
    // Author mode shows the batch box, allows printing every record and
    // shows the editor's picture reference text.
    void setAuthorMode(bool on);
    // The name the generated page header credits (the setting, shown in the
    // page set-up).
    void setHeaderAuthor(const QString& author);

    // -- IReportWindowLink (the editor) -----------------------------------
    void reportTextsChanged(const QString& fileName) override;
    void insertIntoReport(const QString& text) override;
    void replaceReportParagraphs(const QStringList& paragraphs) override;
    void reloadReport() override;
    void runReport() override;
    void showAbout() override;
    void showReportWindow() override;
    void editorClosed() override;

    // -- Controls ------------------------------------------------------------
    QTextEdit* RVEReport = nullptr;
    QLabel* LabelNameFile = nullptr;
    QLabel* LabelFileNameBDT = nullptr;
    QLabel* LabelDurationReport = nullptr;
    QTabWidget* PCData = nullptr;
    QListWidget* LBFilesRVF = nullptr;
    QListWidget* LBFilesRTF = nullptr;
    QListWidget* LBFilesRVFEstandar = nullptr;
    QLineEdit* EditFilterNameRVF = nullptr;
    QLineEdit* EditFilterNameRTF = nullptr;
    QToolButton* SBFileRVFDel = nullptr;
    QToolButton* SBFileRTFDel = nullptr;
    QToolButton* SBFileDelRVFEst = nullptr;
    QCheckBox* CBAppendFile = nullptr;
    // Item list
    QComboBox* RGTipBDT = nullptr;
    QComboBox* RGGraphTipLabel = nullptr;
    QLineEdit* EditFilterListItems = nullptr;
    QListWidget* LBItemsDBT = nullptr;
    QLabel* LabelCountItems = nullptr;
    QCheckBox* CBParToRVFSL = nullptr;
    // Buttons
    QToolButton* SBHideListFiles = nullptr;
    QToolButton* SBViewFormBDT = nullptr;
    QToolButton* SBClearRVF = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SBFileSaveRVF = nullptr;
    QToolButton* SBFileSaveRTF = nullptr;
    QToolButton* SBFileSaveAsRVF = nullptr;
    QToolButton* SBFileSaveAsRTF = nullptr;
    QToolButton* SBPrint = nullptr;
    QToolButton* SBPrintFast = nullptr;
    QToolButton* SBPrintPreview = nullptr;
    QToolButton* SBViewSetupHeader = nullptr;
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
    QComboBox* cmbPara = nullptr;
    // Page set-up
    QDockWidget* TWHeaderFooter = nullptr;
    QButtonGroup* RGHeader = nullptr;
    QButtonGroup* RGFooter = nullptr;
    QToolButton* SBHeaderRTF = nullptr;
    QLineEdit* EditHeaderAuthor = nullptr;
    QToolButton* SBFooterRTF = nullptr;
    QButtonGroup* RGPageNumber = nullptr;
    QCheckBox* CBPrintPage1 = nullptr;
    QCheckBox* CBPrint1From2 = nullptr;
    QCheckBox* CBWaterMark = nullptr;
    QToolButton* SBWaterMark = nullptr;
    QComboBox* RGTipBackGround = nullptr;
    QToolButton* SBHor = nullptr;
    QToolButton* SBVer = nullptr;
    QMenu* PopupMenuEdit = nullptr;
    // Find ("Buscar." of the pop-up menu): a dialog that stays open, each
    // find searching with its options; F3 finds the next with them.
    QDialog* FindDialog = nullptr;
    QLineEdit* EditFindText = nullptr;
    QCheckBox* CBFindMatchCase = nullptr;
    QCheckBox* CBFindWholeWord = nullptr;
    QRadioButton* RBFindUp = nullptr;
    QRadioButton* RBFindDown = nullptr;
    QPushButton* BtnFindNext = nullptr;
    // Actions
    QAction* ActionReloadListFiles = nullptr;
    QAction* ActionReloadRVF = nullptr;
    QAction* ActionRunRVF = nullptr;
    QAction* ActionPrintAll = nullptr;
    QAction* ActionPrint = nullptr;
    QAction* ActionPrintPreview = nullptr;
    QAction* ActionViewAbout = nullptr;
    QAction* ActionFindNext = nullptr;
    QAction* ActionUndo = nullptr;
    QAction* ActionRedo = nullptr;

    // -- Commands -------------------------------------------------------------
    // Kind 1 a template (".rvf"), 2 an RTF file; replaces the document, or
    // inserts at the caret with "Adj." checked. False on a failure (shown).
    bool LoadDocument(int kind, const QString& fileName);
    // Composes the document for the first chart. False when it failed or was
    // cancelled.
    bool ComposeReport(bool restoreGraphWindow);
    void ActionReloadListFilesExecute();
    void ActionReloadRVFExecute();
    void ActionRunRVFExecute();
    // Whether the run can find its stored texts; says why not.
    bool textsAvailable();
    void ActionPrintAllExecute();
    void ActionPrintExecute();
    void ActionPrintPreviewExecute();
    void SBClearRVFClick(int tag);
    void SBFileSaveClick(int kind);
    void SBFileSaveAsClick(int kind);
    void SBFileDelClick(int tag);
    void SBReportSpecial12CClick(int tag);
    void SBCancelRunReporteClick() { m_cancelRun = true; }
    void RGTipBDTClick();
    void LBItemsDBTDblClick();
    // The print dialog; returns true when it was confirmed ("printed").
    bool mitPrintClick();
    // Header, footer, background and print title before printing.
    void PrepareForPrinting();
    // The page set-up of the settings and controls.
    ReportPageSetup pageSetup() const;
    QTextDocument* RVEHeader() const { return m_header.get(); }
    QTextDocument* RVEFooter() const { return m_footer.get(); }
    const QString& printTitle() const { return m_printTitle; }
    // Finds the next match of the find dialog's text with its options;
    // false (after saying so) when there is none.
    bool findNext();
    // "Seleccionar Palabra": the word at the caret, ended by a blank or one of
    // . ; , : ( ) { } / \ < > ! ? - + * = and the double quotation mark.
    void selectWord();
    void insertPageBreak();
    void removePageBreak();
    // The messages of a batch run's failures ("" when none failed).
    const QStringList& batchFailures() const { return m_batchFailures; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildPageSetup();
    void buildMenu();
    void connectHandlers();
    void fillList(QListWidget* list, const QString& folder, const QLineEdit* filter);
    void setFileName(const QString& path);
    void enableSaveButtons(bool rvf, bool rtf);
    bool ReportCancelRequested();
    void ShowReportDuration();
    void WriteHouseReport(int house, const QString& templatePath, bool& pageBreak);
    void WriteItemReport(int item, const QString& templatePath, bool& pageBreak, bool last);
    bool composeSection(ReportDocument& section, bool restoreGraphWindow);
    void writeSection(const QString& templatePath, const QString& placeholder, const QString& value,
                      bool restoreGraphWindow, bool pageBreakBefore);
    void appendSection(ReportDocument& section, bool pageBreakBefore);
    void runRecords(bool saveEach);
    QString folder(const QString& name) const;
    void loadWatermark();
    void updateUndoCaptions();
    void pasteAs(const QString& format);
    void findText();
    void buildFindDialog();
    // Prints pages from-to (0: all) of the prepared document in copies, on
    // the printer or, when there is none, on a PDF file the user is offered.
    // False when the user declined; throws when printing does not start.
    bool printPages(int from, int to, int copies);
    // The quick print, throwing when it does not start.
    void quickPrint();
    // A new printer set up as the one whose printing failed to start.
    void renewPrinter();

    TFormModTxt& m_editor;
    IReportHost* m_host;
    ReportDocument* m_document = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    // The preview's pages are laid out for a printer of its own, set up as
    // m_printer when the preview opens.
    std::unique_ptr<QPrinter> m_previewPrinter;
    std::unique_ptr<QTextDocument> m_header;
    std::unique_ptr<QTextDocument> m_footer;
    std::unique_ptr<TfrmPreview> m_preview;
    WheelPainter m_draw;
    IProgress* m_testProgress = nullptr;
    QString m_currentFile = QStringLiteral("< >");
    QString m_name;     // person's name of the last composition
    QString m_fullName; // and the full name
    QString m_printTitle;
    // The page header and footer of the RTF document shown (empty when it
    // has none or is not RTF): printing uses them.
    std::unique_ptr<QTextDocument> m_documentHeader;
    std::unique_ptr<QTextDocument> m_documentFooter;
    QImage m_watermark; // ImageLITE
    QDateTime m_start;
    bool m_creating = true;   // the header and footer radio handlers wait
    bool m_printed = false;   // the print dialog was confirmed
    bool m_cancelRun = false; // CancelReportRun
    bool m_runCompleted = false;
    bool m_busy = false;      // a run is going on: no second one
    bool m_cancelled = false; // the last composition was cancelled
    // The document is a composed report (or as far as a failed run got), no
    // longer the template its file holds.
    bool m_composed = false;
    QStringList m_batchFailures;
};
