#pragma once

// The report window's file lists and saving: the lists of templates
// ("Narrivo RVF/"), reports ("Narrivo RTF/") and standard templates, the
// list of the open report-text database's items, loading a file into the
// document, saving it (templates as RVF, reports as RTF), clearing and
// deleting. The toolbar's clearing and saving buttons are its own.

#include "reports/forms/ReportParts.h"

#include <QObject>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextDocument;
class QToolBar;
class QToolButton;
class TFormReporte;

class ReportFiles : public QObject {
    Q_OBJECT

public:
    // Builds the lists' panel and puts the clearing and saving buttons on
    // toolbar.
    ReportFiles(TFormReporte& window, const ReportParts& parts, QToolBar* toolbar);
    ~ReportFiles() override;

    // The panel of the lists (PanelData), at the window's left.
    QWidget* panel() const { return m_panel; }

    // -- Controls ------------------------------------------------------------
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
    QLabel* LabelFileNameBDT = nullptr;
    QComboBox* RGTipBDT = nullptr;
    QComboBox* RGGraphTipLabel = nullptr;
    QLineEdit* EditFilterListItems = nullptr;
    QListWidget* LBItemsDBT = nullptr;
    QLabel* LabelCountItems = nullptr;
    QCheckBox* CBParToRVFSL = nullptr;
    // Toolbar
    QToolButton* SBClearRVF = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SBFileSaveRVF = nullptr;
    QToolButton* SBFileSaveRTF = nullptr;
    QToolButton* SBFileSaveAsRVF = nullptr;
    QToolButton* SBFileSaveAsRTF = nullptr;

    // -- Commands ------------------------------------------------------------
    // Kind 1 a template (".rvf"), 2 an RTF file; replaces the document, or
    // inserts at the caret with "Adj." checked. False on a failure (shown).
    bool LoadDocument(int kind, const QString& fileName);
    void ActionReloadListFilesExecute();
    void ActionReloadRVFExecute();
    void SBClearRVFClick(int tag);
    void SBFileSaveClick(int kind);
    void SBFileSaveAsClick(int kind);
    void SBFileDelClick(int tag);
    void RGTipBDTClick();
    void LBItemsDBTDblClick();

    // -- For the other parts ---------------------------------------------------
    // The open database's file name shown, its items listed again.
    void showTextsFile(const QString& fileName);
    // Whether the document may be replaced: when it holds changes the user
    // made since it was loaded, saved, composed or cleared, the user is
    // asked first.
    bool mayDropDocument();
    // Reads the current file into the document again, as F8 does. Throws
    // when it cannot: the document is then empty, and no save button writes
    // it over the file.
    void reloadCurrentFile();
    void enableSaveButtons(bool rvf, bool rtf);
    void disableSaveRvf();
    // The path of the standard template selected; says why there is none.
    std::optional<QString> selectedStandardTemplate();
    // The page header and footer of the RTF document shown (empty when it
    // has none or is not RTF): printing uses them.
    QTextDocument* documentHeader() const { return m_documentHeader.get(); }
    QTextDocument* documentFooter() const { return m_documentFooter.get(); }
    // The document shown is no longer the RTF report: its header and footer
    // go.
    void forgetDocumentHeaderAndFooter();

private:
    void buildLists();
    void connectControls();
    void fillList(QListWidget* list, const QString& folder, const QLineEdit* filter);
    // The document as an RTF file, with the page header and footer it was
    // read with.
    QByteArray documentRtf() const;

    TFormReporte& m_window;
    const ReportParts& m_parts;
    QWidget* m_panel = nullptr;
    std::unique_ptr<QTextDocument> m_documentHeader;
    std::unique_ptr<QTextDocument> m_documentFooter;
    int m_itemKind = -1; // the kind the item list was filled with
};
