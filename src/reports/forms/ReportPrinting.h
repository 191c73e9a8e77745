#pragma once

// The report window's page set-up and printing: the set-up tool window
// (page header and footer, page numbers, watermark, orientation), whose
// choices go to the settings at once, the print dialog, the quick print and
// the preview. The toolbar's print and set-up buttons are its own.

#include "reports/ReportPages.h"
#include "reports/forms/ReportParts.h"

#include <QImage>
#include <QObject>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QLineEdit;
class QPrinter;
class QTextDocument;
class QToolBar;
class QToolButton;
class TFormReporte;
class TfrmPreview;
struct TAppOpciones;

class ReportPrinting : public QObject {
    Q_OBJECT

public:
    // Puts the print and set-up buttons on toolbar and docks the set-up
    // tool window (hidden) in the window.
    ReportPrinting(TFormReporte& window, const ReportParts& parts, QToolBar* toolbar);
    ~ReportPrinting() override;

    // The set-up shows the settings' choices (options null: none).
    void loadSettings(const TAppOpciones* options);
    // From now on the header and footer choices go to the settings.
    void finishCreating() { m_creating = false; }

    // -- Controls ------------------------------------------------------------
    QToolButton* SBPrint = nullptr;
    QToolButton* SBPrintFast = nullptr;
    QToolButton* SBPrintPreview = nullptr;
    QToolButton* SBViewSetupHeader = nullptr;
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

    // -- Commands ------------------------------------------------------------
    void ActionPrintExecute();
    void ActionPrintPreviewExecute();
    // The print dialog; returns true when it was confirmed ("printed").
    bool mitPrintClick();
    // Header, footer, background and print title before printing.
    void PrepareForPrinting();
    // The page set-up of the settings and controls.
    ReportPageSetup pageSetup() const;
    QTextDocument* RVEHeader() const { return m_header.get(); }
    QTextDocument* RVEFooter() const { return m_footer.get(); }
    const QString& printTitle() const { return m_printTitle; }
    // The name the generated page header credits.
    void setHeaderAuthor(const QString& author);

    // -- For the other parts ---------------------------------------------------
    // The printer reports go to (a fresh one after a print failed to start).
    QPrinter& printer() { return *m_printer; }
    // The quick print, throwing when it does not start. The PDF file it
    // printed into, empty when it went to a printer or nothing was printed.
    QString quickPrint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPageSetup();
    void connectControls();
    void loadWatermark();
    // Prints pages from-to (0: all) of the prepared document in copies, on
    // the printer or, when there is none, on a PDF file the user is offered
    // (named after the template, in the folder chosen last). The PDF file
    // printed into, empty when the pages went to a printer or the user
    // declined; throws when printing does not start.
    QString printPages(int from, int to, int copies);
    // The PDF file offered when no printer starts.
    QString pdfProposal() const;
    // Tells where a report printed into a PDF file went.
    static void tellPdfFile(const QString& file);
    // A new printer set up as the one whose printing failed to start.
    void renewPrinter();

    TFormReporte& m_window;
    const ReportParts& m_parts;
    std::unique_ptr<QPrinter> m_printer;
    // The preview's pages are laid out for a printer of its own, set up as
    // m_printer when the preview opens.
    std::unique_ptr<QPrinter> m_previewPrinter;
    std::unique_ptr<QTextDocument> m_header;
    std::unique_ptr<QTextDocument> m_footer;
    std::unique_ptr<TfrmPreview> m_preview;
    QString m_printTitle;
    QString m_pdfFolder;    // the folder of the PDF file the user chose last
    QImage m_watermark;     // ImageLITE
    bool m_creating = true; // the header and footer radio handlers wait
    bool m_printed = false; // the print dialog was confirmed
};
