// One recomputation pass over four wheels (UpdateInfoAstro: points, houses,
// semi-arcs, models with their aspects and rulership, user points, the
// aspects of all wheels), as every date step and animation tick runs it,
// against the bare Swiss Ephemeris calls the same pass needs. Each
// iteration moves every slot by one hour, as the animation does, so the
// library cannot answer from its cache of the previous moment. The ratio
// is the program's cost over the library's. Also the return search, with
// the number of charts it computes.
#include "bench/EphemerisCheck.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Recompute.h"
#include "model/KSTR_Returns.h"
#include "platform/DayCount.h"

#include "bench/model/BenchCharts.h"
#include "tests/model/ChartFixtures.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <chrono>

namespace {

using Slots = std::vector<std::unique_ptr<TDataEvent>>;
using Charts = std::vector<std::unique_ptr<TDataRadix>>;

constexpr int kBodies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 17, 18, 19, 20};

struct Road {
    Slots EventSlots;
    Charts Radix;
    std::array<TRadixView, kRadixCount> Views = InitialRadixViews();
    std::vector<TInfoPlanetaFijo> UserPoints;
    RecomputeSettings Settings;
    double Offset = 0; // days added to every slot

    // activated: the main window was activated (the models with their
    // aspects and rulership are computed, as on every pass of the running
    // program); before that only the points, houses and drawn aspects.
    Road(int firstWheelSource, bool activated)
    {
        for (int k = 0; k < kEventSlotCount; ++k)
            EventSlots.push_back(std::make_unique<TDataEvent>());
        for (int k = 0; k < kRadixCount; ++k) {
            TEvento& e = EventSlots[k]->Event;
            e.Is_GMT = true;
            e.DateEvento = EncodeDayCount(kBenchPlaces[k].Date);
            EventSlots[k]->Place.Lat = kBenchPlaces[k].Lat;
            EventSlots[k]->Place.Lon = kBenchPlaces[k].LonWest;
            Radix.push_back(std::make_unique<TDataRadix>());
            Views[k].C = firstWheelSource;
        }
        AddDefaultFixedPoints(UserPoints);
        Settings.Rules.Definitions = UsualDefinitions();
        ShowDignityMatrix(kDignityModern, Settings.Rules.MatDig);
        Settings.Rules.IsAspEclipAsc = 1;
        // The chart setup shows the 21 points of the ephemeris and every
        // cusp; the user points are computed but not shown (they are saved
        // so).
        for (int i = kUserPointFirstIndex; i < kPointCount; ++i)
            Settings.Rules.ItemsShown[i] = false;
        Settings.Activated = activated;
        Settings.UserPoints = &UserPoints;
    }

    void step(double days)
    {
        Offset += days;
        for (int k = 0; k < kRadixCount; ++k)
            EventSlots[k]->Event.DateEvento = LinearToDayCount(EncodeLinear(kBenchPlaces[k].Date) + Offset);
    }

    void pass() { UpdateInfoAstro(Radix, EventSlots, Views, kOrbModeTemplate, 0, Settings); }
};

// The library calls a pass of four wheels needs: per chart the Julian day,
// delta T, sidereal time, obliquity, 18 bodies and one house system.
void bareCalls(double offset, char houseLetter)
{
    double xx[6];
    char serr[AS_MAXCH];
    double cusps[37], ascmc[10];
    for (const BenchPlace& p : kBenchPlaces) {
        const CalendarDateTime t = DecodeLinear(EncodeLinear(p.Date) + offset);
        const double jd =
            swe_julday(t.year, t.month, t.day,
                       t.hour + t.minute / 60.0 + t.second / 3600.0 + t.msec / 3600000.0, SE_GREG_CAL);
        const double jdET = jd + swe_deltat(jd);
        const double armc = swe_degnorm(swe_sidtime(jd) * 15.0 - p.LonWest);
        swe_calc(jd, SE_ECL_NUT, 0, xx, serr);
        const double eps = xx[0];
        for (const int body : kBodies)
            benchmark::DoNotOptimize(swe_calc(jdET, body, SEFLG_SPEED, xx, serr));
        if (houseLetter)
            swe_houses_armc(armc, p.Lat, eps, houseLetter, cusps, ascmc);
        benchmark::DoNotOptimize(cusps);
    }
}

