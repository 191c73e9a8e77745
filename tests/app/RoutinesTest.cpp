/*
 * Compares the routines behind time steps, event slot rotation and check presets with tables of
 * expected results worked out by hand. Each test walks its table and names the failing row, by a
 * trace or in the message of the check. The slot rotation changes the list it is given, so its
 * rows may ask for several presses in a row; the other routines are judged by their return value
 * alone. Small helpers turn short lists of ids or entry numbers into the form the checks compare.
 */
#include "app/KSTR_Routines.h"

#include <gtest/gtest.h>

namespace {

// One row of the step table. MsShown makes a difference for kind 9 only, which is zero without it;
// the last two rows show that kinds 0 and 10, just outside the range 1 to 9, give zero as well.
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
        // The tolerance grows with the value and has a fixed floor: 365 days may be off by about
        // 3.7e-10, while the rows that expect zero still have 1e-15 to compare against.
        EXPECT_NEAR(StepAmount(c.Kind, 1.0, 1, c.Tropical, c.MsShown), c.Days, 1e-15 + c.Days * 1e-12);
        // Amount and direction multiply the unit: kind 3 on the calendar is 14 days, so 2.5 steps
        // back must give -35.
        EXPECT_NEAR(StepAmount(c.Kind, 2.5, -1, c.Tropical, c.MsShown), -2.5 * c.Days,
                    1e-15 + c.Days * 1e-12);
    }
}

namespace {

// One rotation to try. Expected lists the ids by position in the list after the last press, so it
// checks the sorting as well as the new order values.
struct RotationCase {
    const char* Name;
    std::vector<int> Ids; // event ids of the nine slotList (-1 free)
    bool KeepFirst;
    bool IncludeFree;
    int Presses;               // rotations in a row
    std::vector<int> Expected; // ids after the rotations
};

// Builds the slots with the order values the rotation works from. A held slot gets its index, 0 to
// 8, and a free one gets 10, which puts it behind every held slot: {11, -1, 13} gives the orders
// 0, 10 and 2.
std::vector<TSlotOrder> slotsOf(const std::vector<int>& ids)
{
    std::vector<TSlotOrder> slotList;
    for (int i = 0; i < static_cast<int>(ids.size()); ++i)
        slotList.push_back({ids[i], ids[i] == -1 ? 10 : i});
    return slotList;
}

} // namespace

