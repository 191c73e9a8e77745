#pragma once

// The main window's routines that need no window: the length of a time step,
// the rotation of the events among the event slots, and the view presets.
// The window applies their results to its controls and the data units.

#include <QPoint>
#include <QRect>
#include <QSize>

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
    int Order = 10;   // its order value: its position, 10 for a free slot not yet rotated with the others
};

// Rotates the events among the slots by their order values. The slots that
// take part (from the second when keepFirst; those that hold an event, or
// every slot with includeFree) each have their order value raised by one,
// and the one that passes the last place takes the first; the slots are
// sorted by order value (the kept first slot stays) and, from the first
// place that rotates, numbered again in turn, a slot of order value 10
// keeping it. So free slots, which start at 10, sort behind the held ones:
// with includeFree the first rotation closes the events up and numbers all
// slots, later ones rotate every slot. slotOrders is replaced by the new
// order of the slots with their new order values. Returns, for each new
// position, the position the slot had before; with fewer than two slots
// taking part nothing changes (the identity).
std::vector<int> RotateEventSlots(std::vector<TSlotOrder>& slotOrders, bool keepFirst, bool includeFree);

// -- View presets --------------------------------------------------------------

// Item preset buttons (tags): "N" 0, "T" 1, "7" 7, "11" 8, "12" 9, "12 +" 10,
// "TP" 30, "NP" 50.
inline constexpr int kItemPresetNone = 0;
inline constexpr int kItemPresetAll = 1;
inline constexpr int kItemPreset7 = 7;
inline constexpr int kItemPreset11 = 8;
inline constexpr int kItemPreset12 = 9;
inline constexpr int kItemPreset12Plus = 10;
inline constexpr int kItemPresetUserPoints = 30;
inline constexpr int kItemPresetNoUserPoints = 50;
// The entries up to this position (1-based) are the computed points; the
// ones after it the twelve user points.
inline constexpr int kItemPresetLastComputed = 21;

// The check of the item entry at position (1-based) after the preset tag:
// "N" and "T" set every entry; "7", "11", "12" and "12 +" set the entries
// 1-21 (the first 7, the first 11, the first 11 and the 21st, the first 13
// and 19-21) and leave the user points; "TP" and "NP" set the user points
// and leave the others. A disabled entry is always unchecked; another tag
// leaves the entry as it is (current).
bool ItemPresetCheck(int tag, int position, bool enabled, bool current);

// Cusp preset buttons: "N" 0, "T" 1, "C" 2 (houses 1, 4, 7, 10), "F" 3
// (2, 5, 8, 11), "M" 4 (3, 6, 9, 12); any other tag checks none. The check
// of house (1-12).
bool CuspPresetCheck(int tag, int house);

// Aspect preset buttons: "T" 1 every aspect, "P" 0 the principal ones (Ppal
// 1), "! P" 2 the others, "+/-" 3, "+" 4, "-" 5 by class (Tipo 0, 1, 2);
// any other tag ("N", -1) none. The check of an aspect definition.
bool AspectPresetCheck(int tag, int ppal, int tipo);

// -- Wheel interaction -----------------------------------------------------------

// Where an information window goes: its top-left corner in screen
// coordinates for an anchor (screen coordinates) and a margin; it opens to
// the right of and below the anchor, and flips to the left of (above) it
// when its right (bottom) edge would reach the screen's right (bottom) edge.
// An anchor off the screen (a glyph cut by the screen's edge) still leaves
// the window on the screen.
QPoint InfoWindowPlace(QPoint anchor, int margin, QSize window, const QRect& screen);

// The row (1-based) of an information panel clicked at y: the rows are 20
// pixels high below a 30-pixel header (y 30-49 row 1, 50-69 row 2 ...), cut
// toward zero, so the header's lowest ten pixels also count as row 1 and
// anything above them as 0.
int InfoRowFromY(int y);
