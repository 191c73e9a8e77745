// Milliseconds per export of the chart page: the GIF picture (drawing the
// square page, Stucki dithering to the 256 colours, LZW) at both screen
// sizes, and the RTF document with the page as a metafile.
#include "bench/drawing/BenchMain.h"
#include "drawing/ChartExports.h"
#include "drawing/KSTR_AstroDraw.h"
#include "tests/drawing/DrawingFixtures.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

PageDraw SampleDraw(SampleScene& scene)
{
    return [&scene](QPainter& painter, int left, int top, int right, int bottom, int zoom, bool footer,
                    bool watermark) {
        DrawChartWheel(scene.charts, scene.options, scene.views, scene.setup, scene.lists.context, painter,
                       left, top, right, bottom, zoom, footer, watermark);
    };
}

// Arg: the screen's pixels per inch (96 gives 840 pixels, 120 gives 1071).
void GifExport(benchmark::State& state)
{
    SampleScene scene;
    for (auto _ : state) {
        const QImage picture = GifWheelPicture(int(state.range(0)), false, SampleDraw(scene));
        benchmark::DoNotOptimize(EncodeGif(picture).size());
    }
}
BENCHMARK(GifExport)->Arg(96)->Arg(120)->Unit(benchmark::kMillisecond);

// The dithering and encoding alone, on a drawn 840-pixel page.
void GifEncode(benchmark::State& state)
{
    SampleScene scene;
    const QImage picture = GifWheelPicture(96, false, SampleDraw(scene));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeGif(picture).size());
}
BENCHMARK(GifEncode)->Unit(benchmark::kMillisecond);

void RtfExport(benchmark::State& state)
{
    SampleScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(WheelRtfDocument(RtfWheelPicture(96, SampleDraw(scene)), 96).size());
}
BENCHMARK(RtfExport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks<QGuiApplication>(argc, argv); }
