/*
 * Shows a report's pages in a dialog whose preview widget is made anew for each report. setReport
 * keeps the two callbacks and connects the new widget; its paint requests then run the paint
 * callback, and its change signal refreshes the page label and the zoom box. The page buttons move
 * the widget's current page and rewrite the label. Zoom texts from the list, Enter or leaving the
 * box go through applyZoom to ParsePreviewZoom. Until the first setReport rvpp is null, which is
 * why the handlers test it.
 */
#include "reports/forms/PreviewFrm.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "platform/CommandGuard.h"
#include "reports/forms/ReportDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

// The two names must match exactly, case included. For a percentage the sign and the blanks around
// the number are dropped: " 75 % " becomes "75 %", then "75 ", then 75. "12.5%" is no whole
// number, so it reads as 0 and is refused.
PreviewZoom ParsePreviewZoom(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("Page width"))
        return {PreviewZoom::PageWidth, 0};
    if (t == QLatin1String("Full page"))
        return {PreviewZoom::FullPage, 0};
    QString n = t;
    if (n.endsWith(QLatin1Char('%')))
        n.chop(1);
    bool ok = false;
    int value = n.trimmed().toInt(&ok);
    if (!ok)
        value = 0;
    // Both limits belong to the range: 10 and 500 pass, 9 and 501 do not.
    if (value < 10 || value > 500)
        return {PreviewZoom::OutOfRange, value};
    return {PreviewZoom::Percent, value};
}

// Makes the lasting controls only; setReport later adds the preview widget to the same layout,
// below Label1.
TfrmPreview::TfrmPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Narrivo - Vista Preliminar"));
    setWindowState(Qt::WindowMaximized);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    SBMPrint = new QToolButton(this);
    SBMPrint->setObjectName(QStringLiteral("SBMPrint"));
    SBMPrint->setText(QStringLiteral("Imprimir"));
    SetButtonGlyph(SBMPrint, 30);
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Button1 = button("Button1", QStringLiteral("|<"));
    Button2 = button("Button2", QStringLiteral("<"));
    Button3 = button("Button3", QStringLiteral(">"));
    Button4 = button("Button4", QStringLiteral(">|"));
    cmb = new QComboBox(this);
    cmb->setObjectName(QStringLiteral("cmb"));
    cmb->setEditable(true);
    cmb->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
                   QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("10%"),
                   QStringLiteral("Page width"), QStringLiteral("Full page")});
    // A typed zoom such as "85%" is applied without becoming a new entry of the list.
    cmb->setInsertPolicy(QComboBox::NoInsert);
    // The keys typed into the box reach the combo box (its line edit's focus
    // proxy), not the line edit: the filter sits on the combo box.
    cmb->installEventFilter(this);
    SBMClose = new QToolButton(this);
    SBMClose->setObjectName(QStringLiteral("SBMClose"));
    SBMClose->setText(QStringLiteral("Cerrar"));
    SetButtonGlyph(SBMClose, 37);
    top->addWidget(SBMPrint);
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        top->addWidget(b);
    top->addWidget(cmb);
    top->addStretch();
    top->addWidget(SBMClose);
    v->addLayout(top);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    v->addWidget(Label1);

    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("ActionClose"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(close);
    // Esc and Cerrar both end in reject, so the caller can tell them from a confirmed print, which
    // ends in accept.
    connectCommand(close, &QAction::triggered, this, &QDialog::reject);
    connectCommand(SBMClose, &QToolButton::clicked, this, &QDialog::reject);
    connectCommand(SBMPrint, &QToolButton::clicked, this, &TfrmPreview::SBMPrintClick);
    connectCommand(Button1, &QPushButton::clicked, this, &TfrmPreview::Button1Click);
    connectCommand(Button2, &QPushButton::clicked, this, &TfrmPreview::Button2Click);
    connectCommand(Button3, &QPushButton::clicked, this, &TfrmPreview::Button3Click);
    connectCommand(Button4, &QPushButton::clicked, this, &TfrmPreview::Button4Click);
    // textActivated comes only from the user's choice, so the texts written by showZoom and
    // applyZoom do not call applyZoom again.
    connectCommand(cmb, &QComboBox::textActivated, this, [this] { applyZoom(); });
}

