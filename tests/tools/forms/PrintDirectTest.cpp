// The print jobs printed to PDF: pages, orientation and title read back
// with pdfinfo, the printed page rendered with pdftoppm and looked at where
// the wheel, the tables and the graphs go; the wait cursor restored on every
// way out; a printer that does not start reported.
#include "tools/forms/KSTR_PrintDirect.h"

#include "drawing/KSTR_AstroDraw.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "tests/drawing/DrawingFixtures.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/TestSupport.h"
#include "tools/KSTR_AspectStats.h"
#include "tools/forms/KSTR_AspectTable.h"
#include "tools/forms/KSTR_ProgTableGrid.h"
#include "tools/forms/KSTR_StatGraphs.h"

#include <QApplication>
#include <QChart>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The first page rendered at dpi.
QImage RenderPdf(const QString& pdf, const TempFolder& dir, int dpi = 40)
{
    return RenderPdfPage(pdf, dir.path(QStringLiteral("page")), dpi);
}

class PrintDirectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed (scripts/deps installs it)";
        ASSERT_TRUE(EnsureGlyphFonts());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(pdf);
    }
    PageDraw draw()
    {
        return [this](QPainter& painter, int left, int top, int right, int bottom, int zoom, bool footer,
                      bool watermark) {
            DrawChartWheel(scene.charts, scene.options, scene.views, scene.setup, scene.lists.context,
                           painter, left, top, right, bottom, zoom, footer, watermark);
        };
    }
    // pdfinfo's answers and the page, after a job; the title is checked to
    // be that of kind.
    QImage printed(const QString& kind, const char* pageSize)
    {
        const QMap<QString, QString> info = PdfInfo(pdf);
        EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
        EXPECT_TRUE(info.value(QStringLiteral("Page size")).startsWith(QLatin1String(pageSize)))
            << info.value(QStringLiteral("Page size")).toStdString();
        const QString title = info.value(QStringLiteral("Title"));
        EXPECT_TRUE(title.startsWith(QStringLiteral("Kestrune_v.9.00.135_") + kind + QLatin1Char('_')))
            << title.toStdString();
        EXPECT_EQ(title.size(), QStringLiteral("Kestrune_v.9.00.135_").size() + kind.size() + 20);
        const QImage page = RenderPdf(pdf, dir);
        // With KESTRUNE_SHOTS set to a folder, the pages are kept there.
        if (const QString shots = qEnvironmentVariable("KESTRUNE_SHOTS"); !shots.isEmpty())
            page.save(QStringLiteral("%1/print_%2_%3.png").arg(shots, kind).arg(++m_count));
        return page;
    }
    int m_count = 0;

    TempFolder dir;
    QString pdf = dir.path(QStringLiteral("job.pdf"));
    QPrinter printer{QPrinter::HighResolution};
    SampleScene scene;
};

// A4 portrait is 595 x 842 points, landscape 842 x 595.
constexpr const char* kPortrait = "595 x 842";
constexpr const char* kLandscape = "842 x 595";

TEST(PrintDirectTitleTest, TitleOfTheJob)
{
    // 2024-03-05 06:07:08 as a stored day count (days since 1899-12-30).
    const double stored = 45356 + (6 * 3600 + 7 * 60 + 8) / 86400.0;
    EXPECT_EQ(PrintJobTitle(QStringLiteral("Radix"), stored),
              QStringLiteral("Kestrune_v.9.00.135_Radix_2024_03_05_06_07_08"));
}

