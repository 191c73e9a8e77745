// A user point's expression of range(0) pieces ("p01+p02-c01+..."), split
// and evaluated as every recomputation does: the time grows with the length
// of the expression, not with its square.
#include "model/KSTR_FixedPoints.h"

#include <benchmark/benchmark.h>

namespace {

QString longExpression(int64_t pieces)
{
    const QString three[] = {QStringLiteral("p01+"), QStringLiteral("p02-"), QStringLiteral("c01+")};
    QString text;
    for (int64_t i = 0; i < pieces; ++i)
        text += three[i % 3];
    text.chop(1);
    return text;
}

void BM_SplitPointFormula(benchmark::State& state)
{
    const QString expression = longExpression(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitPointFormula(expression).size());
    state.counters["pieces"] = double(state.range(0));
}
BENCHMARK(BM_SplitPointFormula)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EvalPointFormula(benchmark::State& state)
{
    const QString expression = longExpression(state.range(0));
    std::vector<TInfoPlanetaAstrologia> display(33);
    std::vector<TInfoCasaAstrologia> cusps(12);
    display[0].Position = 10;
    display[1].Position = 20;
    cusps[0].Value = 100;
    const std::vector<TInfoPlanetaFijo> points;
    for (auto _ : state)
        benchmark::DoNotOptimize(EvalPointFormula(expression, display, cusps, points));
    state.counters["pieces"] = double(state.range(0));
}
BENCHMARK(BM_EvalPointFormula)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