TEST(RoutinesTest, RotationMovesTheEventsOnePlaceByTheirOrderValues)
{
    const int f = -1;
    // One press moves each event a place on and the last to the front: 11, 12, 13 becomes 13, 11,
    // 12. With the first kept, only 12 and 13 change places, and with two held nothing is left to
    // swap. In the rows with free slots the order value decides: 14 starts with order 3 and only
    // closes up behind 11, while 19 starts with order 8, the last place, and comes round to the
    // front.
    const RotationCase cases[] = {
        {"three held, the first kept",
         {11, 12, 13, f, f, f, f, f, f},
         true,
         false,
         1,
         {11, 13, 12, f, f, f, f, f, f}},
        {"three held", {11, 12, 13, f, f, f, f, f, f}, false, false, 1, {13, 11, 12, f, f, f, f, f, f}},
        {"three held, twice",
         {11, 12, 13, f, f, f, f, f, f},
         false,
         false,
         2,
         {12, 13, 11, f, f, f, f, f, f}},
        {"one held", {11, f, f, f, f, f, f, f, f}, false, false, 1, {11, f, f, f, f, f, f, f, f}},
        {"two held, the first kept",
         {11, 12, f, f, f, f, f, f, f},
         true,
         false,
         1,
         {11, 12, f, f, f, f, f, f, f}},
        {"scattered events close up first",
         {11, f, f, f, 15, f, f, f, f},
         false,
         false,
         1,
         {11, 15, f, f, f, f, f, f, f}},
        // Free slots start behind the held ones: the first rotation with
        // them numbers every slot and moves nothing, the next ones rotate.
        {"with the free slots, once",
         {11, 12, f, f, f, f, f, f, f},
         false,
         true,
         1,
         {11, 12, f, f, f, f, f, f, f}},
        {"with the free slots, twice",
         {11, 12, f, f, f, f, f, f, f},
         false,
         true,
         2,
         {f, 11, 12, f, f, f, f, f, f}},
        {"with the free slots, scattered",
         {11, f, f, 14, f, f, f, f, f},
         false,
         true,
         1,
         {11, 14, f, f, f, f, f, f, f}},
        {"with the free slots, the last held comes first",
         {11, f, f, f, f, f, f, f, 19},
         false,
         true,
         1,
         {19, 11, f, f, f, f, f, f, f}},
        {"a free first slot kept stays",
         {f, 12, 13, f, f, f, f, f, f},
         true,
         false,
         1,
         {f, 13, 12, f, f, f, f, f, f}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TSlotOrder> slotList = slotsOf(c.Ids);
        // Every press works on the same list, so the order values left by one are the input of the
        // next. The row that rotates the free slots twice depends on this: the first press numbers
        // them, the second brings one to the front.
        for (int press = 0; press < c.Presses; ++press)
            RotateEventSlots(slotList, c.KeepFirst, c.IncludeFree);
        std::vector<int> ids;
        // A kept first slot takes no part in the rotation, so if it is free it must still have
        // order 10 afterwards.
        const int first = c.KeepFirst ? 1 : 0;
        for (int k = 0; k < static_cast<int>(slotList.size()); ++k) {
            ids.push_back(slotList[k].EventId);
            // A held slot's order is its place; a free one keeps 10 unless
            // it rotated with the others.
            const bool numbered = slotList[k].EventId != -1 || (c.IncludeFree && k >= first);
            EXPECT_EQ(slotList[k].Order, numbered ? k : 10) << k;
        }
        EXPECT_EQ(ids, c.Expected);
    }
}

namespace {

// The entries (1-based) a preset checks among 33, all enabled and none
// checked before.
std::vector<int> checkedBy(int tag, bool before)
{
    // The value of before is handed in for each of the 33 entries. Calling this once with false
    // and once with true separates the entries a preset sets or clears from those it leaves as
    // they were.
    std::vector<int> checked;
    for (int p = 1; p <= 33; ++p) {
        if (ItemPresetCheck(tag, p, true, before))
            checked.push_back(p);
    }
    return checked;
}

// Both ends are included, and the result is empty when from is greater than to.
std::vector<int> range(int from, int to)
{
    std::vector<int> r;
    for (int p = from; p <= to; ++p)
        r.push_back(p);
    return r;
}

// The parts are put one after the other without sorting, so they must be passed in ascending order
// to match what checkedBy collects.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(RoutinesTest, ItemPresetsTouchTheirEntriesOnly)
{
    struct Case {
        const char* Name;
        int Tag;
        std::vector<int> FromNone; // checked when nothing was checked
        // An entry in this list but not in FromNone is one the preset leaves alone. Preset "7"
        // checks 1 to 7, clears 8 to 21 and does not touch 22 to 33, so those appear here only.
        std::vector<int> FromAll;  // checked when everything was checked
    };
    const std::vector<int> userPoints = range(22, 33);
    const Case cases[] = {
        {"N", 0, {}, {}},
        {"T", 1, range(1, 33), range(1, 33)},
        {"7", 7, range(1, 7), join(range(1, 7), userPoints)},
        {"11", 8, range(1, 11), join(range(1, 11), userPoints)},
        {"12", 9, join(range(1, 11), {21}), join(join(range(1, 11), {21}), userPoints)},
        {"12 +", 10, join(range(1, 13), range(19, 21)), join(join(range(1, 13), range(19, 21)), userPoints)},
        {"TP", 30, userPoints, range(1, 33)},
        {"NP", 50, {}, range(1, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(checkedBy(c.Tag, false), c.FromNone);
        EXPECT_EQ(checkedBy(c.Tag, true), c.FromAll);
        // Entry 3 is passed as checked before, so the result can only be false because the entry
        // is disabled.
        EXPECT_FALSE(ItemPresetCheck(c.Tag, 3, false, true)) << "a disabled entry stays unchecked";
    }
}

TEST(RoutinesTest, CuspAndAspectPresets)
{
    // Tag 1 checks all twelve houses, and tags 2, 3 and 4 take every third one starting at 1, 2
    // and 3. Tags 0 and 7 show that a tag outside these checks nothing.
    const std::pair<int, std::vector<int>> cusps[] = {
        {1, range(1, 12)}, {2, {1, 4, 7, 10}}, {3, {2, 5, 8, 11}}, {4, {3, 6, 9, 12}}, {0, {}}, {7, {}},
    };
    for (const auto& [tag, houses] : cusps) {
        std::vector<int> checked;
        for (int h = 1; h <= 12; ++h) {
            if (CuspPresetCheck(tag, h))
                checked.push_back(h);
        }
        EXPECT_EQ(checked, houses) << "tag " << tag;
    }
    // {tag, Ppal, Tipo, checked}
    const int aspects[][4] = {
        {1, 0, 2, 1}, {0, 1, 0, 1}, {0, 0, 0, 0}, {2, 0, 1, 1}, {2, 1, 1, 0}, {3, 1, 0, 1},
        {3, 1, 1, 0}, {4, 0, 1, 1}, {4, 0, 2, 0}, {5, 0, 2, 1}, {5, 1, 0, 0}, {-1, 1, 0, 0},
    };
    // Tags 0, 2, 3, 4 and 5 each have a row that is checked and one that is not: tag 2 takes Ppal
    // 0 but not 1, and tag 3 takes Tipo 0 but not 1. Tag -1 checks nothing even for a row with
    // Ppal set.
    for (const auto& a : aspects)
        EXPECT_EQ(AspectPresetCheck(a[0], a[1], a[2]), a[3] != 0) << a[0] << " " << a[1] << " " << a[2];
}
