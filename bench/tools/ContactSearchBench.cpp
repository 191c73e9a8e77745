// The contacts search over ten years (2020-2030), one run per point index
// 0-12 and one of all of them in a row, with the major aspects (0, 60, 90,
// 120, 180) to one chart point. Counters: contacts found, evaluations (one
// ephemeris request each) and the evaluations spent per contact measuring
// it (the scan's own steps left out). The program fails at start when the
// ephemeris files cannot be read: the library would fall back to its
// analytical theory and every figure would change.
#include "bench/EphemerisCheck.h"
#include "model/KSTR_AstroCalc.h"
#include "platform/DayCount.h"
#include "tools/ContactSearch.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kTarget = 123.456; // the chart point, degrees

ContactSearchInput searchOf(int point)
{
    ContactSearchInput in;
    in.Point = point;
    in.Target = kTarget;
    in.Aspects = {0, 60, 90, 120, 180};
    in.Orb = 0.5;
    in.Start = EncodeDayCount({2020, 1, 1, 0, 0, 0, 0});
    in.End = EncodeDayCount({2030, 1, 1, 0, 0, 0, 0});
    in.Frame.Is_GMT = true;
    in.Description = QStringLiteral("bench");
    return in;
}

void report(benchmark::State& state, long evaluations, long measuring, std::size_t contacts)
{
    state.counters["contacts"] = double(contacts);
    state.counters["evaluations"] = double(evaluations);
    state.counters["evals/contact"] = contacts ? double(measuring) / double(contacts) : 0.0;
}

void BM_ContactSearchPoint(benchmark::State& state)
{
    const ContactSearchInput in = searchOf(int(state.range(0)));
    ContactSearchResult r;
    for (auto _ : state) {
        r = CalculateContacts(in);
        benchmark::DoNotOptimize(r.Contacts.data());
    }
    if (!r.Error.isEmpty())
        state.SkipWithError(r.Error.toStdString().c_str());
    report(state, r.Evaluations, r.MeasureEvaluations, r.Contacts.size());
}
BENCHMARK(BM_ContactSearchPoint)->DenseRange(0, 12)->Unit(benchmark::kMillisecond);

void BM_ContactSearchEveryPoint(benchmark::State& state)
{
    long evaluations = 0, measuring = 0;
    std::size_t contacts = 0;
    for (auto _ : state) {
        evaluations = measuring = 0;
        contacts = 0;
        for (int p = 0; p < kContactPointCount; ++p) {
            const ContactSearchResult r = CalculateContacts(searchOf(p));
            evaluations += r.Evaluations;
            measuring += r.MeasureEvaluations;
            contacts += r.Contacts.size();
        }
    }
    report(state, evaluations, measuring, contacts);
}
BENCHMARK(BM_ContactSearchEveryPoint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
