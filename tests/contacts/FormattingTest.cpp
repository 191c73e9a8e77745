// The text forms of event dates, coordinates, date differences and person
// names. Expected texts are written out by hand; weekdays are from the
// calendar (1899-12-29 and 2024-03-15 were Fridays, 2000-01-01 a Saturday).

#include "contacts/RLV_Formatting.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "platform/DayCount.h"

#include "tests/contacts/DataUnits.h"
#include "tests/contacts/QtPrinters.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Sets the default locale for the lifetime of the scope.
class ScopedLocale {
public:
    // The default locale is shared by the whole process. m_previous is initialised before this
    // body runs, and a default-constructed QLocale takes the current default, so it holds the
    // locale to return to. Overlapping scopes have to end in reverse order of their start.
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

// ---------------------------------------------------------------------------
// Event date and time

struct EventTextCase {
    // Also becomes the test name in the suite below, so it has to be unique and made of letters,
    // digits and underscores.
    const char* name;
    CalendarDateTime stored; // DateEvento as a calendar date-time
    double tz;               // hours, east-positive
    bool isGmt;              // the stored time is universal time
    // Forms 0 to 17 give text; a number outside them gives an empty string.
    int format;
    bool asGMT;
    const char* text;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// EventTextCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const EventTextCase& c, std::ostream* os) { *os << c.name; }

class EventDateTimeTest : public ::testing::TestWithParam<EventTextCase> {
protected:
    // Lives as long as the fixture object, which GoogleTest makes anew for each case. The English
    // month and weekday names in the table therefore don't depend on the machine's settings.
    ScopedLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

TEST_P(EventDateTimeTest, ShowsTheFormsOfTheTable)
{
    const EventTextCase& c = GetParam();
    TEvento event;
    // The day count has its zero at 1899-12-30 and the time of day as a fraction, so kEvening
    // becomes about 45366.979.
    event.DateEvento = EncodeDayCount(c.stored);
    event.TZ = c.tz;
    // Decides which way the zone is applied. With false, universal time is the stored time minus
    // TZ (23:30 at +2 gives 21:30); with true, local time is the stored time plus TZ (21:30 gives
    // 23:30).
    event.Is_GMT = c.isGmt;
    EXPECT_EQ(FormatEventDateTime(event, c.format, c.asGMT), QString::fromUtf8(c.text));
}

// 2024-03-15 23:30:00 local time in zone +2.
constexpr CalendarDateTime kEvening{2024, 3, 15, 23, 30, 0, 0};

// Forms 8 to 10 are the date of form 0 followed by the times of forms 5 to 7, and forms 11 to 13
// join those times to a short date without weekday. Forms 12 and 15 expect the same text. A form
// outside the range stays empty even when GMT is asked for. Before day zero a zone can't simply be
// added to the stored number: 1899-12-29 01:00 is about -1.0417, and taking 2/24 from it gives
// -1.125, which reads as 03:00 on the same day instead of 23:00 on the day before.
INSTANTIATE_TEST_SUITE_P(
    Forms, EventDateTimeTest,
    ::testing::Values(
        EventTextCase{"f0", kEvening, 2, false, 0, false, "March 15 de 2024, Friday"},
        EventTextCase{"f1", kEvening, 2, false, 1, false, "Mar 15 2024, Friday"},
        EventTextCase{"f2", kEvening, 2, false, 2, false, "Mar-15-2024, Friday"},
        EventTextCase{"f3", kEvening, 2, false, 3, false, "Mar 15 2024"},
        EventTextCase{"f4", kEvening, 2, false, 4, false, "3 15  2024, Friday"},
        EventTextCase{"f5", kEvening, 2, false, 5, false, "11:30:00 pm  ( 23:30:00 )"},
        EventTextCase{"f6", kEvening, 2, false, 6, false, "11:30:00 pm"},
        EventTextCase{"f7", kEvening, 2, false, 7, false, "23:30:00"},
        EventTextCase{"f8", kEvening, 2, false, 8, false,
                      "March 15 de 2024, Friday, 11:30:00 pm  ( 23:30:00 )"},
        EventTextCase{"f9", kEvening, 2, false, 9, false, "March 15 de 2024, Friday, 11:30:00 pm"},
        EventTextCase{"f10", kEvening, 2, false, 10, false, "March 15 de 2024, Friday, 23:30:00"},
        EventTextCase{"f11", kEvening, 2, false, 11, false, "Mar-15-2024, 11:30:00 pm  ( 23:30:00 )"},
        EventTextCase{"f12", kEvening, 2, false, 12, false, "Mar-15-2024, 11:30:00 pm"},
        EventTextCase{"f13", kEvening, 2, false, 13, false, "Mar-15-2024, 23:30:00"},
        EventTextCase{"f14", kEvening, 2, false, 14, false, "Mar-15-2024, 23:30"},
        EventTextCase{"f15", kEvening, 2, false, 15, false, "Mar-15-2024, 11:30:00 pm"},
        EventTextCase{"f16", kEvening, 2, false, 16, false, "Mar-15-2024, 11:30 pm"},
        EventTextCase{"f17", kEvening, 2, false, 17, false, " +2h:00m"},
        EventTextCase{"above_17", kEvening, 2, false, 18, false, ""},
        EventTextCase{"negative_format", kEvening, 2, false, -1, true, ""},
        // 23:30 local at +2 is 21:30 universal time; " GMT" follows every form.
        EventTextCase{"f7_gmt", kEvening, 2, false, 7, true, "21:30:00 GMT"},
        EventTextCase{"f17_gmt", kEvening, 2, false, 17, true, " +2h:00m GMT"},
        EventTextCase{"gmt_crosses_midnight",
                      {2024, 3, 16, 0, 30, 0, 0},
                      2,
                      false,
                      13,
                      true,
                      "Mar-15-2024, 22:30:00 GMT"},
        // A stored universal time: the local time adds the zone.
        EventTextCase{"stored_gmt_local", {2024, 3, 15, 21, 30, 0, 0}, 2, true, 7, false, "23:30:00"},
        EventTextCase{"stored_gmt_gmt", {2024, 3, 15, 21, 30, 0, 0}, 2, true, 7, true, "21:30:00 GMT"},
        EventTextCase{"west_zone_next_day",
                      {2024, 3, 15, 20, 0, 0, 0},
                      -5,
                      false,
                      13,
                      true,
                      "Mar-16-2024, 1:00:00 GMT"},
        // Zones.
        EventTextCase{"zone_minus_3_5", kEvening, -3.5, false, 17, false, " -3h:30m"},
        EventTextCase{"zone_minus_3_5_gmt", kEvening, -3.5, false, 17, true, " -3h:30m GMT"},
        EventTextCase{"zone_5_75", kEvening, 5.75, false, 17, false, " +5h:45m"},
        EventTextCase{"zone_0", kEvening, 0, false, 17, false, " +0h:00m"},
        EventTextCase{"zone_third_of_an_hour", kEvening, 10.0 / 3.0, false, 17, false, " +3h:20m"},
        EventTextCase{"zone_14", kEvening, 14, false, 17, false, " +14h:00m"},
        // The 12-hour clock, and seconds that are cut, not rounded.
        EventTextCase{"after_midnight", {2000, 1, 1, 0, 5, 9, 0}, 0, false, 6, false, "12:05:09 am"},
        EventTextCase{"noon", {2000, 1, 1, 12, 0, 0, 0}, 0, false, 5, false, "12:00:00 pm  ( 12:00:00 )"},
        EventTextCase{"seconds_cut", {2000, 1, 1, 23, 59, 59, 900}, 0, false, 7, false, "23:59:59"},
        EventTextCase{"saturday", {2000, 1, 1, 9, 0, 0, 0}, 0, false, 2, false, "Jan-1-2000, Saturday"},
        // A negative day count (1899-12-29 06:00 is stored as -1.25).
        EventTextCase{"negative_day_count",
                      {1899, 12, 29, 6, 0, 0, 0},
                      0,
                      false,
                      8,
                      false,
                      "December 29 de 1899, Friday, 6:00:00 am  ( 6:00:00 )"},
        EventTextCase{"negative_day_count_gmt",
                      {1899, 12, 29, 6, 0, 0, 0},
                      2,
                      false,
                      13,
                      true,
                      "Dec-29-1899, 4:00:00 GMT"},
        EventTextCase{"negative_day_count_across_midnight",
                      {1899, 12, 29, 1, 0, 0, 0},
                      2,
                      false,
                      13,
                      true,
                      "Dec-28-1899, 23:00:00 GMT"},
        EventTextCase{"negative_day_count_into_day_zero",
                      {1899, 12, 29, 23, 0, 0, 0},
                      -2,
                      false,
                      13,
                      true,
                      "Dec-30-1899, 1:00:00 GMT"},
        EventTextCase{"four_digit_year", {800, 7, 4, 12, 0, 0, 0}, 0, false, 3, false, "Jul 4 0800"}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole part counts days back from 1899-12-30 and the size of the fraction is the time of day,
// so 06:00 on the day before is -1 with 0.25 written after it. A straight time line would give
// -0.75 instead.
TEST(EventDateTime, NegativeDayCountIsStoredAwayFromZero)
{
    // The cases above rely on this encoding of 1899-12-29 06:00.
    EXPECT_EQ(EncodeDayCount({1899, 12, 29, 6, 0, 0, 0}), -1.25);
}

// A date stored as 1e300, or moved out of the supported dates by a zone of
// 1e20 hours, is refused with the date error in every form, the zone's too.
TEST(EventDateTime, ADateOutsideTheSupportedOnesIsRefusedInEveryForm)
{
    TEvento farOff;
    farOff.DateEvento = 1e300;
    TEvento farZone;
    farZone.DateEvento = 36526.5;
    // The stored date itself, noon on 2000-01-01, is in range. Only the move to universal time
    // takes it out, which is why this event is formatted with asGMT set.
    farZone.TZ = 1e20;
    for (int format = 0; format <= kLastEventDateTimeFormat; ++format) {
        // The last form writes the zone alone, so the far-off date is not expected to be refused
        // there when no universal time is asked for.
        if (format != kLastEventDateTimeFormat) {
            EXPECT_THROW(FormatEventDateTime(farOff, format, false), DateRangeError) << format;
        }
        EXPECT_THROW(FormatEventDateTime(farZone, format, true), DateRangeError) << format;
    }
    // The first date is a raw day count far out of range, the second is 2000-01-01.
    EXPECT_THROW(FormatDateDifference(false, 1e300, 36526), DateRangeError);
}

// Only the names follow the locale: the order of the parts and the word "de" are the same as in
// the English form 0. Spanish month and weekday names are in lower case.
TEST(EventDateTime, NamesMonthsAndWeekdaysInTheDefaultLocale)
{
    ScopedLocale spanish{QLocale(QLocale::Spanish, QLocale::Spain)};
    TEvento event;
    event.DateEvento = EncodeDayCount(kEvening);
    EXPECT_EQ(FormatEventDateTime(event, 0, false), QStringLiteral("marzo 15 de 2024, viernes"));
}

// ---------------------------------------------------------------------------
// Angles

// d° m' s" as decimal degrees, with the sign of d.
double dms(double d, double m, double s)
{
    // Minutes and seconds are given as positive numbers and the sign comes from d alone, so
    // dms(-33, 59, 59.7) is about -33.99992. An angle between -1 and 0 can't be written this way,
    // which is why the half degree south is given as -0.5.
    const double v = std::fabs(d) + m / 60.0 + s / 3600.0;
    return d < 0 ? -v : v;
}

struct AngleCase {
    const char* name;
    double value;
    // 0 writes no letter, 1 is a longitude and 2 a latitude. Positive longitudes are west, so
    // -58.4 is shown as E; positive latitudes are north. Zero counts as positive.
    int hemisphere;
    const char* text;
};

void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class FormatAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(FormatAngleTest, WritesDegreesMinutesSecondsAndHemisphere)
{
    const AngleCase& c = GetParam();
    EXPECT_EQ(FormatAngle(c.value, c.hemisphere), QString::fromUtf8(c.text));
}

// The sign appears only as the letter, and only the degrees are padded, to two digits. Seconds are
// rounded before the carry is settled: 33° 59' 59.7" rounds to 60 seconds, which makes 60 minutes
// and then 34° 0' 0". Values such as 59.5 seconds are rarely exact once turned into decimal
// degrees, so the half has to round up even if the double lies a hair below it.
INSTANTIATE_TEST_SUITE_P(
    Angles, FormatAngleTest,
    ::testing::Values(AngleCase{"south_half_degree", -0.5, 2, "00° 30' 0\" S"},
                      AngleCase{"north_half_degree", 0.5, 2, "00° 30' 0\" N"},
                      AngleCase{"zero_is_west_and_north", 0, 1, "00° 0' 0\" W"},
                      AngleCase{"east", -58.4, 1, "58° 24' 0\" E"},
                      AngleCase{"three_digit_degrees", dms(123, 4, 5), 1, "123° 4' 5\" W"},
                      AngleCase{"no_hemisphere", dms(5, 7, 3), 0, "05° 7' 3\""},
                      // The antimeridian keeps its degrees, east or west.
                      AngleCase{"longitude_180_west", 180, 1, "180° 0' 0\" W"},
                      AngleCase{"longitude_180_east", -180, 1, "180° 0' 0\" E"},
                      // Seconds round to the nearest, halves up; 60 carries.
                      AngleCase{"seconds_59_49", dms(10, 20, 59.49), 2, "10° 20' 59\" N"},
                      AngleCase{"seconds_59_5", dms(10, 20, 59.5), 2, "10° 21' 0\" N"},
                      AngleCase{"seconds_59_95", dms(10, 20, 59.95), 2, "10° 21' 0\" N"},
                      AngleCase{"seconds_30_5", dms(10, 20, 30.5), 2, "10° 20' 31\" N"},
                      AngleCase{"carry_into_degrees", dms(-33, 59, 59.7), 2, "34° 0' 0\" S"},
                      AngleCase{"carry_to_the_antimeridian", dms(-179, 59, 59.6), 1, "180° 0' 0\" E"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
    const char* name;
    // The angle at which the result starts again from zero: 180 gives zero degrees when this is
    // 180, but would stay 180 when it is 360.
    double full;
    double x;
    AngleDms parts;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitAngleDmsTest : public ::testing::TestWithParam<SplitCase> {};

// Degrees and minutes have to match exactly, since a missed carry would show there. Seconds get a
// small tolerance for the floating-point error of the decimal input.
TEST_P(SplitAngleDmsTest, GivesDegreesMinutesAndSeconds)
{
    const SplitCase& c = GetParam();
    const AngleDms parts = SplitAngleDms(c.full, c.x);
    EXPECT_EQ(parts.Degrees, c.parts.Degrees);
    EXPECT_EQ(parts.Minutes, c.parts.Minutes);
    EXPECT_NEAR(parts.Seconds, c.parts.Seconds, 1e-9);
}

// Seconds keep their fraction below 59.5, but from 59.5 on they become 0 and a minute is added. A
// caller that rounds to whole seconds therefore never gets 60: 59.499 stays and rounds to 59,
// while 59.5 has already moved to the next minute. The wrap comes after the carry, so 359° 59'
// 59.8" reaches 360 and ends at zero. The sign is dropped, and a value that is not a number gives
// zeros.
INSTANTIATE_TEST_SUITE_P(
    Splits, SplitAngleDmsTest,
    ::testing::Values(SplitCase{"half_degree", 360, 12.5, {12, 30, 0}},
                      SplitCase{"negative_taken_whole", 360, -12.5, {12, 30, 0}},
                      SplitCase{"thousandths_kept", 360, dms(1, 2, 3.456), {1, 2, 3.456}},
                      SplitCase{"below_the_carry", 360, dms(1, 2, 59.499), {1, 2, 59.499}},
                      SplitCase{"carry_into_minutes", 360, dms(1, 2, 59.5), {1, 3, 0}},
                      SplitCase{"carry_into_degrees", 360, dms(1, 59, 59.9), {2, 0, 0}},
                      SplitCase{"full_circle_is_zero", 360, 360, {0, 0, 0}},
                      SplitCase{"carry_to_the_full_circle", 360, dms(359, 59, 59.8), {0, 0, 0}},
                      SplitCase{"wrap_at_another_full", 180, 180, {0, 0, 0}},
                      SplitCase{"not_a_number", 360, std::nan(""), {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Angles, DmsToDecimalReadsBackWhatSplitAngleDmsGives)
{
    for (const double x : {0.0, 0.0001, 1.0 / 3.0, 12.5, 45.999, 89.123456, 179.9998, 180.0}) {
        const AngleDms p = SplitAngleDms(360, x);
        EXPECT_NEAR(DmsToDecimal(p.Seconds, p.Minutes, p.Degrees), x, 0.0005 / 3600) << x;
    }
    // The arguments run from seconds to degrees: 12 + 30/60 + 36/3600 is 12.51.
    EXPECT_DOUBLE_EQ(DmsToDecimal(36, 30, 12), 12.51);
}

TEST(Angles, FormatAngleReadsBackWithinHalfASecondAndNeverShows60)
{
    // Every coordinate on a grid finer than a second around whole minutes,
    // read back from its text.
    const QRegularExpression form(QString::fromUtf8("^(\\d\\d+)° (\\d+)' (\\d+)\" ([NS])$"));
    int checked = 0;
    // Seven shares no factor with 60, so the steps pass through every minute of the hour instead
    // of repeating a few.
    for (int minute = -90 * 60; minute <= 90 * 60; minute += 7) {
        // Values on both sides of the rounding points: 0.2 and 59.4 go down, 0.5 and 29.5 go up
        // within the minute, and the last three carry into the next minute.
        for (const double second : {0.0, 0.2, 0.5, 29.5, 59.4, 59.5, 59.94, 59.999}) {
            // The sign is applied after adding the seconds, so they lead away from zero in both
            // hemispheres.
            const double value = (minute < 0 ? -1 : 1) * (std::abs(minute) / 60.0 + second / 3600.0);
            const QString text = FormatAngle(value, kHemisphereLatitude);
            const QRegularExpressionMatch m = form.match(text);
            // ASSERT stops the test here, because the captures read below would be empty without a
            // match.
            ASSERT_TRUE(m.hasMatch()) << text.toStdString();
            const int minutes = m.captured(2).toInt();
            const int seconds = m.captured(3).toInt();
            ASSERT_LT(minutes, 60) << text.toStdString();
            ASSERT_LT(seconds, 60) << text.toStdString();
            const double back = DmsToDecimal(seconds, minutes, m.captured(1).toInt());
            // The text has no minus sign, so the letter is the only trace of a southern value.
            const double signedBack = m.captured(4) == QStringLiteral("S") ? -back : back;
            // Rounding to whole seconds moves a value by at most half a second, and the samples on
            // a half reach that limit. The extra 1e-9 covers floating-point error.
            ASSERT_NEAR(signedBack, value, 0.5 / 3600 + 1e-9) << text.toStdString();
            ++checked;
        }
    }
    // Guards against a loop that checks little or nothing. The grid has 1543 minute steps with 8
    // seconds each, 12344 checks in all.
    EXPECT_GT(checked, 10000);
}

// ---------------------------------------------------------------------------
// Date difference (the words of the fixture catalogue's Spanish texts)

struct DifferenceCase {
    const char* name;
    // When set, a minus sign goes in front if a falls on an earlier day than b. When not, the
    // order of the two dates leaves the text unchanged.
    bool isSigned;
    CalendarDateTime a;
    CalendarDateTime b;
    const char* text;
};

void PrintTo(const DifferenceCase& c, std::ostream* os) { *os << c.name; }

// DataUnitsTest already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class DateDifferenceTest : public DataUnitsTest, public ::testing::WithParamInterface<DifferenceCase> {};

TEST_P(DateDifferenceTest, CountsYearsMonthsAndDays)
{
    // The words for years, months and days come from the loaded language, so this has to run
    // before the text is formatted.
    create(FixtureCatalogueFolder()).LoadLanguage(0);
    const DifferenceCase& c = GetParam();
    EXPECT_EQ(FormatDateDifference(c.isSigned, EncodeDayCount(c.a), EncodeDayCount(c.b)),
              QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateDifferenceTest,
    ::testing::Values(
        // 31 January's month lends its 31 days: 31 + 1 - 31.
        DifferenceCase{"jan31_to_mar1", false, {2000, 1, 31}, {2000, 3, 1}, "0 años 1 meses 1 días"},
        DifferenceCase{"order_does_not_matter", false, {2000, 3, 1}, {2000, 1, 31}, "0 años 1 meses 1 días"},
        DifferenceCase{"signed_earlier_first", true, {2000, 1, 31}, {2000, 3, 1}, "-0 años 1 meses 1 días"},
        DifferenceCase{"signed_later_first", true, {2000, 3, 1}, {2000, 1, 31}, "0 años 1 meses 1 días"},
        // 11 whole months (March 2000 to January 2001, 337 days) and the 28
        // days of February 2001: the 365 days between the two.
        DifferenceCase{"feb29_to_feb28", false, {2000, 2, 29}, {2001, 2, 28}, "0 años 11 meses 28 días"},
        DifferenceCase{"feb29_to_feb29", false, {2000, 2, 29}, {2004, 2, 29}, "4 años 0 meses 0 días"},
        DifferenceCase{
            "times_ignored", false, {2000, 1, 1, 23, 59}, {2000, 1, 2, 0, 1}, "0 años 0 meses 1 días"},
        // No days between: an age of zero, without a sign.
        DifferenceCase{"same_day", true, {2000, 1, 1, 8}, {2000, 1, 1, 20}, "0 años 0 meses 0 días"},
        DifferenceCase{
            "signed_a_year_before", true, {1999, 1, 1, 20}, {2000, 1, 1, 8}, "-1 años 0 meses 0 días"},
        DifferenceCase{
            "across_the_day_count_zero", false, {1899, 12, 29, 6}, {1899, 12, 30}, "0 años 0 meses 1 días"},
        // Stored -1.25 and -1.75: the evening has the smaller stored value
        // but is the later moment; the same day either way, so no sign.
        DifferenceCase{"negative_day_counts_by_moment",
                       true,
                       {1899, 12, 29, 6},
                       {1899, 12, 29, 18},
                       "0 años 0 meses 0 días"},
        DifferenceCase{"negative_day_counts_a_day_before",
                       true,
                       {1899, 12, 28, 18},
                       {1899, 12, 29, 6},
                       "-0 años 0 meses 1 días"},
        DifferenceCase{"a_century_and_a_half", false, {1850, 1, 1}, {2000, 1, 1}, "150 años 0 meses 0 días"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Names

class PersonNamesTest : public DataUnitsTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base has to be called explicitly, and
        // before the members it provides are used.
        DataUnitsTest::SetUp();
        create(FixtureCatalogueFolder()).LoadLanguage(0);
        const QString path = docs.path(QStringLiteral("names.rlv"));
        CreateContactsDbFile(path);
        // A reference to the data module's own connection. The name functions take only ids, so
        // the rows have to be in this database for them to be found.
        SqliteDb& db = DM().ASQDataBase;
        OpenContactsDb(db, path);
        // Ana's natal event is 7. Luis has -1, which stands for no natal event.
        db.exec(QString::fromUtf8("insert into Personas (IdPersona, Nombre, Apellido, Id_EventoNatal) values"
                                  " (1, 'Ana', 'Pérez', 7), (2, 'Luis', 'Gómez', -1)"));
    }
};

// The mark needs both the flag and an event id equal to the person's Id_EventoNatal, so event 8
// leaves Ana's name plain. For Luis both ids are -1 and therefore equal, but -1 means no event, so
// a bare comparison of the two would wrongly add the mark.
TEST_F(PersonNamesTest, FullNameWithTheNatalMark)
{
    EXPECT_EQ(GetPersonFullName(1, 7, true), QString::fromUtf8("Ana Pérez (natal)"));
    EXPECT_EQ(GetPersonFullName(1, 7, false), QString::fromUtf8("Ana Pérez"));
    EXPECT_EQ(GetPersonFullName(1, 8, true), QString::fromUtf8("Ana Pérez"));
    // A person without a natal event and an event without an id.
    EXPECT_EQ(GetPersonFullName(2, -1, true), QString::fromUtf8("Luis Gómez"));
    // No person has id 99; a missing row gives this placeholder, not an empty string.
    EXPECT_EQ(GetPersonFullName(99, 7, true), QStringLiteral("< >"));
}

TEST_F(PersonNamesTest, FirstNameWithOrWithoutSurname)
{
    EXPECT_EQ(GetPersonName(1, false), QStringLiteral("Ana"));
    EXPECT_EQ(GetPersonName(1, true), QString::fromUtf8("Ana Pérez"));
    // The id -1 gives the same placeholder, even with the surname asked for.
    EXPECT_EQ(GetPersonName(-1, true), QStringLiteral("< >"));
}

// A closed database gives an empty string, which callers can tell apart from the "< >" of a person
// who isn't found. Person 1 exists in the file, so the empty result comes from the closed
// connection alone.
TEST_F(PersonNamesTest, NothingWithoutAnOpenDatabase)
{
    DM().ASQDataBase.close();
    EXPECT_TRUE(GetPersonFullName(1, 7, true).isEmpty());
    EXPECT_TRUE(GetPersonName(1, true).isEmpty());
}

} // namespace
