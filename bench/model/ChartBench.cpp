// One chart as the recomputation makes it on every date step (33 points,
// divisions, own cusps, semi-arcs, one library house system, the ecliptic
// display), against a loop that makes only the bare Swiss Ephemeris calls
// for the same bodies and houses. Each iteration moves the moment by one
// hour, as the animation does, so the library cannot answer from its cache
// of the previous moment. The ratio of the two is the program's overhead.
#include "bench/EphemerisCheck.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "platform/DayCount.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <swephexp.h>

namespace {

constexpr double kStepDays = 1.0 / 24.0;
constexpr double kLatitude = 40.4167; // Madrid
constexpr double kLongitudeWest = 3.7;
constexpr int kPlacidus = 2;
constexpr int kBodies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 17, 18, 19, 20};

double startLinear() { return EncodeLinear({2000, 1, 1, 12, 0, 0, 0}); }

TDataRadix newChart()
{
    TDataRadix chart;
    chart.Event.Is_GMT = true;
    chart.Place.Lat = kLatitude;
    chart.Place.Lon = kLongitudeWest;
    return chart;
}

// The program's chart at a moment.
void programChart(TDataRadix& chart, double linear)
{
    const PointOptions options;
    chart.Event.DateEvento = LinearToDayCount(linear);
    CalcPlanets(chart, options);
    CalcDivisions(chart);
    CalcOwnCusps(chart);
    CalcSemiArcs(chart);
    CalcSwissCusps(chart, kPlacidus);
    FillDisplayEcliptic(chart, options.IdParteFortuna);
    benchmark::DoNotOptimize(chart.Points.data());
}

// Only the library calls the same chart needs.
void bareLibraryCalls(double linear)
{
    double xx[6];
    char serr[AS_MAXCH];
    double cusps[37], ascmc[10];
    const CalendarDateTime t = DecodeLinear(linear);
    const double jd =
        swe_julday(t.year, t.month, t.day, t.hour + t.minute / 60.0 + t.second / 3600.0 + t.msec / 3600000.0,
                   SE_GREG_CAL);
    const double jdET = jd + swe_deltat(jd);
    const double armc = swe_degnorm(swe_sidtime(jd) * 15.0 - kLongitudeWest);
    swe_calc(jd, SE_ECL_NUT, 0, xx, serr);
    const double eps = xx[0];
    for (const int body : kBodies)
        benchmark::DoNotOptimize(swe_calc(jdET, body, SEFLG_SPEED, xx, serr));
    swe_houses_armc(armc, kLatitude, eps, 'P', cusps, ascmc);
    benchmark::DoNotOptimize(cusps);
}

void BM_ProgramChart(benchmark::State& state)
{
    EnsureEphemerisPath();
    TDataRadix chart = newChart();
    double linear = startLinear();
    for (auto _ : state) {
        programChart(chart, linear);
        linear += kStepDays;
    }
}
BENCHMARK(BM_ProgramChart);

void BM_BareLibraryCalls(benchmark::State& state)
{
    EnsureEphemerisPath();
    double linear = startLinear();
    for (auto _ : state) {
        bareLibraryCalls(linear);
        linear += kStepDays;
    }
}
BENCHMARK(BM_BareLibraryCalls);

// Both in turn, each on its own run of moments half a step apart (so that
// neither finds the other's moment in the library's cache), timed
// separately: the machine's load falls on both alike, and the counter
// "ratio" is the program's time over the bare calls' time.
void BM_ProgramOverBareCalls(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    EnsureEphemerisPath();
    TDataRadix chart = newChart();
    double linear = startLinear();
    Clock::duration program{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        programChart(chart, linear);
        const auto t1 = Clock::now();
        bareLibraryCalls(linear + kStepDays / 2);
        const auto t2 = Clock::now();
        program += t1 - t0;
        bare += t2 - t1;
        linear += kStepDays;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["program_us"] = std::chrono::duration<double, std::micro>(program).count() / n;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["ratio"] =
        std::chrono::duration<double>(program).count() / std::chrono::duration<double>(bare).count();
}
BENCHMARK(BM_ProgramOverBareCalls);

// The program's own part alone, on a chart whose points are computed: the
// divisions, own cusps, semi-arcs and display entries.
void BM_ProgramOwnWork(benchmark::State& state)
{
    TDataRadix chart;
    chart.Event.DateEvento = LinearToDayCount(startLinear());
    chart.Event.Is_GMT = true;
    chart.Place.Lat = kLatitude;
    chart.Place.Lon = kLongitudeWest;
    CalcPlanets(chart, PointOptions{});
    for (auto _ : state) {
        CalcDivisions(chart);
        CalcOwnCusps(chart);
        CalcSemiArcs(chart);
        FillDisplayEcliptic(chart, 0);
        benchmark::DoNotOptimize(chart.Points.data());
    }
}
BENCHMARK(BM_ProgramOwnWork);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
