#include "app/KSTR_Routines.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    int Kind;
    bool Tropical;
    bool MsShown;
    double Days; // one step forward of amount 1
};

// The units by hand: calendar lengths, or the tropical year Y = 365.242197
// divided by 12, 24, 48, 365, 8760, 525600, 365 x 86400, 365 x 86400000.
const StepCase kSteps[] = {
    {1, false, false, 365},
    {1, true, false, 365.242197},
    {2, false, false, 30},
    {2, true, false, 30.43684975},
    {3, false, false, 14},
    {3, true, false, 15.218424875},
    {4, false, false, 7},
    {4, true, false, 7.6092124375},
    {5, false, false, 1},
    {5, true, false, 1.0006635534246575},
    {6, false, false, 1.0 / 24},
    {6, true, false, 0.041694314726027397},
    {7, false, false, 1.0 / 1440},
    {7, true, false, 0.00069490524543378995},
    {8, false, false, 1.0 / 86400},
    {8, true, false, 0.000011581754090563166},
    {9, false, false, 0},
    {9, true, false, 0},
    {9, false, true, 1.0 / 86400000},
    {9, true, true, 1.1581754090563166e-8},
    {0, false, true, 0},
    {10, true, true, 0},
};

} // namespace

TEST(RoutinesTest, StepAmountOfEveryKind)
{
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << (c.Tropical ? " tropical" : " calendar")
                                        << (c.MsShown ? " ms shown" : ""));
        EXPECT_NEAR(StepAmount(c.Kind, 1.0, 1, c.Tropical, c.MsShown), c.Days, 1e-15 + c.Days * 1e-12);
        EXPECT_NEAR(StepAmount(c.Kind, 2.5, -1, c.Tropical, c.MsShown), -2.5 * c.Days,
                    1e-15 + c.Days * 1e-12);
    }
}

namespace {

struct RotationCase {
    const char* Name;
    std::vector<int> Ids; // event ids of the nine slotList (-1 free)
    bool KeepFirst;
    bool IncludeFree;
    std::vector<int> Expected; // ids after the rotation
};

std::vector<TSlotOrder> slotsOf(const std::vector<int>& ids)
{
    std::vector<TSlotOrder> slotList;
    for (int i = 0; i < static_cast<int>(ids.size()); ++i)
        slotList.push_back({ids[i], ids[i] == -1 ? 10 : i});
    return slotList;
}

} // namespace

TEST(RoutinesTest, RotationMovesTheHeldEventsOnePlace)
{
    const int f = -1;
    const RotationCase cases[] = {
        {"three held, the first kept",
         {11, 12, 13, f, f, f, f, f, f},
         true,
         false,
         {11, 13, 12, f, f, f, f, f, f}},
        {"three held", {11, 12, 13, f, f, f, f, f, f}, false, false, {13, 11, 12, f, f, f, f, f, f}},
        {"one held", {11, f, f, f, f, f, f, f, f}, false, false, {11, f, f, f, f, f, f, f, f}},
        {"two held, the first kept",
         {11, 12, f, f, f, f, f, f, f},
         true,
         false,
         {11, 12, f, f, f, f, f, f, f}},
        {"scattered events close up first",
         {11, f, f, f, 15, f, f, f, f},
         false,
         false,
         {11, 15, f, f, f, f, f, f, f}},
        {"with the free slotList", {11, 12, f, f, f, f, f, f, f}, false, true, {f, 11, 12, f, f, f, f, f, f}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TSlotOrder> slotList = slotsOf(c.Ids);
        RotateEventSlots(slotList, c.KeepFirst, c.IncludeFree);
        std::vector<int> ids;
        for (int k = 0; k < static_cast<int>(slotList.size()); ++k) {
            ids.push_back(slotList[k].EventId);
            // A held slot's order is its place, a free one's 10.
            EXPECT_EQ(slotList[k].Order, slotList[k].EventId == -1 ? 10 : k) << k;
        }
        EXPECT_EQ(ids, c.Expected);
    }
}
