#include "platform/DayCount.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

// Readable failure messages.
void PrintTo(const CalendarDateTime& dt, std::ostream* os)
{
    *os << dt.year << "-" << dt.month << "-" << dt.day << " " << dt.hour << ":" << dt.minute << ":"
        << dt.second << "." << dt.msec;
}

namespace {

struct StoredCase {
    CalendarDateTime dt;
    double stored;
};

// Stored values worked out by hand from the rule "days since 1899-12-30, the
// time of day counting away from zero before that date".
const StoredCase kStoredCases[] = {
    {{1899, 12, 30, 0, 0, 0, 0}, 0.0},    {{1899, 12, 30, 6, 0, 0, 0}, 0.25},
    {{1899, 12, 29, 0, 0, 0, 0}, -1.0},   {{1899, 12, 29, 6, 0, 0, 0}, -1.25},
    {{1899, 12, 28, 18, 0, 0, 0}, -2.75}, {{1899, 12, 31, 18, 0, 0, 0}, 1.75},
    {{1900, 1, 1, 0, 0, 0, 0}, 2.0},      {{2000, 1, 1, 12, 0, 0, 0}, 36526.5},
    {{1800, 1, 1, 0, 0, 0, 0}, -36522.0},
};

class StoredDayCountTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredDayCountTest, EncodesAndDecodes)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(EncodeDayCount(c.dt), c.stored);
    EXPECT_EQ(DecodeDayCount(c.stored), c.dt);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredDayCountTest, ::testing::ValuesIn(kStoredCases));

TEST(DayCount, LinearValueIsContinuousAcrossTheZero)
{
    // 1899-12-29 06:00 is three quarters of a day before the zero.
    EXPECT_DOUBLE_EQ(DayCountToLinear(-1.25), -0.75);
    EXPECT_DOUBLE_EQ(LinearToDayCount(-0.75), -1.25);
    // Adding six hours to 1899-12-29 21:00 crosses midnight into 1899-12-30.
    const double start = EncodeDayCount({1899, 12, 29, 21, 0, 0, 0});
    const double later = LinearToDayCount(DayCountToLinear(start) + 0.25);
    EXPECT_EQ(DecodeDayCount(later), (CalendarDateTime{1899, 12, 30, 3, 0, 0, 0}));
    // And back again, two days earlier.
    const double earlier = LinearToDayCount(DayCountToLinear(later) - 2.0);
    EXPECT_EQ(DecodeDayCount(earlier), (CalendarDateTime{1899, 12, 28, 3, 0, 0, 0}));
    // A zone of +3 h applied to 1880-05-10 01:30 gives the previous evening.
    const double local = EncodeDayCount({1880, 5, 10, 1, 30, 0, 0});
    const double ut = LinearToDayCount(DayCountToLinear(local) - 3.0 / 24.0);
    EXPECT_EQ(DecodeDayCount(ut), (CalendarDateTime{1880, 5, 9, 22, 30, 0, 0}));
}

TEST(DayCount, MillisecondRoundingCarriesIntoTheNextDay)
{
    const double almost = 10.0 + (86'400'000.0 - 0.2) / 86'400'000.0;
    EXPECT_EQ(DecodeDayCount(almost), (CalendarDateTime{1900, 1, 10, 0, 0, 0, 0}));
    const double almostNegative = -10.0 - (86'400'000.0 - 0.2) / 86'400'000.0;
    EXPECT_EQ(DecodeDayCount(almostNegative), DecodeDayCount(-9.0));
    EXPECT_EQ(DecodeLinear(-0.2 / 86'400'000.0), (CalendarDateTime{1899, 12, 30, 0, 0, 0, 0}));
}

TEST(DayCount, RoundTripsEveryMillisecondFrom5000BCTo5000AD)
{
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<int> year(-4999, 5000), month(1, 12), day(1, 31), hour(0, 23),
        minute(0, 59), second(0, 59), msec(0, 999);
    int checked = 0;
    while (checked < 20000) {
        CalendarDateTime dt{year(rng), month(rng), day(rng), hour(rng), minute(rng), second(rng), msec(rng)};
        if (!IsValidDate(dt.year, dt.month, dt.day))
            continue;
        ++checked;
        ASSERT_EQ(DecodeDayCount(EncodeDayCount(dt)), dt)
            << dt.year << "-" << dt.month << "-" << dt.day << " " << dt.hour << ":" << dt.minute << ":"
            << dt.second << "." << dt.msec;
        ASSERT_EQ(DecodeLinear(EncodeLinear(dt)), dt);
        const double stored = EncodeDayCount(dt);
        ASSERT_EQ(DecodeDayCount(LinearToDayCount(DayCountToLinear(stored))), dt);
    }
    // The extremes and the days around the zero.
    for (const CalendarDateTime dt :
         {CalendarDateTime{-4999, 1, 1, 0, 0, 0, 0}, CalendarDateTime{5000, 12, 31, 23, 59, 59, 999},
          CalendarDateTime{1899, 12, 29, 23, 59, 59, 999}, CalendarDateTime{1899, 12, 30, 0, 0, 0, 1}})
        EXPECT_EQ(DecodeDayCount(EncodeDayCount(dt)), dt);
}

