// The place import over the atlas of the factory tree (some 170,000 places),
// the build's own file:
//  - Open: what the user waits for once the file is chosen: the dialog
//    made, the file read (with the progress window), the search keys and
//    the name order made, the grid filled and its first screen drawn
//    (offscreen). Goal: under 1 s.
//  - FilterKeystroke: one key typed into the name filter, the grid listed
//    again and its first screen drawn; the rounds type "Santiago de
//    Compostela" letter by letter and then clear it, so the lists run from
//    all places to one. Goal: under 100 ms a key.
//  - FilterFirstLetter: the worst key, the first one ("m" and "s" in turn:
//    some 30,000 and 50,000 places shown).
// Run: contacts_import_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "contacts/forms/RLV_GetLugarGeo.h"

#include "bench/contacts/BenchDataUnit.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

const QString kAtlas = QStringLiteral(KESTRUNE_ATLAS_FILE);

void drawFirstScreen(TFormImportLugarGeo& dialog)
{
    benchmark::DoNotOptimize(dialog.SGListImport->viewport()->grab().toImage().constBits());
}

void BM_ImportDialogOpen(benchmark::State& state)
{
    BenchDataUnit();
    int rows = 0;
    for (auto _ : state) {
        TFormImportLugarGeo dialog;
        dialog.LoadFile(kAtlas);
        dialog.show();
        drawFirstScreen(dialog);
        rows = dialog.ImportModel()->rowCount();
    }
    state.counters["places"] = rows;
}

void runTyping(benchmark::State& state, const std::function<QString(int)>& text)
{
    BenchDataUnit();
    TFormImportLugarGeo dialog;
    dialog.LoadFile(kAtlas);
    dialog.show();
    int round = 0;
    double shown = 0;
    for (auto _ : state) {
        dialog.FilterName->setText(text(round++));
        drawFirstScreen(dialog);
        shown += dialog.ImportModel()->rowCount();
    }
    state.counters["shown"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
}

void BM_ImportFilterKeystroke(benchmark::State& state)
{
    const QString name = QStringLiteral("santiago de compostela");
    runTyping(state, [&](int round) { return name.left(round % (name.size() + 1)); });
}

void BM_ImportFilterFirstLetter(benchmark::State& state)
{
    runTyping(state, [](int round) { return round % 2 ? QStringLiteral("s") : QStringLiteral("m"); });
}

} // namespace

BENCHMARK(BM_ImportDialogOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFilterKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFilterFirstLetter)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
