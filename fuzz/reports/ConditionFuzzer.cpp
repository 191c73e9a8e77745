// Translates any condition text and evaluates it on a condition parser
// bound to a fixed chart: the translation ends and stays within six times
// the text's length (a lone "o" becomes "  or  "), and evaluation never
// throws.
#include "reports/Report_Routines.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class FixedChart : public IConditionChart {
public:
    int displayIndex(int i) const override { return i; }
    int displaySign(int i) const override { return (i * 5) % 12; }
    int displayHouse(int i) const override { return 1 + (i * 7) % 12; }
    bool pointShown(int i) const override { return i % 4 != 3; }
    int cuspIndex(int c) const override { return c; }
    int cuspSign(int c) const override { return (c + 4) % 12; }
    int dignityCode(int j, int sign) const override { return (j + sign) % 6 == 0 ? 1 : 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString translated = TranslateCondition(text);
    if (translated.size() > 6 * text.size())
        __builtin_trap();
    // One parser for many inputs, as in a report run: conditions cannot
    // change its variables, so earlier inputs leave only unknown names (NaN)
    // and cached texts behind. Renewed now and then to bound its memory.
    static std::unique_ptr<ConditionEvaluator> shared;
    static int uses = 0;
    if (!shared || ++uses % 10000 == 0) {
        shared = std::make_unique<ConditionEvaluator>();
        shared->bindChart(FixedChart());
    }
    ConditionEvaluator& parser = *shared;
    const ConditionOutcome first = parser.evaluate(text);
    const ConditionOutcome again = parser.evaluate(text);
    const bool random = translated.contains(QLatin1String("rand"), Qt::CaseInsensitive);
    if (!random && (first.Failed != again.Failed || first.Holds != again.Holds))
        __builtin_trap(); // a condition cannot change what it reads
    return 0;
}
