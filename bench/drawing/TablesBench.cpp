// The aspect table and the statistics graphs of four charts against the
// aspect computation they show.
#include "bench/drawing/BenchMain.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_ChartRules.h"
#include "tests/drawing/DrawingFixtures.h"
#include "tools/forms/KSTR_AspectTable.h"
#include "tools/forms/KSTR_StatGraphs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

namespace {

// The aspects are computed once, in the constructor, so the two fill benchmarks time only the
// counting and showing of them.
struct Scene : SampleScene {
    DignityTables weights;
    ChartRules rules;
    QStringList names;
    Scene()
    {
        for (int i = 0; i < kPointCount; ++i)
            names << QStringLiteral("P%1").arg(i);
        // Items with ids up to 20 are shown, the others hidden. ItemsShown below is taken from
        // these flags, so this loop has to run first.
        for (auto& item : setup.Items)
            item.Shown = item.Id <= 20;
        rules.Definitions = lists.definitions;
        rules.ItemsShown = ShownFlagsById<kPointCount>(setup.Items);
        weights.PtosItemsView.fill(true);
        options.AspectFilter5 = true;
        // Chart 0 is the first side of each call: k = 0 passes it on both sides, k = 1 sets it
        // against the second chart.
        for (int k = 0; k < kRadixCount; ++k)
            CalcWheelAspects(rules, *charts[0], *charts[size_t(k)], k, 0, 0);
    }
};

void ComputeAspects(benchmark::State& state)
{
    Scene scene;
    // One iteration covers all kRadixCount wheels, as in the two benchmarks below, so the three
    // figures compare directly.
    for (auto _ : state)
        for (int k = 0; k < kRadixCount; ++k)
            CalcWheelAspects(scene.rules, *scene.charts[0], *scene.charts[size_t(k)], k, 0, 0);
}
BENCHMARK(ComputeAspects)->Unit(benchmark::kMicrosecond);

// Counting and filling the table's model (what the views hold), and the
// graphs' series, without painting.
void FillTablesAndGraphData(benchmark::State& state)
{
    Scene scene;
    AspectTable table;
    for (auto _ : state) {
        for (int k = 0; k < kRadixCount; ++k) {
            AspectTableInputs in{&scene.setup,         &scene.options,
                                 &scene.lists.context, scene.charts[size_t(k)].get(),
                                 QStringLiteral("R1"), &scene.weights};
            // The rebuild comes first because both graph calls take the statistics it returns.
            const TAspectStats stats = table.rebuild(in);
            benchmark::DoNotOptimize(AspectGraphs(stats, GraphPanel::ModelA, scene.setup, 0,
                                                  scene.lists.definitions, scene.names));
            benchmark::DoNotOptimize(SignGraphs(stats, GraphPanel::ModelA, scene.setup, 0, false));
        }
    }
}
BENCHMARK(FillTablesAndGraphData)->Unit(benchmark::kMicrosecond);

// The same with the graph views: one table and one graph panel per chart,
// as a window keeps them, refilled on every pass.
void FillTablesAndGraphViews(benchmark::State& state)
{
    Scene scene;
    // Made before the timed loop, so the figure leaves out the construction of tables and panels.
    std::array<AspectTable, kRadixCount> tables;
    std::array<StatGraphs, kRadixCount> graphs;
    for (auto _ : state) {
        for (int k = 0; k < kRadixCount; ++k) {
            AspectTableInputs in{&scene.setup,         &scene.options,
                                 &scene.lists.context, scene.charts[size_t(k)].get(),
                                 QStringLiteral("R1"), &scene.weights};
            const TAspectStats stats = tables[size_t(k)].rebuild(in);
            // SignGraphs is not called here, so the difference from the benchmark above is not the
            // cost of the views alone.
            graphs[size_t(k)].showGraphs(AspectGraphs(stats, GraphPanel::ModelA, scene.setup, 0,
                                                      scene.lists.definitions, scene.names));
        }
    }
}
BENCHMARK(FillTablesAndGraphViews)->Unit(benchmark::kMicrosecond);

} // namespace

// QApplication rather than QGuiApplication, since Qt widgets cannot be created without it.
int main(int argc, char** argv) { return RunGuiBenchmarks<QApplication>(argc, argv); }