// The widget does not own printer, which must stay valid as long as the preview may paint.
void TfrmPreview::setReport(QPrinter* printer, std::function<void(QPrinter*)> paint,
                            std::function<bool()> printDialog)
{
    m_paint = std::move(paint);
    m_printDialog = std::move(printDialog);
    // The window is used again for every preview: the zoom chosen in the
    // last one stays.
    std::optional<std::pair<QPrintPreviewWidget::ZoomMode, qreal>> zoom;
    // Read before the old widget is deleted. On the first call there is none, and the new widget
    // keeps its own default zoom.
    if (rvpp)
        zoom.emplace(rvpp->zoomMode(), rvpp->zoomFactor());
    delete rvpp;
    rvpp = new QPrintPreviewWidget(printer, this);
    rvpp->setObjectName(QStringLiteral("rvpp"));
    layout()->addWidget(rvpp);
    if (zoom) {
        rvpp->setZoomMode(zoom->first);
        // In the fitting modes the widget works out the factor from its own size, so only a custom
        // zoom carries one over.
        if (zoom->first == QPrintPreviewWidget::CustomZoom)
            rvpp->setZoomFactor(zoom->second);
    }
    // Pages are painted from the preview's own updates: a failure is logged.
    connectCommand(
        rvpp, &QPrintPreviewWidget::paintRequested, this,
        [this](QPrinter* p) {
            if (m_paint)
                m_paint(p);
        },
        CommandReport::Log);
    connectCommand(rvpp, &QPrintPreviewWidget::previewChanged, this, [this] {
        showZoom();
        showPage();
    });
    // Asks for the pages at once, so the paint callback and the connections must be in place by
    // now.
    rvpp->updatePreview();
    Button1Click();
}

void TfrmPreview::showPage()
{
    if (rvpp)
        Label1->setText(QStringLiteral("%1 de %2").arg(rvpp->currentPage()).arg(rvpp->pageCount()));
}

// While the box has the focus its text is left alone, or a refresh would overwrite what the user
// is typing.
void TfrmPreview::showZoom()
{
    if (rvpp && !cmb->hasFocus())
        cmb->setEditText(QStringLiteral("%1%").arg(qRound(rvpp->zoomFactor() * 100)));
}

void TfrmPreview::Button1Click()
{
    if (rvpp)
        rvpp->setCurrentPage(1);
    showPage();
}

// On page 1 the result is max(1, 0), so the page stays 1.
void TfrmPreview::Button2Click()
{
    if (rvpp)
        rvpp->setCurrentPage(std::max(1, rvpp->currentPage() - 1));
    showPage();
}

// On page 5 of 5 the result is min(5, 6), so the page stays 5.
void TfrmPreview::Button3Click()
{
    if (rvpp)
        rvpp->setCurrentPage(std::min(rvpp->pageCount(), rvpp->currentPage() + 1));
    showPage();
}

void TfrmPreview::Button4Click()
{
    if (rvpp)
        rvpp->setCurrentPage(rvpp->pageCount());
    showPage();
}

// A refused text stays in the box and the preview keeps its zoom; an accepted one is rewritten in
// plain form, "75" as "75%".
bool TfrmPreview::applyZoom()
{
    const PreviewZoom zoom = ParsePreviewZoom(cmb->currentText());
    switch (zoom.kind) {
    case PreviewZoom::PageWidth:
    case PreviewZoom::FullPage:
        if (rvpp) {
            if (zoom.kind == PreviewZoom::PageWidth)
                rvpp->fitToWidth();
            else
                rvpp->fitInView();
            // The box shows the percentage the fitting gave.
            cmb->setEditText(QStringLiteral("%1%").arg(qRound(rvpp->zoomFactor() * 100)));
        }
        break;
    case PreviewZoom::Percent:
        if (rvpp) {
            // Left in a fitting mode, the widget would replace the chosen factor at its next
            // resize.
            rvpp->setZoomMode(QPrintPreviewWidget::CustomZoom);
            rvpp->setZoomFactor(zoom.percent / 100.0);
        }
        cmb->setEditText(QStringLiteral("%1%").arg(zoom.percent));
        break;
    case PreviewZoom::OutOfRange: ReportMessage(QStringLiteral("Un número de 10 a 500"), 2); return false;
    }
    return true;
}

// The preview closes only when the print dialog was confirmed; otherwise it stays open.
void TfrmPreview::SBMPrintClick()
{
    if (m_printDialog && m_printDialog())
        accept();
}

bool TfrmPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmb) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                applyZoom();
                // Passed on, Enter could reach the dialog and press one of its push buttons, which
                // are auto-default there.
                return true; // swallowed
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The event still goes on to the combo box, which needs it for its own focus handling.
            applyZoom();
        }
    }
    return QDialog::eventFilter(watched, event);
}
