// Reading an older contact file: a generated file of 100,000 persons with 3
// events each, read (and renumbered) as the converter does before writing.
// Counters: the file's size, and the peak resident memory during one
// reading above what the process held before it.
#include "bench/convert/BenchSupport.h"

#include "convert/RloReader.h"
#include "convert/RloRenumber.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace convert;

namespace {

void ReadGenerated(benchmark::State& state, bool renumber)
{
    const QString path = GeneratedRloFile(int(state.range(0)));
    double peakAbove = 0;
    size_t persons = 0;
    PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        memory.begin();
        state.ResumeTiming();
        {
            RloLists lists;
            RloReport report;
            ReadRLOFile(path, lists, report);
            if (renumber)
                RenumberAllIds(lists, report);
            persons = lists.Persons.size();
            benchmark::DoNotOptimize(report.Lines);
        }
        state.PauseTiming();
        peakAbove = std::max(peakAbove, memory.end());
        state.ResumeTiming();
    }
    state.counters["persons"] = double(persons);
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peakAbove;
}

void BM_ReadRloFile(benchmark::State& state) { ReadGenerated(state, false); }

void BM_ReadAndRenumberRloFile(benchmark::State& state) { ReadGenerated(state, true); }

BENCHMARK(BM_ReadRloFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndRenumberRloFile)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
