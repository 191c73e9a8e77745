// Reading an older contact file: a generated file of 100,000 persons with 3
// events each, read (and renumbered) as the converter does before writing.
// Counters: the file's size, and the peak resident memory during one
// reading above what the process held before it.
#include "RloFixture.h"

#include "convert/RloReader.h"
#include "convert/RloRenumber.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <map>
#include <string>

using namespace convert;

namespace {

// One generated file per size, kept for the whole run.
QString GeneratedFile(int persons)
{
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto& path = files[persons];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("generated_%1.rlo").arg(persons));
        rlofixture::WriteGeneratedFile(path, persons, 3);
    }
    return path;
}

// A line of /proc/self/status in MiB ("VmHWM": peak, "VmRSS": now).
double StatusMiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key + ":") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    }
    return 0;
}

// Starts a new peak of the resident memory (Linux: "5" into clear_refs).
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void ReadGenerated(benchmark::State& state, bool renumber)
{
    const QString path = GeneratedFile(int(state.range(0)));
    double peakAbove = 0;
    size_t persons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0); // hand freed memory back, so that this reading's pages count again
        ResetPeakMemory();
        const double before = StatusMiB("VmRSS");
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
        peakAbove = std::max(peakAbove, StatusMiB("VmHWM") - before);
        state.ResumeTiming();
    }
    state.counters["persons"] = double(persons);
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peakAbove;
}

void BM_ReadRloFile(benchmark::State& state)
{
    ReadGenerated(state, false);
}

void BM_ReadAndRenumberRloFile(benchmark::State& state)
{
    ReadGenerated(state, true);
}

BENCHMARK(BM_ReadRloFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndRenumberRloFile)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
