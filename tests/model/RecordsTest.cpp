/*
 * Checks the values a new chart, event slot and wheel view start with, the lookup from a point's
 * id to its place in the point list, and the orders that the comparison functions give when lists
 * are sorted. Each test builds its own records and shares no state with the others, so they can
 * run in any order.
 */
#include "model/KSTR_Records.h"

#include "platform/DayCount.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>

namespace {

TEST(TDataRadix, NewChartHoldsThePointOrderAndZeroValues)
{
    const TDataRadix chart;
    // Written out by hand instead of read from kPointIds, so that a change to that table shows up
    // here. The ids skip 11, 13 and 14: id and index agree up to 10, index 11 holds id 12, and
    // from index 12 on the id is the index plus 3.
    const int ids[kPointCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 15, 16, 17, 18, 19,
                                  20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    // The sizes are asserted, not just expected, because the loop below would read past the end of
    // a shorter list.
    ASSERT_EQ(chart.Points.size(), size_t(kPointCount));
    ASSERT_EQ(chart.Display.size(), size_t(kPointCount));
    for (int i = 0; i < kPointCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chart.Points[i].Index, i);
        EXPECT_EQ(chart.Points[i].Id, ids[i]);
        EXPECT_EQ(chart.Points[i].Lon, 0.0);
        EXPECT_EQ(chart.Points[i].RA, 0.0);
        EXPECT_EQ(chart.Points[i].MundanePos, 0.0);
        EXPECT_EQ(chart.Display[i].Index, i);
        EXPECT_EQ(chart.Display[i].Position, 0.0);
        EXPECT_EQ(chart.Display[i].DrawPos, 0.0);
    }
    for (const auto* list : {&chart.OwnCusps, &chart.Divisions, &chart.BasisCusps, &chart.Cusps}) {
        ASSERT_EQ(list->size(), size_t(kCuspCount));
        for (int i = 0; i < kCuspCount; ++i) {
            EXPECT_EQ((*list)[i].Index, i);
            EXPECT_EQ((*list)[i].Value, 0.0);
            EXPECT_EQ((*list)[i].Sign, 0);
        }
    }
    EXPECT_TRUE(chart.Aspects.empty());
    EXPECT_TRUE(chart.ModelAspects.empty());
    EXPECT_TRUE(chart.CrossAspects.empty());
    EXPECT_EQ(chart.ARMC, 0.0);
    EXPECT_EQ(chart.Obliquity, 0.0);
    EXPECT_EQ(chart.JD_ET, 0.0);
    EXPECT_EQ(chart.Order, kFreeSlotOrder);
}

TEST(TDataEvent, NewSlotHoldsANewEventAndTheEmptyPlace)
{
    // Midnight at the start of today, taken before the slot is made so that it can serve as a
    // lower bound for the slot's date.
    const double before = EncodeDayCount(
        {QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day(), 0, 0, 0, 0});
    const TDataEvent slot;
    EXPECT_EQ(slot.Order, 10);
    const TEvento& e = slot.Event;
    EXPECT_EQ(e.IdEvento, -1);
    EXPECT_EQ(e.Id_LugarGeo, -1);
    EXPECT_EQ(e.Id_Persona, -1);
    EXPECT_EQ(e.TZ, 0.0);
    EXPECT_FALSE(e.Is_Natal);
    EXPECT_FALSE(e.Is_GMT);
    EXPECT_TRUE(e.Is_UT);
    EXPECT_TRUE(e.Is_AC);
    EXPECT_FALSE(e.HourUnknown);
    EXPECT_TRUE(e.Nombre.isEmpty());
    // Today, cut to whole seconds.
    EXPECT_GE(e.DateEvento, before);
    // The extra 0.0001 day is about 8.6 seconds, room for a run in which midnight passes between
    // taking the bound and making the slot.
    EXPECT_LT(e.DateEvento, before + 1.0001);
    EXPECT_EQ(DecodeDayCount(e.DateEvento).msec, 0);
    EXPECT_EQ(slot.Place.IdLugarGeo, -1);
    EXPECT_EQ(slot.Place.Id_Pais, -1);
    EXPECT_TRUE(slot.Place.Nombre.isEmpty());
    EXPECT_EQ(slot.Place.Lon, 0.0);

    EXPECT_EQ(NewEvento(42).Id_Persona, 42);
}

struct IdCase {
    int id;
    int index;
};

class PointIndexFromIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(PointIndexFromIdTest, MapsIdsToThePointOrder)
{
    EXPECT_EQ(PointIndexFromId(GetParam().id), GetParam().index);
}

// Covers both sides of each gap in the ids and both ends of the range: 10 gives 10, the unused 11
// gives -1, 12 gives 11, and 15 gives 12. The ids -1 and 36 lie just outside the range and also
// give -1.
INSTANTIATE_TEST_SUITE_P(Ids, PointIndexFromIdTest,
                         ::testing::Values(IdCase{0, 0}, IdCase{9, 9}, IdCase{10, 10}, IdCase{11, -1},
                                           IdCase{12, 11}, IdCase{13, -1}, IdCase{14, -1}, IdCase{15, 12},
                                           IdCase{20, 17}, IdCase{21, 18}, IdCase{23, 20}, IdCase{24, 21},
                                           IdCase{35, 32}, IdCase{36, -1}, IdCase{-1, -1}));

TEST(PointIndexFromId, InvertsThePointIds)
{
    for (int i = 0; i < kPointCount; ++i)
        EXPECT_EQ(PointIndexFromId(kPointIds[i]), i);
}

TEST(SortList, FreeSlotsSortAfterUsedOnesAndKeepTheirOrder)
{
    std::vector<std::unique_ptr<TDataEvent>> eventSlots;
    // Three slots share 10, the order a new slot has. The used ones come out by order as names 3,
    // 5, 1, and the tied ones must stay as 0, 2, 4, which needs a stable sort.
    const int orders[] = {10, 3, 10, 0, 10, 1};
    for (int i = 0; i < 6; ++i) {
        eventSlots.push_back(std::make_unique<TDataEvent>());
        eventSlots.back()->Order = orders[i];
        eventSlots.back()->Name = QString::number(i);
    }
    SortList(eventSlots, CompareEventSlotsByOrder);
    QStringList names;
    for (const auto& s : eventSlots)
        names << s->Name;
    EXPECT_EQ(names, QStringList({"3", "5", "1", "0", "2", "4"}));
}

TEST(SortList, DisplayEntriesByDrawPosAndPointsById)
{
    std::vector<TInfoPlanetaAstrologia> display(3);
    // 10.5 and 10.25 differ by less than one, so a comparison that cut the difference to a whole
    // number would call them equal and fail here.
    display[0].DrawPos = 200;
    display[1].DrawPos = 10.5;
    display[2].DrawPos = 10.25;
    for (int i = 0; i < 3; ++i)
        display[i].Index = i;
    SortList(display, ComparePointsByDisplayLon);
    EXPECT_EQ(display[0].Index, 2);
    EXPECT_EQ(display[1].Index, 1);
    EXPECT_EQ(display[2].Index, 0);

    TDataRadix chart;
    // A new chart is already in id order, so it is reversed first to give the sort something to
    // do.
    std::reverse(chart.Points.begin(), chart.Points.end());
    SortList(chart.Points, ComparePointsById);
    EXPECT_EQ(chart.Points.front().Id, 0);
    EXPECT_EQ(chart.Points.back().Id, 35);
}

TEST(CompareContactsByEntryDate, OrdersMomentsBefore1900ByTime)
{
    // 1899-12-29 06:00 is stored as -1.25 and 18:00 of that day as -1.75:
    // the later moment has the smaller stored number.
    TContactoObject morning, evening, later;
    // The whole part counts days and the fraction is the time of day without regard to sign, so
    // comparing the raw numbers would put the evening before the morning.
    morning.DateEntry = -1.25;
    evening.DateEntry = -1.75;
    later.DateEntry = 0.5;
    EXPECT_EQ(CompareContactsByEntryDate(morning, evening), -1);
    EXPECT_EQ(CompareContactsByEntryDate(evening, morning), 1);
    EXPECT_EQ(CompareContactsByEntryDate(evening, later), -1);
    EXPECT_EQ(CompareContactsByEntryDate(later, later), 0);
}

TEST(InitialRadixViews, WheelKShowsSlotK)
{
    const auto views = InitialRadixViews();
    // The third and fourth values are the natal and the target slot, both k; the zeros leave the
    // calculation type and house source at their first choice, with no converse direction.
    for (int k = 0; k < kRadixCount; ++k)
        EXPECT_EQ(views[k], (TRadixView{0, 0, k, k, 0, 0, 0}));
}

} // namespace
