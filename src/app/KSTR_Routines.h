#pragma once

// The main window's routines that need no window: the length of a time step,
// the rotation of the events among the event slots, and the view presets.
// The window applies their results to its controls and the data units.

#include <vector>

// The tropical year, days.
inline constexpr double kTropicalYear = 365.242197;

// Time-step kinds (the step radios and menu items 1-9).
inline constexpr int kStepYear = 1;
inline constexpr int kStepMonth = 2;
inline constexpr int kStepFortnight = 3; // 14 calendar days
inline constexpr int kStepWeek = 4;
inline constexpr int kStepDay = 5;
inline constexpr int kStepHour = 6;
inline constexpr int kStepMinute = 7;
inline constexpr int kStepSecond = 8;
inline constexpr int kStepMillisecond = 9;

// One time step in days: amount x direction x the kind's unit. The units are
// calendar lengths (365, 30, 14, 7 days, one day, an hour, a minute, a
// second, a millisecond) or, with tropical, fractions of the tropical year
// (Y, Y/12, Y/24, Y/48, Y/365, Y/8760, Y/525600, Y/(365 x 86400),
// Y/(365 x 86400000)). Milliseconds step only while they are shown
// (msShown); any other kind steps 0.
double StepAmount(int kind, double amount, int direction, bool tropical, bool msShown);

// An event slot as the rotation sees it.
struct TSlotOrder {
    int EventId = -1; // the database event it holds, -1 free
    int Order = 10;   // its order value: its position while it holds an event, 10 when free
};

// Rotates the events among the slots: the slots that take part (from the
// second when keepFirst, every slot that holds an event, or every slot with
// includeFree) each move one place on, the last to the first place. slotOrders
// is replaced by the new order of the slots, with their order values
// renumbered from the first place that rotates (10 for a free slot).
// Returns, for each new position, the position the slot had before; with
// fewer than two slots taking part nothing changes (the identity).
std::vector<int> RotateEventSlots(std::vector<TSlotOrder>& slotOrders, bool keepFirst, bool includeFree);
