// What the transit graphs compute after a change of dates: the
// day-by-day positions of the shown points over the span ("2 año", 728
// days, with the twelve usual points), the thirteen aspect series of one
// pair and the positions table, each on its own. The series is the
// ephemeris's share; the rest is the window's own.
#include "bench/EphemerisCheck.h"
#include "model/KSTR_EphemerisSeries.h"
#include "platform/DayCount.h"
#include "platform/Progress.h"
#include "tools/TransitSeries.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kDays = 727; // 362 days before the reference date and 365 after

TEvento slotEvent()
{
    TEvento e;
    e.DateEvento = EncodeDayCount({2024, 6, 1, 14, 30});
    e.TZ = 2;
    return e;
}

std::array<bool, kPointCount> usualPoints()
{
    std::array<bool, kPointCount> shown{};
    for (int i = 0; i < 12; ++i)
        shown[i] = true;
    return shown;
}

EphemerisSeries series()
{
    EphemerisSeries s;
    NullProgress progress;
    CalcEphemerisSeries(progress, false, slotEvent(), kDays, EncodeDayCount({2023, 6, 5}), usualPoints(),
                        PointOptions{}, s);
    return s;
}

void BM_EphemerisSeries(benchmark::State& state)
{
    const TEvento event = slotEvent();
    const auto shown = usualPoints();
    EphemerisSeries s;
    for (auto _ : state) {
        NullProgress progress;
        CalcEphemerisSeries(progress, false, event, kDays, EncodeDayCount({2023, 6, 5}), shown,
                            PointOptions{}, s);
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["days"] = kDays + 1;
}
BENCHMARK(BM_EphemerisSeries)->Unit(benchmark::kMillisecond);

void BM_AspectSeries(benchmark::State& state)
{
    const EphemerisSeries s = series();
    for (auto _ : state) {
        for (int k = 0; k < kTransitAspectCount; ++k)
            benchmark::DoNotOptimize(
                AspectLineSeries(s, 1, 123.4, TransitAspectAngle(k), TransitAspectBothSides(k)).data());
    }
}
BENCHMARK(BM_AspectSeries)->Unit(benchmark::kMicrosecond);

void BM_PositionsTable(benchmark::State& state)
{
    const EphemerisSeries s = series();
    const QStringList names(12, QStringLiteral("Sol"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TransitPositionsTable(names, names, DaysFromCivil(2023, 6, 5), kDays + 1, s).data());
}
BENCHMARK(BM_PositionsTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
