#pragma once

#include "model/KSTR_Helpers.h"
#include "model/KSTR_Records.h"

#include <QString>

#include <array>
#include <optional>

// The key of symbolic progressions and directions and of profections, as
// the symbolic-key window sets it, and the elapsed-years command that moves
// the current event slot to an age after event slot 1.
//
// The key K is the number of years the symbolic arc takes for the whole
// circle (84 at start); the chart data unit keeps ProgClave = K / 12, the
// years per 30°.

// Keys of the "A" menu, years per circle.
inline constexpr std::array<int, 18> kAtacirKeys = {1,  5,  12, 13,  15,  16,  25,  45,  60,
                                                    72, 84, 96, 108, 120, 132, 144, 156, 360};

// The rates of key k (> 0) as the window's text, one rate a line ("\n"
// between lines): years per 30°, days per degree and per minute of arc, the
// arc per 24 hours, 30, 90, 180 and 360 days, and the arc per tropical year.
// Decimals are written with ".".
QString SymbolicRateText(double k);

// The arc of one tropical year under key k, 360 / k degrees, split into the
// degrees, minutes and seconds the window shows.
DegreesSplit SymbolicYearArc(double k);

// The key whose yearly arc is degrees + minutes / 60 + seconds / 3600 (each
// taken as its absolute value); an arc of 0 counts as 1e-10 degrees.
double SymbolicKeyFromArc(double degrees, double minutes, double seconds);

// What a preset button sets: the amount of the date step and, except for
// "L2", the key.
struct SymbolicPreset {
    std::optional<double> Key; // years per circle; none: the key stays
    double StepAmount = 1;     // the main window's date-step amount
};

// The preset of a button's Tag: 1 "L1" (key 0.0759, step 2.3102), 2 "L2"
// (step 2.3102 only), 3 "S" (1), 4 "C60" (60), 5 "PE" (72), 6 "PL" (84); the
// others set the step to 1 alone.
SymbolicPreset SymbolicKeyPreset(int tag);

// The stored date-time (DateEvento) that puts target at the moment `years`
// tropical years after natal's moment in universal time, written in
// target's own time frame (its zone unless Is_GMT), so that the chart of
// target falls exactly that many years after the natal chart.
double ElapsedYearsDate(const TEvento& natal, double years, const TEvento& target);

// Reads and writes DMRdx() and reads DM(): the current event slot moved to
// `years` after event slot 1 (ElapsedYearsDate) and marked modified. False,
// with nothing changed, while the main window is updating or when either
// slot does not exist; the caller then shows the current event again.
bool ApplyElapsedYears(double years);
