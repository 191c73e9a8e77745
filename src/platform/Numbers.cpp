/*
 * Turns doubles into integers with a range check, scales integers through 64 bits, and converts
 * between numbers and text without regard to the locale. Both float readers trim their input and
 * meet in parseAnySep, which works on bytes; the throwing and fallback forms wrap the optional
 * one. No state is kept between calls, so their order does not matter.
 */
#include "platform/Numbers.h"

#include "platform/KestruneError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// A double that does not fit an int64 (or is not a number) cannot be
// converted: the conversion is an invalid operation, as on the original
// platform, never an undefined cast.
int64_t checkedToInt64(double whole)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. The upper bound is exclusive because 2^63 is one more than the largest int64.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        throw KestruneError(QStringLiteral("Invalid floating point operation"));
    return static_cast<int64_t>(whole);
}

} // namespace

// nearbyint follows the current rounding mode, so halves go to even only while that is the
// default, to nearest.
int64_t Round(double x) { return checkedToInt64(std::nearbyint(x)); }

int64_t Trunc(double x) { return checkedToInt64(std::trunc(x)); }

double Frac(double x) { return x - std::trunc(x); }

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * static_cast<int64_t>(b);
    const bool negative = (product < 0) != (c < 0);
    // Work on magnitudes in unsigned 64 bits: |INT_MIN * INT_MIN| = 2^62 and
    // twice that still fits.
    const uint64_t n =
        product < 0 ? uint64_t(0) - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
    const uint64_t d =
        c < 0 ? uint64_t(0) - static_cast<uint64_t>(static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    // 7 * 1 / 2 gives (14 + 2) / 4 = 4 for 3.5, and -7 gives -4 because the sign is put back
    // afterwards.
    const uint64_t q = (2 * n + d) / (2 * d); // nearest, halves up
    // The bound is on the magnitude, so a result of exactly INT_MIN gives -1 as well.
    if (q > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return -1;
    const int64_t r = negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
    return static_cast<int>(r);
}

namespace {

// The number of a trimmed Latin-1 text.
std::optional<double> parseAnySep(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // A copy to write the separator into (on the stack for usual lengths).
    char small[64];
    // Declared outside the branch because bytes may point into it until the parse ends.
    std::string large;
    char* bytes = small;
    if (text.size() > sizeof small) {
        large.assign(text);
        bytes = large.data();
    } else {
        text.copy(small, text.size());
    }
    char* const end = bytes + text.size();
    // The text's own separator: when there is no "." but a ",", the first ","
    // is the decimal separator.
    if (std::find(bytes, end, '.') == end) {
        // One comma at most is replaced: "1,5" reads as 1.5, while "1,234,5" and "1.234,5" stop at
        // the comma left over and are refused below.
        char* const comma = std::find(bytes, end, ',');
        if (comma != end)
            *comma = '.';
    }
    // from_chars takes a leading minus but no plus.
    const char* first = bytes;
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, end, value, std::chars_format::general);
    // from_chars stops quietly at the first character it cannot use, hence the test against end.
    // It also reads "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

std::optional<double> TryStrToFloatAnySep(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    return parseAnySep(std::string_view(bytes.constData(), size_t(bytes.size())));
}

std::optional<double> TryStrToFloatAnySepBytes(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return parseAnySep(text);
}

double StrToFloatAnySep(const QString& text)
{
    if (auto v = TryStrToFloatAnySep(text))
        return *v;
    throw KestruneError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

double StrToFloatAnySepDef(const QString& text, double fallback)
{
    return TryStrToFloatAnySep(text).value_or(fallback);
}

std::optional<int64_t> TryStrToInt(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return std::nullopt;
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    bool negative = false;
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    // The prefix comes after the sign, so "-$10" is -16. "0x" with nothing behind it stays decimal
    // and fails at the x.
    int base = 10;
    if (first < last && *first == '$') {
        base = 16;
        ++first;
    } else if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        base = 16;
        first += 2;
    }
    if (first == last)
        return std::nullopt;
    // Read as unsigned so that 2^63, the magnitude of the smallest int64, fits; an unsigned read
    // also refuses a second sign, as in "--5".
    uint64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(first, last, magnitude, base);
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    if (negative) {
        if (magnitude > uint64_t(std::numeric_limits<int64_t>::max()) + 1)
            return std::nullopt;
        return magnitude == uint64_t(std::numeric_limits<int64_t>::max()) + 1
                   ? std::numeric_limits<int64_t>::min()
                   : -static_cast<int64_t>(magnitude);
    }
    if (magnitude > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

QString FloatToText(double x)
{
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    if (ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, ptr - buffer);
}

QString FloatToFixed(double x, int decimals)
{
    // The largest double has 309 digits before the point, so even with a sign there is room for 89
    // decimals. A text that does not fit gives "0".
    char buffer[400];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, ptr - buffer);
}
