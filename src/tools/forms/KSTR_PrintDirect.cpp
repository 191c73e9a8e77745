#include "tools/forms/KSTR_PrintDirect.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "drawing/Canvas.h"
#include "drawing/KSTR_AstroDraw.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "tools/DateTimeText.h"
#include "tools/KSTR_AspectStats.h"

#include <QApplication>
#include <QChart>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>

namespace {

// The width of the graph window the printed graphs are laid out in.
constexpr double kGraphWindowWidth = 1200;

// The grid jobs: landscape, Arial 8, the grid between the side margins.
void PrintGridJob(QPrinter& printer, const QString& kind, const PrintedGrid& grid, const QString& summary)
{
    RunPrintJob(printer, kind, QPageLayout::Landscape, [&](QPainter& painter, int w, int h) {
        Canvas canvas(painter);
        canvas.setFont(QStringLiteral("Arial"), 8);
        // The margin is cut to whole pixels: a text height of 110 gives 5.5, so 5, and a height
        // below 20 gives 0.
        const int a = int(Trunc(canvas.textHeight(QStringLiteral("x")) * 0.05));
        const int left = PrintSideMargin(w);
        PrintStringGrid(grid, canvas, left, h - a, w - left, a, summary);
    });
}

// chart drawn into target as it looks laid out at target's size / scale,
// then given its own size back.
void RenderChart(QPainter& painter, QChart* chart, const QRectF& target, double scale)
{
    QGraphicsScene* scene = chart->scene();
    if (!scene || target.isEmpty())
        return;
    const QSizeF own = chart->size();
    // At scale 5 a target of 3000 by 2000 pixels is laid out as 600 by 400, so texts and pens keep
    // their proportions to the graph and grow with it when rendered.
    const QSizeF laidOut = target.size() / scale;
    // Activating the layout applies the new size at once; left to the event loop, the chart could
    // be rendered with its old geometry.
    auto relayout = [chart](const QSizeF& size) {
        chart->resize(size);
        if (chart->layout())
            chart->layout()->activate();
    };
    relayout(laidOut);
    scene->render(&painter, target, QRectF(chart->scenePos(), laidOut), Qt::IgnoreAspectRatio);
    relayout(own);
}

// A text of the contacts catalogue, or fallback before any language is loaded.
QString langText(int number, const QString& fallback)
{
    const QString text = DMExists() ? GetLangTextContacts(number) : QString();
    return text.isEmpty() ? fallback : text;
}

// Asks whether to print into a PDF file, then where (proposing proposedFile).
QString askForPdfFile(const QString& proposedFile)
{
    // Declining here and cancelling the save dialog both give an empty path, which BeginPrintJob
    // takes as a refusal.
    if (!Notifier().confirm(langText(302, QStringLiteral("No hay ninguna impresora preparada. "
                                                         "¿Imprimir en un archivo PDF?"))))
        return QString();
    return QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                        langText(303, QStringLiteral("Imprimir en PDF")), proposedFile,
                                        QStringLiteral("PDF (*.pdf)"));
}

PdfFallbackChooser& pdfChooser()
{
    // Made on first use and empty until a chooser is installed; BeginPrintJob calls askForPdfFile
    // while it is empty.
    static PdfFallbackChooser chooser;
    return chooser;
}

} // namespace

PdfFallbackChooser SetPdfFallbackChooser(PdfFallbackChooser chooser)
{
    PdfFallbackChooser previous = std::move(pdfChooser());
    pdfChooser() = std::move(chooser);
    return previous;
}

