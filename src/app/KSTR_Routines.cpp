/*
 * Calculations behind the main window's commands that work on their arguments and constants alone,
 * so they can be called in any order. RotateEventSlots is the one that changes an argument; it
 * also returns the old positions, so that data held per slot can follow the same move.
 */
#include "app/KSTR_Routines.h"

#include <algorithm>
#include <numeric>

// The kind picks a length in days and direction gives the sign: 6 hours with direction -1 and
// calendar units give 6 x -1 x 1/24 = -0.25. The unit starts at 0, which is what hidden
// milliseconds or an unlisted kind return.
double StepAmount(int kind, double amount, int direction, bool tropical, bool msShown)
{
    const double y = kTropicalYear;
    double unit = 0;
    switch (kind) {
    case kStepYear: unit = tropical ? y : 365; break;
    case kStepMonth: unit = tropical ? y / 12 : 30; break;
    case kStepFortnight: unit = tropical ? y / 24 : 14; break;
    case kStepWeek: unit = tropical ? y / 48 : 7; break;
    case kStepDay: unit = tropical ? y / 365 : 1; break;
    case kStepHour: unit = tropical ? y / 8760 : 1.0 / 24; break;
    case kStepMinute: unit = tropical ? y / 525600 : 1.0 / 1440; break;
    case kStepSecond: unit = tropical ? y / (365.0 * 86400) : 1.0 / 86400; break;
    case kStepMillisecond:
        if (msShown)
            unit = tropical ? y / (365.0 * 86400000) : 1.0 / 86400000;
        break;
    default: break;
    }
    return amount * direction * unit;
}

// With held slots of order 0, 1, 2 and none kept, raising gives 1, 2, 3, the 3 wraps to 0, and
// sorting yields {2, 0, 1}: the last slot comes first.
std::vector<int> RotateEventSlots(std::vector<TSlotOrder>& slotOrders, bool keepFirst, bool includeFree)
{
    constexpr int kFreeOrder = 10;
    const int count = static_cast<int>(slotOrders.size());
    std::vector<int> from(count);
    std::iota(from.begin(), from.end(), 0);
    const int first = keepFirst ? 1 : 0;
    std::vector<int> order(count);
    std::vector<bool> part(count, false);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        order[i] = slotOrders[i].Order;
        if (i >= first && (slotOrders[i].EventId != -1 || includeFree)) {
            part[i] = true;
            ++n;
        }
    }
    if (n < 2)
        return from;
    // Each slot that takes part moves one place on; the one that passes the
    // last place comes first. A free slot (order 10) moves behind the held
    // ones: the first rotation with free slots only closes the events up and
    // numbers every slot, the next ones rotate them all.
    const int last = keepFirst ? n + 1 : n;
    for (int i = 0; i < count; ++i) {
        if (!part[i])
            continue;
        ++order[i];
        if (order[i] == last)
            order[i] = first;
    }
    // The kept first slot stays where it is, whatever it holds.
    std::stable_sort(from.begin() + std::min(first, count), from.end(),
                     [&](int a, int b) { return order[a] < order[b]; });
    std::vector<TSlotOrder> rotated(count);
    int next = first;
    for (int k = 0; k < count; ++k) {
        rotated[k] = slotOrders[from[k]];
        rotated[k].Order = order[from[k]];
        // A free slot left out still has 10 and keeps it; one that took part was raised to 11, so
        // it is numbered and counts as a place from then on.
        if (k >= first && rotated[k].Order != kFreeOrder)
            rotated[k].Order = next++;
    }
    slotOrders = std::move(rotated);
    return from;
}

bool ItemPresetCheck(int tag, int position, bool enabled, bool current)
{
    if (!enabled)
        return false;
    const int p = position;
    const bool computed = p <= kItemPresetLastComputed;
    switch (tag) {
    case kItemPresetNone: return false;
    case kItemPresetAll: return true;
    case kItemPreset7: return computed ? p <= 7 : current;
    case kItemPreset11: return computed ? p <= 11 : current;
    case kItemPreset12: return computed ? (p <= 11 || p == 21) : current;
    case kItemPreset12Plus: return computed ? (p <= 13 || (p >= 19 && p <= 21)) : current;
    case kItemPresetUserPoints: return computed ? current : true;
    case kItemPresetNoUserPoints: return computed ? current : false;
    default: return current;
    }
}

// The remainder by 3 groups the houses: 10 % 3 = 1 puts house 10 with 1, 4 and 7.
bool CuspPresetCheck(int tag, int house)
{
    switch (tag) {
    case 1: return true;
    case 2: return house % 3 == 1;
    case 3: return house % 3 == 2;
    case 4: return house % 3 == 0;
    default: return false;
    }
}

bool AspectPresetCheck(int tag, int ppal, int tipo)
{
    switch (tag) {
    case 1: return true;
    case 0: return ppal == 1;
    case 2: return ppal == 0;
    case 3: return tipo == 0;
    case 4: return tipo == 1;
    case 5: return tipo == 2;
    default: return false;
    }
}

QPoint InfoWindowPlace(QPoint anchor, int margin, QSize window, const QRect& screen)
{
    int left = anchor.x() + margin;
    int top = anchor.y() + margin;
    // QRect::right() is the last column inside, hence the + 1. On a screen of columns 0-1919,
    // anchor 1900, margin 10 and width 200 give 1910, ending at 2110, so left becomes 1910 - 210 =
    // 1700.
    if (left + window.width() >= screen.right() + 1)
        left -= window.width() + margin;
    if (top + window.height() >= screen.bottom() + 1)
        top -= window.height() + margin;
    // std::clamp needs its upper bound no lower than its lower one; the inner max ensures that,
    // and pins a window wider than the screen to the left edge.
    left = std::clamp(left, screen.left(), std::max(screen.left(), screen.right() + 1 - window.width()));
    top = std::clamp(top, screen.top(), std::max(screen.top(), screen.bottom() + 1 - window.height()));
    return {left, top};
}

int InfoRowFromY(int y) { return static_cast<int>((y - 30) / 20.0) + 1; }
