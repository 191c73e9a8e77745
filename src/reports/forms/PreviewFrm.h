#pragma once

// The print preview "Narrivo - Vista Preliminar": the report's pages as
// they print, with page buttons, a zoom box and the print command. It is
// shown modally by the report window, which hides itself meanwhile.

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QToolButton;

// A zoom text of the preview's box: "Page width", "Full page", or a
// percentage 10-500 ("75" or "75%"; a text that is no number reads as 0).
struct PreviewZoom {
    enum Kind { Percent, PageWidth, FullPage, OutOfRange };
    Kind kind = OutOfRange;
    int percent = 0;
};
PreviewZoom ParsePreviewZoom(const QString& text);

class TfrmPreview : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPreview(QWidget* parent = nullptr);

    // The pages of printer, painted by paint; printDialog is the report
    // window's print dialog (true when confirmed).
    void setReport(QPrinter* printer, std::function<void(QPrinter*)> paint,
                   std::function<bool()> printDialog);

    void Button1Click(); // first page
    void Button2Click(); // previous
    void Button3Click(); // next
    void Button4Click(); // last
    void SBMPrintClick();
    // Applies the zoom box's text (leaving it or Enter); false when refused.
    bool applyZoom();

    QToolButton* SBMPrint = nullptr;
    QToolButton* SBMClose = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QComboBox* cmb = nullptr;
    QLabel* Label1 = nullptr;
    QPrintPreviewWidget* rvpp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage();
    void showZoom();

    std::function<void(QPrinter*)> m_paint;
    std::function<bool()> m_printDialog;
};