std::unique_ptr<QPrinter> FreshPrinter(const QPrinter& printer)
{
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A native printer is identified by its name, other output by its file, so just the matching
    // one is copied.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        fresh->setOutputFormat(QPrinter::NativeFormat);
        fresh->setPrinterName(printer.printerName());
    } else {
        fresh->setOutputFormat(printer.outputFormat());
        fresh->setOutputFileName(printer.outputFileName());
    }
    fresh->setResolution(printer.resolution());
    fresh->setFullPage(printer.fullPage());
    fresh->setPageLayout(printer.pageLayout());
    fresh->setDocName(printer.docName());
    // What the printer set-up dialog chose besides the page.
    fresh->setColorMode(printer.colorMode());
    fresh->setCopyCount(printer.copyCount());
    fresh->setCollateCopies(printer.collateCopies());
    fresh->setDuplex(printer.duplex());
    fresh->setPageOrder(printer.pageOrder());
    return fresh;
}

QPrinter* BeginPrintJob(QPainter& painter, QPrinter& printer, std::unique_ptr<QPrinter>& standIn,
                        const QString& pdfFile)
{
    if (painter.begin(&printer))
        return &printer;
    // No system printer: Qt then keeps the native format, or turns to a PDF
    // file that nobody named. A printer that failed to start cannot be
    // changed any more: a new one takes its page set-up.
    if (printer.outputFormat() == QPrinter::NativeFormat || printer.outputFileName().isEmpty()) {
        const QString proposed =
            pdfFile.isEmpty() ? QDir(DocumentsFolder()).filePath(printer.docName() + QStringLiteral(".pdf"))
                              : pdfFile;
        const QString file = pdfChooser() ? pdfChooser()(proposed) : askForPdfFile(proposed);
        if (file.isEmpty())
            return nullptr;
        // The copy may still have the native format, so the PDF format and the file name are set
        // after it. The caller owns standIn and has to keep it as long as the painter is active on
        // it.
        standIn = FreshPrinter(printer);
        standIn->setOutputFormat(QPrinter::PdfFormat);
        standIn->setOutputFileName(file);
        if (painter.begin(standIn.get()))
            return standIn.get();
    }
    throw KestruneError(langText(301, QStringLiteral("No se pudo imprimir.")));
}

JobPrinter::JobPrinter() = default;
JobPrinter::~JobPrinter() = default;

