#pragma once

#include "drawing/ChartExports.h"
#include "tools/KSTR_ProgTable.h"

#include <QPageLayout>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QChart;
class QPainter;
class QPrinter;
class QWidget;

// The print jobs of the main window, straight to a printer: the chart page,
// the positions list (the progressions table), the aspect table and the
// statistics graphs. Each job runs under the wait cursor (restored on every
// way out), names the document "Kestrune_v.9.00.135_<kind>_<date and time>"
// and lays its page out in the printer's pixels at 600 per inch, so that the
// fixed sizes of the layouts (pens, the grid's 480-pixel columns) come out
// as on an ordinary laser printer.

// The resolution every job prints at, pixels per inch.
inline constexpr int kPrintDpi = 600;

// The document title of a job of kind ("Radix", "Lista", "Aspectario",
// "Grafico") started at the stored day count now:
// "Kestrune_v.9.00.135_<kind>_yyyy_mm_dd_hh_nn_ss".
QString PrintJobTitle(const QString& kind, double now);

// Where a job goes when the system has no printer for it (none set up, or
// the print system refuses): the chooser offers a PDF file instead (the
// proposed path) and returns the path chosen, empty when the user declines.
// The program's chooser asks and shows a save dialog; tests install their
// own. An empty chooser restores the program's; returns the one installed
// before.
using PdfFallbackChooser = std::function<QString(const QString& proposedFile)>;
PdfFallbackChooser SetPdfFallbackChooser(PdfFallbackChooser chooser);

// A new printer set up as printer is: the same system printer or file, page
// layout, resolution, document name, colour mode, copies, collation, duplex
// and page order. A printer whose painting failed to start cannot be
// printed on or changed any more: a fresh one takes its place.
std::unique_ptr<QPrinter> FreshPrinter(const QPrinter& printer);

// Begins painting on printer. When a system printer does not start, the
// user is offered a PDF file instead (pdfFile, by default the document name
// in the documents folder): a printer with printer's page set-up writing
// into the file chosen (kept in standIn) is painted on. Returns the printer
// painted on, nullptr when the user declines; throws KestruneError ("No se
// pudo imprimir." in the program's language) when nothing starts.
QPrinter* BeginPrintJob(QPainter& painter, QPrinter& printer, std::unique_ptr<QPrinter>& standIn,
                        const QString& pdfFile = QString());

// The printer a window keeps for its print jobs while it lives. What the
// printer set-up dialog chooses holds for every later job. A job whose
// printer does not start leaves in its place a fresh printer set up the
// same way: Qt keeps such a printer started and takes no change to it any
// more (neither the next job's title nor the user's set-up). A job into a
// PDF file that exists asks first whether to replace it ("El archivo
// "<file>" ya existe. ¿Desea reemplazarlo?", contacts text 412), unless
// the set-up dialog has just confirmed that file; kept, the file is offered
// in a save dialog (ChooseContactsFile) to choose another, where the job
// and the later ones print; nothing chosen, nothing is printed.
class JobPrinter {
public:
    JobPrinter();
    ~JobPrinter();
    JobPrinter(const JobPrinter&) = delete;
    JobPrinter& operator=(const JobPrinter&) = delete;

    // The printer of the next job.
    QPrinter& printer();
    // Qt's printer set-up dialog over parent, on the printer; true when
    // accepted.
    bool SetUp(QWidget* parent);
    // Runs job on the printer once the user lets it write its PDF file;
    // false when nothing was printed for that. What job throws passes on.
    bool Run(QWidget* parent, const std::function<void(QPrinter& printer)>& job);

private:
    bool mayWriteFile(QWidget* parent);

    std::unique_ptr<QPrinter> m_printer;
    QString m_confirmed; // the PDF file the set-up dialog accepted, until the next job
};

// What a job puts on its one page; width and height are the printable
// area in device pixels, the painter's origin at its top-left corner.
using PrintPage = std::function<void(QPainter& painter, int pageWidth, int pageHeight)>;

// Runs one job on printer: the wait cursor, the title of kind, the
// orientation, the page (BeginPrintJob: a PDF file may stand in for a
// missing printer). Throws KestruneError ("No se pudo imprimir.") when the
// printer does not start, so that no job ends silently empty; nothing is
// printed when the user declines the PDF file; what page throws passes on
// once the job is aborted.
void RunPrintJob(QPrinter& printer, const QString& kind, QPageLayout::Orientation orientation,
                 const PrintPage& page);

// The chart page ("Radix"): portrait for orientation 0, landscape for 1;
// the page drawn by draw between the margins (RadixPrintEdges) at zoom per
// cent, with the footer and without the watermark.
void PrintRadix(QPrinter& printer, int orientation, int zoom, const PageDraw& draw);

// The positions list ("Lista") and the aspect table ("Aspectario"):
// landscape, Arial 8, the grid printed by PrintStringGrid between the side
// margins and a twentieth of the height of "x" from the top and bottom;
// summary is the progression summary printed above the table.
void PrintChartList(QPrinter& printer, const PrintedGrid& grid, const QString& summary);
void PrintAspectTable(QPrinter& printer, const PrintedGrid& grid, const QString& summary);

// The ten statistics graphs: model A's houses, type, class, angle and items
// graphs, then model B's (nullptr where a graph is missing).
using StatCharts = std::array<QChart*, 10>;

// Draws the graphs placed by ChartPanelRects into area of painter. Each
// graph is laid out as in a graph window 1200 pixels wide and scaled to its
// place; the graph windows are not touched (each chart gets its own size
// back) and nothing goes through the clipboard.
void ComposeChartPanels(QPainter& painter, const QRect& area, int models, int layout, bool modelB,
                        const StatCharts& graphs);

// The statistics graphs ("Grafico"): landscape, Arial 10; the line
// "Kestrune v.9.00.135 - <web address>" and chartName at the top, the
// graphs below (ComposeChartPanels with models and layout).
void PrintStatGraphs(QPrinter& printer, const QString& chartName, int models, int layout, bool modelB,
                     const StatCharts& graphs);