TEST_F(PrintDirectTest, ChartPageInBothOrientations)
{
    struct Case {
        int orientation;
        const char* size;
        int zoom;
    };
    for (const Case c : {Case{0, kPortrait, 100}, Case{1, kLandscape, 100}, Case{0, kPortrait, 0}}) {
        PrintRadix(printer, c.orientation, c.zoom, draw());
        const QImage page = printed(QStringLiteral("Radix"), c.size);
        ASSERT_FALSE(page.isNull());
        // The wheels fill the page between the margins; at size 0 only the
        // page's background and footer are left.
        const QRect middle(page.width() / 4, page.height() / 4, page.width() / 2, page.height() / 2);
        if (c.zoom > 0)
            EXPECT_GT(Ink(page, middle), middle.width() * middle.height() / 4) << c.orientation;
        else
            EXPECT_LT(Ink(page, middle), middle.width() * middle.height() / 50);
        EXPECT_EQ(Ink(page, QRect(0, 0, page.width(), 2)), 0) << "the top margin stays white";
        EXPECT_GT(
            Ink(page, QRect(page.width() / 3, page.height() * 4 / 5, page.width() / 3, page.height() / 5)), 0)
            << "the footer";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(PrintDirectTest, PositionsListAndAspectTable)
{
    // The progressions of the sample chart's points in every column.
    TDataProg prog;
    for (int t = 0; t < kProgTypeCount; ++t)
        for (int p = 0; p < kPointCount; ++p)
            prog.Columns[size_t(t)].push_back(
                {QStringLiteral("p%1").arg(p), 3, (p + t) % 12, 30.0 * ((p + t) % 12) + 7.5});
    TAppOpciones& options = scene.options;
    for (int c = 0; c < kProgTypeCount; ++c) {
        options.ColProg[size_t(c)] = c;
        options.ViewCol[size_t(c)] = true;
    }
    ProgTableGrid list;
    list.fill({&scene.setup, &options, &prog, 7, 0});
    PrintChartList(
        printer,
        ProgPrintedGrid(list.model(), scene.setup, 0, prog, list.model().rows(), options, list.marks(), true),
        QStringLiteral("Natal*Evento"));
    QImage page = printed(QStringLiteral("Lista"), kLandscape);
    ASSERT_FALSE(page.isNull());
    // Twelve columns of 480 and one of 250 at 600 per inch: 10.02 inches of
    // the 11.69 of the page's width, centred.
    EXPECT_GT(Ink(page, QRect(page.width() / 2 - 150, page.height() / 5, 300, page.height() / 4)), 500);

    AspectTable table;
    DignityTables weights;
    table.rebuild({&scene.setup, &options, &scene.lists.context, scene.charts[0].get(), QStringLiteral("R1"),
                   &weights});
    PrintAspectTable(printer,
                     AspectPrintedGrid(table.model(), {&scene.setup, &options, &scene.lists.context, 0},
                                       scene.charts[0].get()),
                     QString());
    page = printed(QStringLiteral("Aspectario"), kLandscape);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(Ink(page, QRect(page.width() / 2 - 150, page.height() / 5, 300, page.height() / 4)), 500);
}

TEST_F(PrintDirectTest, StatisticsGraphs)
{
    DignityTables weights;
    AspectTable table;
    const TAspectStats stats = table.rebuild(
        {&scene.setup, &scene.options, &scene.lists.context, scene.charts[0].get(), "R1", &weights});
    StatGraphs a, b;
    QStringList names;
    for (int i = 0; i < kPointCount; ++i)
        names << QStringLiteral("P%1").arg(i);
    a.showGraphs(AspectGraphs(stats, GraphPanel::ModelA, scene.setup, 0, scene.lists.definitions, names));
    b.showGraphs(AspectGraphs(stats, GraphPanel::ModelB, scene.setup, 0, scene.lists.definitions, names));
    a.resize(600, 300);
    b.resize(600, 300);
    StatCharts charts{};
    for (int k = 0; k < 5; ++k) {
        charts[size_t(k)] = a.chart(k);
        charts[size_t(k + 5)] = b.chart(k);
    }
    std::vector<QSizeF> sizes;
    for (QChart* c : charts)
        sizes.push_back(c->size());

    // Both models: A in the top half, B in the bottom half.
    PrintStatGraphs(printer, QStringLiteral("Carta de prueba"), 0, 0, true, charts);
    QImage page = printed(QStringLiteral("Grafico"), kLandscape);
    ASSERT_FALSE(page.isNull());
    const int w = page.width(), h = page.height();
    EXPECT_GT(Ink(page, QRect(w / 10, h / 6, w * 8 / 10, h / 3)), 1000) << "model A";
    EXPECT_GT(Ink(page, QRect(w / 10, h * 2 / 3, w * 8 / 10, h / 4)), 1000) << "model B";
    // The header line and the chart's name on the top line.
    EXPECT_GT(Ink(page, QRect(0, 0, w / 4, h / 30)), 10);
    EXPECT_GT(Ink(page, QRect(w * 3 / 4, 0, w / 4, h / 30)), 10);
    // Model B asked for while the ascensional model is not configured:
    // no graphs, only the top line.
    PrintStatGraphs(printer, QStringLiteral("Carta de prueba"), 2, 0, false, charts);
    page = printed(QStringLiteral("Grafico"), kLandscape);
    EXPECT_EQ(Ink(page, QRect(0, h / 10, w, h * 9 / 10)), 0);
    // The graph windows keep their sizes.
    for (size_t i = 0; i < charts.size(); ++i)
        EXPECT_EQ(charts[i]->size(), sizes[i]) << i;
}

TEST_F(PrintDirectTest, FailuresRestoreTheCursorAndAreReported)
{
    // A printer that cannot start: the job says so instead of printing nothing.
    printer.setOutputFileName(dir.path(QStringLiteral("no folder/job.pdf")));
    try {
        PrintRadix(printer, 0, 100, draw());
        ADD_FAILURE() << "no error";
    } catch (const KestruneError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("No se pudo imprimir."));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A page that fails: the error passes on, the cursor is back, and the
    // cursor was the wait cursor while the page was drawn.
    printer.setOutputFileName(pdf);
    Qt::CursorShape during = Qt::ArrowCursor;
    EXPECT_THROW(RunPrintJob(printer, QStringLiteral("Lista"), QPageLayout::Landscape,
                             [&](QPainter&, int, int) {
                                 during = QApplication::overrideCursor()->shape();
                                 throw KestruneError(QStringLiteral("no"));
                             }),
                 KestruneError);
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintDirectTest, WithoutAPrinterAPdfFileIsOfferedInstead)
{
    // A printer that names no file: what Qt gives when no printer is set up.
    QPrinter none(QPrinter::HighResolution);
    none.setOutputFormat(QPrinter::PdfFormat);
    none.setOutputFileName(QString());
    QStringList offered;
    const QString chosen = dir.path(QStringLiteral("instead.pdf"));
    QString answer = chosen;
    const PdfFallbackChooser previous = SetPdfFallbackChooser([&](const QString& document) {
        offered << document;
        return answer;
    });
    PrintRadix(none, 0, 100, draw());
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].contains(QStringLiteral("_Radix_")));
    EXPECT_EQ(PdfInfo(chosen).value(QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_TRUE(none.outputFileName().isEmpty()) << "the printer stays as it was set up";

    // Declined: nothing is printed and nothing is reported.
    answer.clear();
    QFile::remove(chosen);
    EXPECT_NO_THROW(PrintRadix(none, 0, 100, draw()));
    EXPECT_EQ(offered.size(), 2);
    EXPECT_FALSE(QFile::exists(chosen));
    SetPdfFallbackChooser(previous);
}

// Pixels of page with a colour other than grey.
int Coloured(const QImage& page)
{
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
        }
    return n;
}

// A printer set up for grey that does not start: the PDF file offered in
// its place is grey, and the printer of the next job keeps the set-up.
TEST_F(PrintDirectTest, AFailedStartKeepsThePrinterSetUp)
{
    JobPrinter kept;
    kept.printer().setOutputFormat(QPrinter::PdfFormat);
    kept.printer().setOutputFileName(QString()); // no printer set up
    kept.printer().setColorMode(QPrinter::GrayScale);
    kept.printer().setPageSize(QPageSize(QPageSize::A5));
    const QString instead = dir.path(QStringLiteral("instead.pdf"));
    int offered = 0;
    const PdfFallbackChooser previous = SetPdfFallbackChooser([&](const QString&) {
        ++offered;
        return instead;
    });
    EXPECT_TRUE(kept.Run(nullptr, [&](QPrinter& p) { PrintRadix(p, 0, 100, draw()); }));
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(PdfInfo(instead).value(QStringLiteral("Page size")).startsWith(QLatin1String("420 x 595")));
    EXPECT_EQ(Coloured(RenderPdf(instead, dir)), 0);

    EXPECT_EQ(kept.printer().printerState(), QPrinter::Idle);
    EXPECT_EQ(kept.printer().colorMode(), QPrinter::GrayScale);
    kept.printer().setOutputFileName(pdf);
    EXPECT_TRUE(kept.Run(nullptr, [&](QPrinter& p) { PrintRadix(p, 0, 100, draw()); }));
    EXPECT_EQ(offered, 1);
    const QImage page = RenderPdf(pdf, dir);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(Coloured(page), 0);
    SetPdfFallbackChooser(previous);

    // In colour the same page has colours: the check above sees them. The
    // file printed before is replaced when the user says so.
    RecordingNotifier notifier;
    const ScopedNotifier scoped(&notifier);
    kept.printer().setColorMode(QPrinter::Color);
    EXPECT_TRUE(kept.Run(nullptr, [&](QPrinter& p) { PrintRadix(p, 0, 100, draw()); }));
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_GT(Coloured(RenderPdf(pdf, dir)), 100);
}

} // namespace
