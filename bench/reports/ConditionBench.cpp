// Condition compilation and evaluation speed.
#include "reports/Report_Routines.h"

#include <benchmark/benchmark.h>

namespace {

// Answers by arithmetic on the index alone, so the times belong to the conditions and not to a
// chart calculation.
class BenchChart : public IConditionChart {
public:
    int displayIndex(int i) const override { return i; }
    int displaySign(int i) const override { return (i * 5) % 12; }
    int displayHouse(int i) const override { return 1 + (i * 7) % 12; }
    bool pointShown(int) const override { return true; }
    int cuspIndex(int c) const override { return c; }
    int cuspSign(int c) const override { return (c + 4) % 12; }
    // Point 2 in sign 4 gives 6 % 6 = 0 and so code 1; in sign 5 it gives code 0.
    int dignityCode(int j, int sign) const override { return (j + sign) % 6 == 0 ? 1 : 0; }
};

const char* const kPoints[] = {"Sol", "Lun", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "Nep", "Plu"};
const char* const kSigns[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                              "Lib", "Esc", "Sag", "Cap", "Acu", "Pis"};

// 10,000 distinct conditions of the shapes authors write.
QStringList DistinctConditions()
{
    QStringList texts;
    // The digits of n choose the parts: 10 points, 10 points, 12 signs, 12 houses, so texts repeat
    // only from n = 14,400 on. For n = 1234 the text is "Mar = Ari y oVen = 2 o !(C2 = Ari )".
    for (int n = 0; texts.size() < 10000; ++n) {
        const QString a = QString::fromLatin1(kPoints[n % 10]);
        const QString b = QString::fromLatin1(kPoints[(n / 10) % 10]);
        const QString s = QString::fromLatin1(kSigns[(n / 100) % 12]);
        const int house = 1 + (n / 1200) % 12;
        texts << QStringLiteral("%1 = %2 y o%3 = %4 o !(C%5 = %2 )").arg(a, s, b).arg(house).arg(house);
    }
    texts.removeDuplicates();
    return texts;
}

void BM_CompileAndEvaluate10000Conditions(benchmark::State& state)
{
    const QStringList texts = DistinctConditions();
    for (auto _ : state) {
        // A new evaluator in each iteration, so nothing compiled in an earlier one can be reused;
        // its construction is part of the time.
        ConditionEvaluator parser;
        parser.bindChart(BenchChart());
        int holds = 0;
        for (const QString& text : texts)
            holds += parser.evaluate(text).Holds ? 1 : 0;
        benchmark::DoNotOptimize(holds);
    }
    state.counters["conditions"] = double(texts.size());
}
BENCHMARK(BM_CompileAndEvaluate10000Conditions)->Unit(benchmark::kMillisecond);

void BM_EvaluateCompiledCondition(benchmark::State& state)
{
    ConditionEvaluator parser;
    parser.bindChart(BenchChart());
    TCStyleParser& p = parser.parser();
    // Translated and compiled once, outside the loop, which then evaluates by index only.
    const int index =
        p.AddExpression(TranslateCondition(QStringLiteral("Sol = Ari y oLun = 5 o !(C1 = Leo )")));
    for (auto _ : state)
        benchmark::DoNotOptimize(p.AsBoolean(index));
}
BENCHMARK(BM_EvaluateCompiledCondition)->Iterations(1000000);

// The translation of a condition in which one pair of the translation
// matches range(0) times ("Sol y " repeated): the time grows with the
// length of the text, not with its square.
void BM_TranslateLongCondition(benchmark::State& state)
{
    // Each repeat adds 6 characters, so the two runs translate 60,000 and 600,000; linear growth
    // shows as about ten times the time.
    const QString text = QStringLiteral("Sol y ").repeated(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateCondition(text).size());
    state.counters["matches"] = double(state.range(0));
}
BENCHMARK(BM_TranslateLongCondition)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NewConditionParser(benchmark::State& state)
{
    // The evaluator's destruction falls inside the timed loop too.
    for (auto _ : state) {
        ConditionEvaluator parser;
        benchmark::DoNotOptimize(&parser);
    }
}
BENCHMARK(BM_NewConditionParser)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
