#include "tools/ContactSeries.h"

#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

double At(int y, int mo, int d, int h = 0, int mi = 0) { return EncodeDayCount({y, mo, d, h, mi, 0, 0}); }
double Day(int y, int mo, int d) { return DayCountToLinear(At(y, mo, d)); }

TContactoObject Contact(const char* desc, double entry, double exit)
{
    TContactoObject c;
    c.Desc = QString::fromUtf8(desc);
    c.DateEntry = entry;
    c.DateExact = entry;
    c.DateExit = exit;
    return c;
}

TEST(ContactSeries, EmptyListSpansYesterdayToNow)
{
    const double now = At(2024, 5, 10, 15, 0);
    const ContactSeriesData data = BuildContactSeries({}, now);
    EXPECT_EQ(data.Count, 0);
    EXPECT_TRUE(data.Descriptions.isEmpty());
    EXPECT_DOUBLE_EQ(data.Start, DayCountToLinear(now) - 1);
    EXPECT_DOUBLE_EQ(data.End, DayCountToLinear(now));
    EXPECT_EQ(data.Days, 2);
}

// Hours per day: the overlap of the contact with the day, the first contact
// of a description on a day counting, a stopped contact counting nothing.
TEST(ContactSeries, HoursOnDays)
{
    const std::vector<TContactoObject> list = {
        Contact("A", At(2024, 3, 19, 18, 0), At(2024, 3, 21, 6, 0)),   // three days
        Contact("B", At(2024, 3, 25, 10, 0), At(2024, 3, 25, 13, 30)), // within one day
        Contact("b", At(2024, 3, 25, 8, 0),
                At(2024, 3, 25, 20, 0)),        // the same description, later in the list
        Contact("B", At(2024, 3, 27, 8, 0), 0), // stopped: no exit
    };
    struct Row {
        const char* desc;
        double day;
        double hours;
    };
    const Row rows[] = {
        {"A", Day(2024, 3, 18), 0}, {"A", Day(2024, 3, 19), 6}, {"A", Day(2024, 3, 20), 24},
        {"A", Day(2024, 3, 21), 6}, {"A", Day(2024, 3, 22), 0}, {"B", Day(2024, 3, 25), 3.5},
        {"B", Day(2024, 3, 27), 0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(ContactHoursOnDay(QString::fromUtf8(r.desc), r.day, list), r.hours, 1e-6) << r.desc;

    // The graph holds the same values for every day of its span.
    const ContactSeriesData data = BuildContactSeries(list, At(2024, 3, 22, 12, 0));
    EXPECT_EQ(data.Descriptions, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_DOUBLE_EQ(data.Start, DayCountToLinear(At(2024, 3, 19, 18, 0)) - 1);
    EXPECT_DOUBLE_EQ(data.End, Day(2024, 3, 25) + 20 / 24.0);
    EXPECT_EQ(data.Days, 8);
    EXPECT_DOUBLE_EQ(data.FirstDay, Day(2024, 3, 18));
    for (qsizetype d = 0; d < data.Descriptions.size(); ++d)
        for (int k = 0; k <= data.Days; ++k)
            EXPECT_DOUBLE_EQ(data.Hours[std::size_t(d)][std::size_t(k)],
                             ContactHoursOnDay(data.Descriptions[d], data.FirstDay + k, list))
                << d << " " << k;
}

// Before each contact the descriptions are sorted without regard to case;
// one first met at the last contact stands last.
TEST(ContactSeries, DescriptionOrder)
{
    const double t = At(2024, 1, 1);
    const std::vector<TContactoObject> list = {Contact("b", t, t + 1), Contact("C", t, t + 1),
                                               Contact("a", t, t + 1), Contact("A", t, t + 1),
                                               Contact("B0", t, t + 1)};
    const ContactSeriesData data = BuildContactSeries(list, t);
    EXPECT_EQ(data.Descriptions, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C"),
                                              QStringLiteral("B0")}));
    EXPECT_EQ(data.Count, 5);
}

TEST(ContactSeries, FindContactByDate)
{
    const std::vector<TContactoObject> list = {
        Contact("A", At(2024, 3, 19, 18, 0), At(2024, 3, 21, 6, 0)),
        Contact("B", At(2024, 3, 20, 23, 0), At(2024, 3, 21, 1, 0)),
        Contact("C", At(2024, 3, 20, 1, 0), At(2024, 3, 20, 2, 0)),
    };
    EXPECT_EQ(FindContactByDate(list, At(2024, 3, 19, 2, 0)), 0);
    EXPECT_EQ(FindContactByDate(list, At(2024, 3, 20, 12, 0)), 1); // the first in list order
    EXPECT_EQ(FindContactByDate(list, At(2024, 3, 21, 0, 0)), -1);
    EXPECT_EQ(FindContactByDate({}, At(2024, 3, 21)), -1);
}

// What a graph holds is bounded: at most 200 descriptions and two million
// values, (days + 1) for each description. With "now" inside a contact from
// E to E + D days, the span runs from E - 1 to E + D: D + 2 days, D + 3
// values.
TEST(ContactSeries, RefusesMoreThanTheViewDraws)
{
    const double now = At(2024, 1, 1, 12, 0);
    const double entry = At(2024, 1, 1) - 1'000'000;
    auto distinct = [&](int n) {
        std::vector<TContactoObject> list;
        for (int i = 0; i < n; ++i)
            list.push_back(Contact(QStringLiteral("D%1").arg(i).toUtf8().constData(), now, now + 0.1));
        return list;
    };
    struct Case {
        const char* name;
        std::vector<TContactoObject> list;
        int days; // 0: refused
        const char* refusal;
    };
    const Case cases[] = {
        {"AtTheValueBound", {Contact("A", entry, entry + 1'999'997)}, 1'999'999, ""},
        {"OneDayMore", {Contact("A", entry, entry + 1'999'998)}, 0, "pasan de 2000000 valores"},
        {"TwoDescriptions",
         {Contact("A", entry, entry + 999'998), Contact("B", entry, entry + 1)},
         0,
         "pasan de 2000000 valores"},
        {"YearsMinus9999To9999",
         {Contact("A", At(-9999, 1, 1), At(-9999, 1, 2)), Contact("A", At(9999, 12, 30), At(9999, 12, 31))},
         0,
         "días: 7304485"},
        {"AtTheSeriesBound", distinct(200), 2, ""},
        {"OneSeriesMore", distinct(201), 0, "más de 200 descripciones"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.days > 0) {
            const ContactSeriesData data = BuildContactSeries(c.list, now);
            EXPECT_EQ(data.Days, c.days);
            ASSERT_EQ(data.Hours.size(), std::size_t(data.Descriptions.size()));
            EXPECT_EQ(data.Hours[0].size(), std::size_t(c.days) + 1);
        } else {
            const QString text = ErrorTextOf([&] { BuildContactSeries(c.list, now); });
            EXPECT_TRUE(text.startsWith(QStringLiteral("La vista no puede dibujar "))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.refusal))) << text.toStdString();
        }
    }
}

} // namespace
