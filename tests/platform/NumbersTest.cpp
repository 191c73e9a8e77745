/*
 * Runs tables of hand-picked values, and one series of random ones, through the number helpers:
 * scaling, rounding, and turning numbers into text and back. Two rounding rules live side by side
 * here: MulDiv sends halves away from zero, while Round sends them to the even neighbour. Input
 * that cannot be converted ends in a marker value, an empty optional, a default or a
 * KestruneError, depending on the function.
 */
#include "platform/Numbers.h"
#include "platform/KestruneError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

struct MulDivCase {
    int a, b, c, expected;
};

// Expected values worked out by hand: a*b/c rounded to nearest, halves away
// from zero; -1 for division by zero and for results beyond an int.
const MulDivCase kMulDivCases[] = {
    {10, 50, 100, 5},
    {3, 1, 2, 2},
    {1, 1, 2, 1},
    {-1, 1, 2, -1},
    {-3, 1, 2, -2},
    {3, -1, 2, -2},
    {3, 1, -2, -2},
    {-3, -1, 2, 2},
    {-3, 1, -2, 2},
    {1, 1, 3, 0},
    {2, 1, 3, 1},
    {-2, 1, 3, -1},
    {600, 140, 100, 840},
    {765, 140, 100, 1071},
    {5, 7, 0, -1},
    {0, 7, 0, -1},
    {0, 123, 45, 0},
    {2147483647, 2, 2, 2147483647},
    {2147483647, 2, 1, -1},
    {-2147483647, 2, 1, -1},
    {65536, 65536, 65536, 65536},
    {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -1},
};

class MulDivTest : public ::testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsHalvesAwayFromZero)
{
    const auto& c = GetParam();
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

INSTANTIATE_TEST_SUITE_P(Table, MulDivTest, ::testing::ValuesIn(kMulDivCases));

struct RoundCase {
    double x;
    int64_t round, trunc;
};

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, while 2.5001 is past the tie and
// gives 3. Trunc drops the fraction toward zero: -2.7 gives -2, where Round gives -3.
const RoundCase kRoundCases[] = {
    {0.5, 0, 0},    {1.5, 2, 1},    {2.5, 2, 2},    {3.5, 4, 3},
    {-0.5, 0, 0},   {-1.5, -2, -1}, {-2.5, -2, -2}, {2.4999, 2, 2},
    {2.5001, 3, 2}, {-2.7, -3, -2}, {0.0, 0, 0},    {1e12 + 0.5, 1000000000000, 1000000000000},
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, HalvesToEvenAndTruncTowardZero)
{
    const auto& c = GetParam();
    EXPECT_EQ(Round(c.x), c.round) << c.x;
    EXPECT_EQ(Trunc(c.x), c.trunc) << c.x;
}

INSTANTIATE_TEST_SUITE_P(Table, RoundTest, ::testing::ValuesIn(kRoundCases));

TEST(RoundTrunc, ValuesBeyondAnIntegerAreAnInvalidOperation)
{
    // The limit of int64_t is about 9.22e18, so 1e19 is out of range either way; NaN and the
    // infinities have no integer value.
    for (const double x : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e19, -1e19}) {
        EXPECT_THROW(Round(x), KestruneError) << x;
        EXPECT_THROW(Trunc(x), KestruneError) << x;
    }
    // Close to the lower limit but still inside it, so it must convert without an error.
    EXPECT_EQ(Trunc(-9.2e18), int64_t(-9200000000000000000));
}

TEST(Frac, KeepsTheSign)
{
    EXPECT_DOUBLE_EQ(Frac(2.25), 0.25);
    EXPECT_DOUBLE_EQ(Frac(-2.25), -0.25);
}

// Where ok is false, value is not looked at.
struct FloatTextCase {
    const char* text;
    bool ok;
    double value;
};

// A comma or a dot may be the decimal separator, but one text may not hold two of them: "1.234,5"
// is refused, not read as 1234.5. The words "inf" and "nan" are refused too, though common C
// parsers accept them.
const FloatTextCase kFloatCases[] = {
    {"12.5", true, 12.5}, {"12,5", true, 12.5},       {" -3,25 ", true, -3.25}, {"+7", true, 7},
    {"1e-5", true, 1e-5}, {"36526.5", true, 36526.5}, {"1.234,5", false, 0},    {"", false, 0},
    {"   ", false, 0},    {"abc", false, 0},          {"12.5x", false, 0},      {"inf", false, 0},
    {"nan", false, 0},    {"1,2,3", false, 0},        {"-0", true, 0},
};

class StrToFloatAnySepTest : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(StrToFloatAnySepTest, ReadsEitherSeparator)
{
    const auto& c = GetParam();
    const auto v = TryStrToFloatAnySep(QString::fromUtf8(c.text));
    // An assertion that ends the test, because *v is read below and must hold a value there.
    ASSERT_EQ(v.has_value(), c.ok) << c.text;
    // The bytes of an ASCII text read alike (an SQL function reads them so).
    if (QString::fromUtf8(c.text).toLatin1() == QByteArray(c.text)) {
        const auto b = TryStrToFloatAnySepBytes(c.text);
        EXPECT_EQ(b, v) << c.text;
    }
    if (c.ok) {
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    } else {
        EXPECT_THROW(StrToFloatAnySep(QString::fromUtf8(c.text)), KestruneError);
        // 42 is no value in the table, so getting it back shows that the default was used.
        EXPECT_EQ(StrToFloatAnySepDef(QString::fromUtf8(c.text), 42.0), 42.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StrToFloatAnySepTest, ::testing::ValuesIn(kFloatCases));

TEST(FloatToText, WritesDotAndReadsBackExactly)
{
    EXPECT_EQ(FloatToText(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(FloatToText(-1.25), QStringLiteral("-1.25"));
    EXPECT_EQ(FloatToText(36526.5), QStringLiteral("36526.5"));
    EXPECT_EQ(FloatToText(3.0), QStringLiteral("3"));

    // A fixed seed gives the same series on each run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> dist(-3e6, 3e6);
    for (int i = 0; i < 2000; ++i) {
        const double x = dist(rng);
        const QString text = FloatToText(x);
        EXPECT_FALSE(text.contains(QLatin1Char(',')));
        // Compared exactly, not within a tolerance: the text must carry enough digits to give back
        // the very same double.
        EXPECT_EQ(StrToFloatAnySep(text), x) << text.toStdString();
    }
}

TEST(FloatToFixed, UsesDot)
{
    EXPECT_EQ(FloatToFixed(2.5, 2), QStringLiteral("2.50"));
    EXPECT_EQ(FloatToFixed(-0.125, 1), QStringLiteral("-0.1"));
}

TEST(TryStrToInt, DecimalAndHex)
{
    EXPECT_EQ(TryStrToInt(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(TryStrToInt(QStringLiteral("-7")), -7);
    EXPECT_EQ(TryStrToInt(QStringLiteral("$FF")), 255);
    EXPECT_EQ(TryStrToInt(QStringLiteral("0x10")), 16);
    EXPECT_FALSE(TryStrToInt(QStringLiteral("4.5")));
    EXPECT_FALSE(TryStrToInt(QStringLiteral("")));
    // Too large for 64 bits: refused, not wrapped or clipped.
    EXPECT_FALSE(TryStrToInt(QStringLiteral("99999999999999999999")));
    // The lowest value needs care: its digits without the sign are one more than the largest
    // int64_t, so reading them as positive and negating afterwards would overflow.
    EXPECT_EQ(TryStrToInt(QStringLiteral("-9223372036854775808")), std::numeric_limits<int64_t>::min());
}

} // namespace
