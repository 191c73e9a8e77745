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
//
// The window composes its parts (ReportParts.h): it keeps the document and
// its editor, the file shown, the action table and the link to the
// report-text editor; the file lists, the runs, the page set-up and the
// edit menu are parts that own their controls. The handlers stay reachable
// under their names from the window.

#include "reports/ReportComposer.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPages.h"
#include "reports/ReportPictures.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ReportEditMenu.h"
#include "reports/forms/ReportFiles.h"
#include "reports/forms/ReportHost.h"
#include "reports/forms/ReportParts.h"
#include "reports/forms/ReportPrinting.h"
#include "reports/forms/ReportRuns.h"

#include <QMainWindow>

#include <memory>

class IProgress;
class QLabel;
class QPrinter;
class QTextEdit;
class QToolButton;

class TFormReporte : public QMainWindow, public IReportWindowLink {
    Q_OBJECT

public:
    // editor: the report-text editor (the open database); host: the main
    // window (null: no record list, no presets, no graphs).
    TFormReporte(TFormModTxt& editor, IReportHost* host, QWidget* parent = nullptr);
    ~TFormReporte() override;

    // -- The parts -------------------------------------------------------------
    ReportFiles& files() const { return *m_files; }
    ReportRuns& runs() const { return *m_runs; }
    ReportPrinting& printing() const { return *m_printing; }
    ReportEditMenu& edit() const { return *m_edit; }

    // -- What the parts share --------------------------------------------------
    ReportDocument* document() const { return m_document; }
    TFormModTxt& editor() const { return m_editor; }
    IReportHost* host() const { return m_host; }
    const QString& currentFileName() const { return m_currentFile; }
    // The file the document is in ("< >": none), shown in the status bar.
    void setFileName(const QString& path);
    // The document is a composed report (or as far as a failed run got), no
    // longer the template its file holds.
    bool composed() const { return m_composed; }
    void setComposed(bool composed) { m_composed = composed; }

    // Whether the program may close: a document holding text the user typed
    // and did not save is given up only when the user agrees.
    bool mayCloseProgram() { return m_files->mayDropDocument(); }

    // Author mode shows the batch box, allows printing every record and
    // shows the editor's picture reference text.
    void setAuthorMode(bool on);

    // -- IReportWindowLink (the editor) -----------------------------------
    void reportTextsChanged(const QString& fileName) override;
    void insertIntoReport(const QString& text) override;
    void replaceReportParagraphs(const QStringList& paragraphs) override;
    void reloadReport() override;
    void runReport() override;
    void showAbout() override;
    // Shown, raised and active, so that its keys reach it: also when a
    // window it hid itself for (the preview, a file dialog) has closed.
    void showReportWindow() override;
    void editorClosed() override;

    // -- The window's controls -------------------------------------------------
    QTextEdit* RVEReport = nullptr;
    QLabel* LabelNameFile = nullptr;
    QToolButton* SBHideListFiles = nullptr;
    QToolButton* SBViewFormBDT = nullptr;
    // The action table: each action calls its part's handler.
    QAction* ActionReloadListFiles = nullptr;
    QAction* ActionReloadRVF = nullptr;
    QAction* ActionRunRVF = nullptr;
    QAction* ActionPrintAll = nullptr;
    QAction* ActionPrint = nullptr;
    QAction* ActionPrintPreview = nullptr;
    QAction* ActionViewAbout = nullptr;

    // -- The parts' handlers, under their names --------------------------------
    bool LoadDocument(int kind, const QString& fileName) { return m_files->LoadDocument(kind, fileName); }
    void ActionReloadListFilesExecute() { m_files->ActionReloadListFilesExecute(); }
    void ActionReloadRVFExecute() { m_files->ActionReloadRVFExecute(); }
    void SBClearRVFClick(int tag) { m_files->SBClearRVFClick(tag); }
    void SBFileSaveClick(int kind) { m_files->SBFileSaveClick(kind); }
    void SBFileSaveAsClick(int kind) { m_files->SBFileSaveAsClick(kind); }
    void SBFileDelClick(int tag) { m_files->SBFileDelClick(tag); }
    void RGTipBDTClick() { m_files->RGTipBDTClick(); }
    void LBItemsDBTDblClick() { m_files->LBItemsDBTDblClick(); }
    bool ComposeReport(bool restoreGraphWindow) { return m_runs->ComposeReport(restoreGraphWindow); }
    void ActionRunRVFExecute() { m_runs->ActionRunRVFExecute(); }
    void ActionPrintAllExecute() { m_runs->ActionPrintAllExecute(); }
    bool textsAvailable() { return m_runs->textsAvailable(); }
    void SBReportSpecial12CClick(int tag) { m_runs->SBReportSpecial12CClick(tag); }
    void SBCancelRunReporteClick() { m_runs->SBCancelRunReporteClick(); }
    const QStringList& batchFailures() const { return m_runs->batchFailures(); }
    void setWheelPainter(WheelPainter draw) { m_runs->setWheelPainter(std::move(draw)); }
    void setProgressForTests(IProgress* progress) { m_runs->setProgressForTests(progress); }
    void ActionPrintExecute() { m_printing->ActionPrintExecute(); }
    void ActionPrintPreviewExecute() { m_printing->ActionPrintPreviewExecute(); }
    bool mitPrintClick() { return m_printing->mitPrintClick(); }
    void PrepareForPrinting() { m_printing->PrepareForPrinting(); }
    ReportPageSetup pageSetup() const { return m_printing->pageSetup(); }
    QTextDocument* RVEHeader() const { return m_printing->RVEHeader(); }
    QTextDocument* RVEFooter() const { return m_printing->RVEFooter(); }
    const QString& printTitle() const { return m_printing->printTitle(); }
    QPrinter& printer() { return m_printing->printer(); }
    void setHeaderAuthor(const QString& author) { m_printing->setHeaderAuthor(author); }
    bool findNext() { return m_edit->findNext(); }
    void selectWord() { m_edit->selectWord(); }
    void insertPageBreak() { m_edit->insertPageBreak(); }
    void removePageBreak() { m_edit->removePageBreak(); }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildMenu();
    void connectActions();

    TFormModTxt& m_editor;
    IReportHost* m_host;
    ReportDocument* m_document = nullptr;
    QString m_currentFile = QStringLiteral("< >");
    bool m_composed = false;
    ReportParts m_parts;
    std::unique_ptr<ReportFiles> m_files;
    std::unique_ptr<ReportPrinting> m_printing;
    std::unique_ptr<ReportRuns> m_runs;
    std::unique_ptr<ReportEditMenu> m_edit;
};
