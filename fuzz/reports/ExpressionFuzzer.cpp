// Compiles and evaluates any text. The first byte picks the parser's
// settings: bit 0 C spellings, bit 1 "," decimal and ";" argument separator,
// bit 2 no folding, bit 3 the rest read as UTF-8 (else Latin-1).
#include "reports/ParseExpr.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const uint8_t mode = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const QString expression =
        (mode & 8) ? QString::fromUtf8(text, length) : QString::fromLatin1(text, length);
    const bool comma = (mode & 2) != 0;
    TCStyleParser parser(comma ? QLatin1Char(',') : QLatin1Char('.'),
                         comma ? QLatin1Char(';') : QLatin1Char(','));
    if (!(mode & 1))
        parser.SetCStyle(false);
    parser.SetOptimize(!(mode & 4));
    double values[8] = {0, 1, -1, 2.5, 1e300, -7, 0.5, 12};
    for (int i = 0; i < 8; ++i)
        parser.DefineVariable(QStringLiteral("v%1").arg(i), &values[i]);
    try {
        const int index = parser.AddExpression(expression);
        parser.Evaluate(index);
        // The text in other letter case comes from the cache: the same entry.
        QString upper = expression;
        for (QChar& c : upper)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 32);
        if (!expression.isEmpty() && parser.AddExpression(upper) != index)
            __builtin_trap();
        parser.Evaluate(index);
        parser.AsBoolean(index);
    } catch (const EParserException&) {
    }
    return 0;
}
