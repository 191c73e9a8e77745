#pragma once

#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_Records.h"

// Solar and lunar returns: the first moment after an event slot's date at
// which the Sun (or the Moon) comes back to a target longitude, written
// into that slot.

inline constexpr int kReturnSolar = 0;
inline constexpr int kReturnLunar = 1;

// The agreement asked of a return: 0.05 arc-seconds for the Sun, 0.5 for the
// Moon (about a second of time either way).
inline constexpr double kSolarReturnLimit = 0.05 / 3600.0;
inline constexpr double kLunarReturnLimit = 0.5 / 3600.0;

// The search starts one such step after the slot's date, so that a search
// repeated on a slot that holds a return finds the next one: a day for the
// Sun, an hour for the Moon.
inline constexpr double kSolarReturnStartDays = 1.0;
inline constexpr double kLunarReturnStartDays = 1.0 / 24.0;

struct ReturnSearch {
    bool Found = false;  // the slot now holds the return
    int Evaluations = 0; // charts computed by the search
};

// The first moment, from the slot's date plus the start step on, at which
// the body of kind (kReturnSolar: the Sun, kReturnLunar: the Moon) reaches
// the ecliptic longitude targetLon (degrees), to the return limit. The
// search computes the body in the slot's own time frame (its zone, Is_GMT
// and Is_UT), so the slot's chart computed again shows the body on the
// target: it walks towards the target by the signed shortest arc over the
// body's speed, backwards when past it, starting from the forward arc to
// the target over the mean speed. Found: the slot's DateEvento is the
// moment (stored day count, the slot's time frame) and its Modified flag is
// set. Not found (a body the ephemeris cannot compute, reported once; a
// search that does not settle): the slot is left unchanged. The last moment
// a failed search reached is no return, and a chart drawn for it would show
// the user an arbitrary date as if it were one: the slot keeps the date the
// user gave, and the caller says that no return was found.
ReturnSearch FindReturn(int kind, double targetLon, TDataEvent& slot, const PointOptions& options);

// Reads and writes DMRdx(): the return of chart R1's Sun or Moon (its Lon)
// into event slot 2, with the main window's point options. False when
// there is no chart R1, no slot 2 or R1's body was not computed, and when
// the search failed.
bool FindReturn(int kind);