// The supported dates run from 1 January -9999 to 31 December 9999; a value
// outside, or one that is no number, is refused when decoded, never turned
// into a calendar date that does not exist.
TEST(DayCount, DecodingRefusesValuesOutsideTheSupportedDates)
{
    const double first = EncodeLinear({-9999, 1, 1});
    const double end = EncodeLinear({10000, 1, 1});
    EXPECT_EQ(DecodeLinear(first), (CalendarDateTime{-9999, 1, 1}));
    EXPECT_EQ(DecodeLinear(end - 1.0 / 86'400'000), (CalendarDateTime{9999, 12, 31, 23, 59, 59, 999}));
    EXPECT_EQ(DecodeDayCount(LinearToDayCount(first)), (CalendarDateTime{-9999, 1, 1}));

    const double inf = std::numeric_limits<double>::infinity();
    // A stored 1e300, a date moved by a zone of 1e20 hours, the days just
    // outside, and values that are no numbers.
    for (const double linear :
         {1e300, -1e300, 36526.0 - 1e20 / 24, end, first - 1e-6, std::nan(""), inf, -inf}) {
        EXPECT_THROW(DecodeLinear(linear), DateRangeError) << linear;
        EXPECT_THROW(DecodeDayCount(LinearToDayCount(linear)), DateRangeError) << linear;
        EXPECT_FALSE(IsSupportedLinear(linear)) << linear;
    }
    // The day index conversion refuses the same days, up to the ends of
    // its integer range, where the day arithmetic would overflow.
    int y = 0, m = 0, d = 0;
    for (const int64_t days : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                               int64_t(1) << 62, int64_t(end), int64_t(first) - 1})
        EXPECT_THROW(CivilFromDays(days, y, m, d), DateRangeError) << days;
    CivilFromDays(int64_t(end) - 1, y, m, d);
    EXPECT_EQ((CalendarDateTime{y, m, d}), (CalendarDateTime{9999, 12, 31}));
    try {
        DecodeDayCount(1e300);
        FAIL();
    } catch (const DateRangeError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(
                                "La fecha 1e+300 está fuera de las fechas admitidas (años -9999 a 9999)."));
    }
}

TEST(DayCount, CivilDaysAreContinuous)
{
    int y = 0, m = 0, d = 0;
    for (int64_t days = -2'600'000; days <= 1'200'000; days += 997) {
        CivilFromDays(days, y, m, d);
        ASSERT_TRUE(IsValidDate(y, m, d));
        ASSERT_EQ(DaysFromCivil(y, m, d), days);
    }
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_TRUE(IsValidDate(-4000, 2, 29));
}

// Julian days against Debian's swetest (fixtures/make_julian_days.sh).
TEST(DayCount, JulianDaysEqualSwetest)
{
    QFile file(QStringLiteral(KESTRUNE_TEST_DATA_DIR "/julian_days.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int rows = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        ASSERT_EQ(cols.size(), 2);
        const QStringList f = cols[0].split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 6);
        const CalendarDateTime dt{
            f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt(), 0};
        const double expected = cols[1].toDouble();
        // swetest prints five decimals.
        EXPECT_NEAR(DayCountToJulianDay(EncodeDayCount(dt)), expected, 0.6e-5) << line.toStdString();
        EXPECT_NEAR(LinearToJulianDay(EncodeLinear(dt)), expected, 0.6e-5) << line.toStdString();
        EXPECT_NEAR(DayCountToLinear(JulianDayToDayCount(expected)), JulianDayToLinear(expected), 1e-9);
        ++rows;
    }
    EXPECT_GE(rows, 15);
}

TEST(DayCount, DateAndTimeParts)
{
    EXPECT_DOUBLE_EQ(DayCountDatePart(-1.25), -1.0);
    EXPECT_DOUBLE_EQ(DayCountTimePart(-1.25), 0.25);
    EXPECT_DOUBLE_EQ(DayCountDatePart(36526.5), 36526.0);
    EXPECT_DOUBLE_EQ(DayCountTimePart(36526.5), 0.5);
}

} // namespace
