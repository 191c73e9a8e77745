// Aspect finding of the four wheels, as every recomputation (and every
// animation tick) runs it: 33 points and 12 cusps per wheel, all shown, the
// 30 definitions of an aspect file (11 active). Also its cost beside the
// point calculation of the same four charts.
#include "bench/EphemerisCheck.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_Dignity.h"

#include "bench/model/BenchCharts.h"
#include "tests/model/ChartFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>
#include <random>
#include <vector>

namespace {

using Charts = std::vector<std::unique_ptr<TDataRadix>>;

// Sets of four charts with random positions; the passes cycle through them.
std::vector<Charts> ChartSets(bool between)
{
    std::mt19937 random(1234);
    std::vector<Charts> sets(64);
    for (Charts& charts : sets) {
        for (int k = 0; k < 4; ++k) {
            auto chart = std::make_unique<TDataRadix>();
            FillRandomChart(*chart, random);
            chart->OwnCusps = chart->Cusps;
            chart->Divisions = chart->Cusps;
            chart->AspBetween = between && k > 0;
            charts.push_back(std::move(chart));
        }
    }
    return sets;
}

ChartRules Rules()
{
    ChartRules rules;
    rules.Definitions = UsualDefinitions();
    ShowDignityMatrix(kDignityModern, rules.MatDig);
    rules.IsAspEclipAsc = 1;
    return rules;
}

// The drawn aspects of the four wheels (CalcAspectsAllWheels). Arg 0: every
// wheel within itself; 1: wheels 2-4 against the first.
void BM_AspectsOfFourWheels(benchmark::State& state)
{
    const ChartRules rules = Rules();
    std::vector<Charts> sets = ChartSets(state.range(0) == 1);
    std::size_t n = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        Charts& charts = sets[n++ % sets.size()];
        CalcAspectsAllWheels(rules, charts, kOrbModeTemplate, 0);
        found += charts[0]->Aspects.size() + charts[3]->Aspects.size();
        benchmark::DoNotOptimize(charts[3]->Aspects.data());
    }
    state.counters["aspects/pass(w1+w4)"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(n));
}
BENCHMARK(BM_AspectsOfFourWheels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The ecliptic and mundane models of the four charts with their rulership,
// aspects and cross aspects (CalcModelAspects, CalcCrossAspects), which the
// recomputation adds once the main window is active.
void BM_ModelAspectsOfFourCharts(benchmark::State& state)
{
    const ChartRules rules = Rules();
    std::vector<Charts> sets = ChartSets(false);
    std::size_t n = 0;
    for (auto _ : state) {
        Charts& charts = sets[n++ % sets.size()];
        for (auto& chart : charts) {
            CalcModelAspects(rules, *chart);
            CalcCrossAspects(rules, *chart);
        }
        benchmark::DoNotOptimize(charts[3]->CrossAspects.data());
    }
}
BENCHMARK(BM_ModelAspectsOfFourCharts)->Unit(benchmark::kMicrosecond);

// Four computed charts (births, moved an hour each iteration as the
// animation moves them): their points and houses (CalcPlanets, divisions,
// own cusps, semi-arcs, Placidus, the ecliptic display), then their aspects
// (the models with their rulership, aspects and cross aspects, and the
// aspects of the four wheels), each timed on its own. The counter "ratio"
// is the aspects' time over the points' time.
void BM_AspectsOverPoints(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    EnsureEphemerisPath();
    ChartRules rules = Rules();
    // The 21 points of the ephemeris shown, the user points not (as the
    // recomputation benchmark).
    for (int i = 21; i < kPointCount; ++i)
        rules.ItemsShown[i] = false;
    const PointOptions options;
    Charts charts;
    for (const BenchPlace& p : kBenchPlaces) {
        auto chart = std::make_unique<TDataRadix>();
        chart->Event.Is_GMT = true;
        chart->Place.Lat = p.Lat;
        chart->Place.Lon = p.LonWest;
        charts.push_back(std::move(chart));
    }
    double offset = 0;
    Clock::duration points{}, aspects{};
    for (auto _ : state) {
        offset += kBenchStepDays;
        const auto t0 = Clock::now();
        for (int k = 0; k < 4; ++k) {
            TDataRadix& chart = *charts[k];
            chart.Event.DateEvento = LinearToDayCount(EncodeLinear(kBenchPlaces[k].Date) + offset);
            CalcPlanets(chart, options);
            CalcDivisions(chart);
            CalcOwnCusps(chart);
            CalcSemiArcs(chart);
            CalcSwissCusps(chart, 2);
            FillDisplayEcliptic(chart, 0);
        }
        const auto t1 = Clock::now();
        for (auto& chart : charts) {
            CalcModelAspects(rules, *chart);
            CalcCrossAspects(rules, *chart);
        }
        CalcAspectsAllWheels(rules, charts, kOrbModeTemplate, 0);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(charts[3]->Aspects.data());
        points += t1 - t0;
        aspects += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["points_us"] = std::chrono::duration<double, std::micro>(points).count() / n;
    state.counters["aspects_us"] = std::chrono::duration<double, std::micro>(aspects).count() / n;
    state.counters["ratio"] =
        std::chrono::duration<double>(aspects).count() / std::chrono::duration<double>(points).count();
}
BENCHMARK(BM_AspectsOverPoints)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
