#pragma once

#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_Records.h"

#include <QStringView>

#include <vector>

// Directions and progressions: a chart moved from its natal moment to a
// target moment (the event of another slot) in four ways, for its points
// (the display entries) and for its cusps (the shown cusps):
// - primary directions: arcs of right ascension, 0.98564735° per tropical
//   year of 365.2422 days, under each point's pole (semi-arcs of
//   model/KSTR_AstroHouses.h must be current);
// - secondary progression: the chart of the natal moment plus one day per
//   tropical year of life (365.242197 days);
// - solar arc: every point moved by the arc the progressed Sun has run;
// - symbolic directions: Key years per 30°, or house by house.
// dir is kDirect (1) or kConverse (-1); the converse directions run the
// time backwards.
//
// The elapsed time is days of ephemeris time from the chart's moment to the
// target's (ElapsedDays); the routines take it with the rest of their
// inputs in a DirectionSettings.

inline constexpr int kDirect = 1;
inline constexpr int kConverse = -1;

// Degrees of primary arc per day of elapsed time (0.98564735° per year of
// 365.2422 days).
inline constexpr double kPrimaryArcPerDay = 0.0026986129978703497;
// Days per tropical year of the secondary progression and the symbolic arcs.
inline constexpr double kDaysPerTropicalYear = 365.242197;

// What the directions read besides the chart.
struct DirectionSettings {
    double ElapsedDays = 0; // target moment minus the chart's, days of ephemeris time (ElapsedDays)
    double Key = 7.0; // ProgClave: years per 30° of the symbolic arc (above 0; any other key gives the arc 0)
    bool ByHouse = true; // ProfectionByHouse: the symbolic arc walks the houses of the basis cusps
    int BasisSource =
        0; // house source of the first wheel (TRadixView::C): the basis cusps of the progressed cusps
    PointOptions Points; // options of the temporary charts' points and Part of Fortune
};

// EventJulianDayET(target) minus the chart's JD(ET): the days of ephemeris
// time from the chart's moment (CalcPlanets ran) to the target's.
double ElapsedDays(const TDataRadix& chart, const TEvento& target);

// The signed shortest angle from `from` to `to`, degrees in (-180, 180].
double SignedArc(double from, double to);

// The ecliptic longitude whose oblique ascension (mode "AO") or descension
// (any other mode, "DO") under pole is d, degrees: with e = ε for "AO" and
// -ε for "DO", atan((tan pole sin e - cos d cos e) / sin d) + 270 when
// d >= 180, + 90 below (sin d = 0 counts as the quarter circle).
double LonFromObliqueAscension(QStringView mode, double pole, double obliquity, double d);

// The ecliptic cusp of right ascension h under the pole factor k at the
// geographic latitude: the own-cusp formula (EclipticCuspOfDivision with
// f = k tan φ tan ε) without its polar form.
double CuspFromRA(double k, double latitude, double obliquity, double h);

// The primary arc of the elapsed time, degrees: elapsedDays x dir x
// kPrimaryArcPerDay.
double PrimaryArc(int dir, double elapsedDays);

// The display entries directed: each point's mundane position (MundanePos,
// its oblique ascension or descension under its pole) plus the primary arc,
// back to the ecliptic under the same pole (LonFromObliqueAscension);
// Motion direct. Returns the arc.
double PrimaryDirectPoints(TDataRadix& chart, int dir, double elapsedDays);

// The shown cusps directed: cusps X, XI, XII, I, II, III from their
// divisions plus the primary arc (CuspFromRA with k = 0, 1/3, 2/3, 1, 2/3,
// 1/3), IV-IX opposite.
void PrimaryDirectCusps(TDataRadix& chart, int dir, double elapsedDays);

// What a progression or solar arc gives back.
struct Progression {
    bool Computed = false; // the charts' Suns were computed; when false nothing was changed
    double Date = 0;       // the progressed moment: stored day count in the event's own time frame
    double SolarArc =
        0; // solar arc: the progressed Sun minus the natal Sun, degrees, -180..180 (negative for converse)
    double ARMC = 0; // secondary progressed cusps: the progressed ARMC, degrees
};

// The display entries progressed (solarArc false) or moved by the solar arc
// (solarArc true). A temporary chart of the chart's event and place at the
// progressed moment (DateEvento + ElapsedDays x dir / 365.242197 days) is
// computed with its divisions, own cusps and display.
// - Secondary: each display entry takes Position, Motion, DrawPos and Sign
//   of the temporary chart's; the Part of Fortune is thus that of the
//   progressed chart, from its own ascendant.
// - Solar arc: the arc is the signed shortest arc from the natal Sun to the
//   progressed one (so the converse arc is the negative of the direct one);
//   each entry's Position is the point's natal Lon plus the arc, Motion
//   direct for the node and for a point whose natal speed is not negative.
// The failed Sun of either chart is reported (see CalcPlanets) and leaves
// the display as it was.
Progression ProgressPoints(TDataRadix& chart, int dir, bool solarArc, const DirectionSettings& settings);

// The shown cusps progressed or moved by the solar arc.
// - Secondary: the temporary chart at the progressed moment takes the ARMC
//   natal ARMC + the signed arc from the natal Sun's right ascension to the
//   progressed one, the true obliquity of the natal JD(ET), and its
//   divisions, own cusps and basis cusps (CalcBasisCusps with the first
//   wheel's source; the divisions, source 1, count as the own cusps); the
//   shown cusps take its basis cusps. Returns the ARMC.
// - Solar arc: each shown cusp is the chart's basis cusp plus the solar arc.
Progression ProgressCusps(TDataRadix& chart, int dir, bool solarArc, const DirectionSettings& settings);

// The symbolic arc, degrees, with y = ElapsedDays / 365.242197 years:
// - ByHouse: n = y / Key whole and partial houses walked from cusp I of the
//   basis cusps, forward (dir 1: I to II, II to III, ...) or backward (dir
//   -1, or n negative, which turns dir: I to XII, XII to XI, ...); c =
//   abs(trunc n) mod 12 whole houses and frac(abs n) of the next; a house's
//   size is the distance of its two cusps (taken through the shorter side
//   when it exceeds 180). 9 years with key 7: house I and 2/7 of house II.
// - Otherwise abs(y) x dir x 30 / Key: 60° for 14 years with key 7, and the
//   same for -14 years.
double SymbolicArc(const std::vector<TInfoCasaAstrologia>& basis, int dir, const DirectionSettings& settings);

// The display entries moved by the symbolic arc of the chart's basis cusps:
// Position = the point's Lon + arc, Motion direct. Returns the arc.
double SymbolicPoints(TDataRadix& chart, int dir, const DirectionSettings& settings);
// The shown cusps: each basis cusp + the arc. Returns the arc.
double SymbolicCusps(TDataRadix& chart, int dir, const DirectionSettings& settings);

// The basis cusps by a house source (the first wheel's): 0 the own cusps, 1
// the divisions, 2-14 the library's house system, any other source (the
// directions, 15-18) the own cusps. Divisions and own cusps must be current.
void CalcBasisCusps(TDataRadix& chart, int source);