QPrinter& JobPrinter::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool JobPrinter::SetUp(QWidget* parent)
{
    QPrintDialog dialog(&printer(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Qt's dialog has asked before a file that exists is printed over.
    const QPrinter& p = printer();
    // Choosing a system printer clears any file confirmed earlier.
    m_confirmed = p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : QString();
    return true;
}

bool JobPrinter::mayWriteFile(QWidget* parent)
{
    QPrinter& p = printer();
    const QString file = p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : QString();
    // The paths are compared as plain text, so the same file written another way is asked about
    // again.
    if (file.isEmpty() || !QFileInfo::exists(file) || file == m_confirmed)
        return true;
    const QString question =
        langText(412, QStringLiteral("El archivo \"%1\" ya existe. ¿Desea reemplazarlo?")).arg(file);
    if (Notifier().confirm(question))
        return true;
    FileDialogRequest request;
    request.Save = true;
    request.Title = langText(303, QStringLiteral("Imprimir en PDF"));
    request.Folder = QFileInfo(file).absolutePath();
    request.FileName = QFileInfo(file).fileName();
    request.Filter = DialogNameFilter(QStringLiteral("PDF (*.pdf)|*.pdf"));
    request.DefaultSuffix = QStringLiteral("pdf");
    const QString other = ChooseContactsFile(parent, request);
    if (other.isEmpty())
        return false;
    p.setOutputFileName(other);
    return true;
}

bool JobPrinter::Run(QWidget* parent, const std::function<void(QPrinter& printer)>& job)
{
    if (!mayWriteFile(parent))
        return false;
    // The confirmation counts for one job: a second job into the same file finds it existing and
    // asks.
    m_confirmed.clear();
    // A printer left started is one whose start failed: it is not kept.
    const auto renew = qScopeGuard([this] {
        // Runs on return and on a throw from job alike. A job that ended its painter normally
        // leaves the printer inactive, and it is then kept.
        if (m_printer && m_printer->printerState() == QPrinter::Active)
            m_printer = FreshPrinter(*m_printer);
    });
    job(printer());
    return true;
}

QString PrintJobTitle(const QString& kind, double now)
{
    // The four values go in with one arg call, so a % sequence inside one of them is not replaced
    // by the next.
    return QStringLiteral("%1_%2_%3_%4")
        .arg(kProductName, kVersionText, kind, FormatDateTime(u"yyyy_mm_dd_hh_nn_ss", now));
}

void RunPrintJob(QPrinter& printer, const QString& kind, QPageLayout::Orientation orientation,
                 const PrintPage& page)
{
    const WaitCursor wait;
    printer.setResolution(kPrintDpi);
    printer.setFullPage(false);
    printer.setPageOrientation(orientation);
    printer.setDocName(PrintJobTitle(kind, NowDayCount()));
    QPainter painter;
    std::unique_ptr<QPrinter> standIn;
    QPrinter* target = BeginPrintJob(painter, printer, standIn);
    if (!target)
        return;
    try {
        page(painter, target->width(), target->height());
    } catch (...) {
        // abort() has to come before end(), which would otherwise finish the job as a complete
        // one.
        target->abort();
        painter.end();
        throw;
    }
    painter.end();
}

void PrintRadix(QPrinter& printer, int orientation, int zoom, const PageDraw& draw)
{
    // Any value other than 1 prints portrait.
    const auto o = orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    RunPrintJob(printer, QStringLiteral("Radix"), o, [&](QPainter& painter, int w, int h) {
        const PageEdges e = RadixPrintEdges(painter, w, h);
        draw(painter, e.Left, e.Top, e.Right, e.Bottom, zoom, true, false);
    });
}

void PrintChartList(QPrinter& printer, const PrintedGrid& grid, const QString& summary)
{
    PrintGridJob(printer, QStringLiteral("Lista"), grid, summary);
}

void PrintAspectTable(QPrinter& printer, const PrintedGrid& grid, const QString& summary)
{
    PrintGridJob(printer, QStringLiteral("Aspectario"), grid, summary);
}

void ComposeChartPanels(QPainter& painter, const QRect& area, int models, int layout, bool modelB,
                        const StatCharts& graphs)
{
    // An area without width would also make the scale 0, by which RenderChart divides.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const double scale = area.width() / kGraphWindowWidth;
    // The places are relative to a corner at 0, 0 and are shifted to the area. With an area 6000
    // pixels wide the scale is 5, used in both directions; a missing graph leaves its place
    // unpainted.
    for (const GraphPlace& place : ChartPanelRects(models, layout, modelB, area.width(), area.height())) {
        if (QChart* chart = graphs[size_t(place.Graph)])
            RenderChart(painter, chart, QRectF(place.Rect.translated(area.topLeft())), scale);
    }
}

void PrintStatGraphs(QPrinter& printer, const QString& chartName, int models, int layout, bool modelB,
                     const StatCharts& graphs)
{
    RunPrintJob(
        printer, QStringLiteral("Grafico"), QPageLayout::Landscape, [&](QPainter& painter, int w, int h) {
            Canvas canvas(painter);
            canvas.setFont(QStringLiteral("Arial"), 10);
            canvas.setFontColor(0);
            const int a = int(Trunc(canvas.textHeight(QStringLiteral("x")) * 0.05));
            const int left = PrintSideMargin(w);
            const QRect page = RectFromEdges(left, a, w - left, h - a);
            const QString line = QStringLiteral("%1 %2 - %3").arg(kProductName, kVersionText, kWebAddress);
            canvas.textOut(page.width() - canvas.textWidth(line), a, line);
            canvas.textOut(left, a, chartName);
            // At 600 pixels per inch this is a fifth of an inch, kept free of graphs below the
            // page's top edge for the two texts.
            constexpr int kHeaderRoom = 120;
            const QRect area(page.left(), page.top() + kHeaderRoom, page.width(),
                             page.height() - kHeaderRoom);
            ComposeChartPanels(painter, area, models, layout, modelB, graphs);
        });
}