// Args: the first wheel's house source (0 the own cusps: no library house
// system; 2 Placidus for the basis and the shown cusps of every wheel), and
// 1 after the main window's activation, 0 before.
void BM_UpdateInfoAstro(benchmark::State& state)
{
    EnsureEphemerisPath();
    Road road(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        road.step(kBenchStepDays);
        road.pass();
        benchmark::DoNotOptimize(road.Radix[3]->Aspects.data());
    }
}
BENCHMARK(BM_UpdateInfoAstro)->Args({0, 1})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMicrosecond);

void BM_BareLibraryCallsOfAPass(benchmark::State& state)
{
    EnsureEphemerisPath();
    const char letter = state.range(0) == 2 ? 'P' : 0;
    double offset = 0;
    for (auto _ : state) {
        offset += kBenchStepDays;
        bareCalls(offset, letter);
    }
}
BENCHMARK(BM_BareLibraryCallsOfAPass)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// Both in turn, each on its own run of moments half a step apart (neither
// finds the other's moment in the library's cache), timed separately; the
// counter "ratio" is the pass's time over the bare calls' time.
void BM_PassOverBareCalls(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    EnsureEphemerisPath();
    const int source = static_cast<int>(state.range(0));
    Road road(source, state.range(1) != 0);
    Clock::duration program{}, bare{};
    for (auto _ : state) {
        road.step(kBenchStepDays);
        const auto t0 = Clock::now();
        road.pass();
        const auto t1 = Clock::now();
        bareCalls(road.Offset + kBenchStepDays / 2, source == 2 ? 'P' : 0);
        const auto t2 = Clock::now();
        program += t1 - t0;
        bare += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pass_us"] = std::chrono::duration<double, std::micro>(program).count() / n;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["ratio"] =
        std::chrono::duration<double>(program).count() / std::chrono::duration<double>(bare).count();
}
BENCHMARK(BM_PassOverBareCalls)->Args({0, 1})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMicrosecond);

// A pass with every wheel moved: secondary progression, solar arc,
// primary and symbolic directions of points and cusps towards slot 5.
void BM_UpdateInfoAstroDirected(benchmark::State& state)
{
    EnsureEphemerisPath();
    Road road(2, true);
    road.EventSlots[4]->Event = road.EventSlots[0]->Event;
    road.EventSlots[4]->Event.DateEvento = EncodeDayCount({2030, 6, 1, 12, 0, 0, 0});
    road.Views[0] = TRadixView{3, 16, 0, 4, 0, 0, 0};
    road.Views[1] = TRadixView{4, 17, 1, 4, 0, 1, 1};
    road.Views[2] = TRadixView{2, 15, 2, 4, 0, 0, 0};
    road.Views[3] = TRadixView{5, 18, 3, 4, 0, 0, 0};
    for (auto _ : state) {
        road.step(kBenchStepDays);
        road.pass();
        benchmark::DoNotOptimize(road.Radix[3]->Aspects.data());
    }
}
BENCHMARK(BM_UpdateInfoAstroDirected)->Unit(benchmark::kMicrosecond);

// The solar (0) and lunar (1) return after a date, moved on by 37 days each
// time; "charts" counts the charts the search computed.
void BM_FindReturn(benchmark::State& state)
{
    EnsureEphemerisPath();
    const int kind = static_cast<int>(state.range(0));
    TDataRadix natal;
    natal.Event.Is_GMT = true;
    natal.Event.DateEvento = EncodeDayCount({1970, 1, 5, 8, 0, 0, 0});
    CalcPlanets(natal, PointOptions{});
    const double target = natal.Points[kind].Lon;
    double start = EncodeLinear({2020, 1, 1, 0, 0, 0, 0});
    long charts = 0, searches = 0, worst = 0;
    for (auto _ : state) {
        TDataEvent slot;
        slot.Event = natal.Event;
        slot.Event.DateEvento = LinearToDayCount(start);
        const ReturnSearch search = FindReturn(kind, target, slot, PointOptions{});
        if (!search.Found)
            state.SkipWithError("no return found");
        charts += search.Evaluations;
        worst = std::max<long>(worst, search.Evaluations);
        ++searches;
        start += 37;
    }
    state.counters["charts"] = static_cast<double>(charts) / static_cast<double>(searches);
    state.counters["charts_max"] = static_cast<double>(worst);
}
BENCHMARK(BM_FindReturn)->Arg(kReturnSolar)->Arg(kReturnLunar)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }
