// Milliseconds per chart page: one and four wheels on the screen's image
// (1600 x 1000), and an A4 page at 600 dots per inch into a PDF.
#include "bench/drawing/BenchMain.h"
#include "drawing/KSTR_AstroDraw.h"
#include "platform/Paths.h"
#include "tests/drawing/DrawingFixtures.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Draws a sample scene with many of its options switched on through DrawChartWheel, into an image
// or a PDF held in memory. The scene is built once before the timed loop, so the loop measures
// drawing and the setting up of its painter or writer. The regions and area collected while
// drawing live in the page, which therefore has to outlast the call.
struct Page : SampleScene {
    std::vector<TInfoRectDraw> regions;
    QRect area;

    explicit Page(int wheels)
    {
        // The option counts the wheels beyond the first: 4 wheels are stored as 3.
        options.Wheels = wheels - 1;
        options.Horizon = 12;
        options.ViewHeader = true;
        options.ViewTable = true;
        options.DrawIconAspect = true;
        options.AspectFilter4 = false;
        options.ShowRing2 = options.ShowRing3 = options.ShowRing4 = true;
    }
    void draw(QPainter& painter, int width, int height, bool footer)
    {
        DrawChartWheel(charts, options, views, setup, lists.context, painter, 0, 0, width, height, 100,
                       footer, false, HitRegionSink{&regions, &area});
    }
};

void ScreenPage(benchmark::State& state)
{
    Page page(int(state.range(0)));
    QImage image = NewImage(1600, 1000);
    for (auto _ : state) {
        // Destroyed at the end of the iteration, since an image takes one active painter at a
        // time.
        QPainter painter(&image);
        page.draw(painter, 1600, 1000, false);
    }
}
BENCHMARK(ScreenPage)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void PdfPage(benchmark::State& state)
{
    Page page(1);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Resolution and page size are set before painting begins; the width and height passed on
        // below are in dots of this resolution.
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        page.draw(painter, writer.width(), writer.height(), true);
        // Completes the PDF in the buffer, so that the size read next covers the whole document.
        painter.end();
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(PdfPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks<QGuiApplication>(argc, argv); }
