#pragma once

#include "model/KSTR_Records.h"

#include <string_view>
#include <vector>

// House systems and semi-arcs. A chart has four lists of twelve cusps: the
// equatorial divisions (30° steps of right ascension from the meridian),
// the program's own ecliptic cusps computed from them, the basis cusps and
// the shown cusps. Here: the divisions and own cusps, the shown cusps of the
// Swiss Ephemeris house systems, and the semi-arc values of every point
// (quadrant, meridian distance, ascensional difference, semi-arc, pole and
// the oblique ascension or descension under the pole, the mundane position)
// on which the mundane display and the primary directions rest.
//
// The order for a chart: points (model/KSTR_AstroCalc.h), CalcDivisions,
// CalcOwnCusps, CalcSemiArcs, then the house source. Every cusp entry
// written here gets its Sign from its Value (SignOfLongitude).

// The house method letter of each house source 0-14 (TRadixView::C): "Q"
// and "J" stand for the own cusps and the divisions and never reach the
// library; 2-14 are Placidus, Koch, Porphyry, Regiomontanus, Campanus,
// equal, Vehlow, axial rotation, azimuthal, Polich/Page (topocentric),
// Alcabitus, Gauquelin and Morinus.
inline constexpr std::string_view HouseLetters = "QJPKORCAVXHTBGM";

// The house sources computed by the library.
inline constexpr int kFirstSwissHouseSource = 2;
inline constexpr int kLastSwissHouseSource = 14;

// The equatorial divisions from the chart's ARMC: house n begins at
// NormalizeDeg(ARMC + 30 (n - 10)) degrees of right ascension (house X at
// ARMC, IV opposite).
void CalcDivisions(TDataRadix& chart);

// The own ecliptic cusps from the divisions, the place's latitude φ and the
// obliquity ε: for X, XI, XII, I, II, III with the pole factors k = 0, 1/3,
// 2/3, 1, 2/3, 1/3 and H the cusp's division, f = k tan φ tan ε (north of
// the polar circle, φ >= 90° - ε: f = k cot φ cot ε) and
// l = atan(sin H / (cos ε (cos H - f))) in -90..90, put into the half of
// the circle that H lies in; IV-IX are the opposites. X is the midheaven, I
// the ascendant (also the one the Part of Fortune takes).
void CalcOwnCusps(TDataRadix& chart);

// The ecliptic longitude of the cusp whose division (right ascension) is h
// degrees, for the pole term f and the obliquity in degrees:
// l = atan(sin H / (cos ε (cos H - f))) in -90..90 (±90 when the
// denominator is 0), put into the half of the circle that h lies in: l or
// l + 180 for h <= 180, l + 180 or l + 360 above. The step of CalcOwnCusps
// and of the primary directed cusps.
double EclipticCuspOfDivision(double h, double f, double obliquity);

// The shown cusps (Cusps) by a library house system: source 2-14, with the
// chart's ARMC, the place's latitude and the chart's obliquity. Gauquelin
// (13) fills the twelve cusps from the first twelve of its 36 sectors.
// True when the library computed the system asked for; false when it
// fell back to another one (Placidus and Koch north of the polar circle
// give Porphyry) or when source is not a library system (then nothing
// changes).
bool CalcSwissCusps(TDataRadix& chart, int source);
// The same into another list of twelve cusps (the basis cusps).
bool CalcSwissCusps(const TDataRadix& chart, int source, std::vector<TInfoCasaAstrologia>& cusps);

// The semi-arc values of all 33 points from their right ascension and
// declination, the divisions, the own cusps and the place's latitude. No
// value divides by zero: a point whose semi-arc is 0 (on the horizon of a
// pole) takes QuadrantPos 0 or 90 and the latitude as its pole.
void CalcSemiArcs(TDataRadix& chart);

// Value and Sign of the twelve entries of one cusp list into another.
void CopyCusps(const std::vector<TInfoCasaAstrologia>& from, std::vector<TInfoCasaAstrologia>& to);
