#pragma once

#include "model/KSTR_ChartRules.h"
#include "model/KSTR_Records.h"

#include <QChar>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The aspect search and the midpoint chart.
//
// The search compares the display positions of a wheel's points and the
// values of its cusps with each other (within one wheel), or with those of
// the first wheel (between wheels), against every active aspect definition,
// with the orb an orb type chooses. Each aspect found is a TAspecto with a
// key naming the pair:
// - drawn aspects of a wheel (model "n"): wheel code, element key, wheel
//   code, element key, e.g. "1p040c00" (wheel 1's Mars to wheel 0's
//   ascendant);
// - the ecliptic ("e") and mundane ("a") models of a chart: the model letter
//   before each element key, e.g. "ep01ep04";
// - cross aspects between the two models: "p01p04[3]*p05p04[0]" (see
//   CalcCrossAspects).
// Element keys are "p00".."p32" for points and "c00".."c11" for cusps.
//
// Each pair is listed once: the first definition in list order that matches
// it wins, and within one wheel a pair is found in one order only.

// Element keys of point and cusp indexes ("p07", "c11").
QString PointKey(int index);
QString CuspKey(int index);

// Orb types.
inline constexpr int kOrbTypeFirst =
    0; // Orbe1A between points, Orbe1B when a cusp takes part (see CalcAspects)
inline constexpr int kOrbTypeSecond = 1; // Orbe2 for every pair
inline constexpr int kOrbTypeFixed = 2;  // the fixed orb of the index passed, for every pair

// The main window's orb model ("Plantilla" / "Fijo").
inline constexpr int kOrbModeTemplate = 0; // each wheel's orb type from its astro template
inline constexpr int kOrbModeFixed = 1;    // every wheel the chosen fixed orb

// Groups of an aspect.
inline constexpr int kGroupPointPoint = 0;
inline constexpr int kGroupPointCusp = 1;      // point of wheel A, cusp of wheel B
inline constexpr int kGroupOtherPointCusp = 2; // point of wheel B, cusp of wheel A
inline constexpr int kGroupCuspCusp = 3;

// The search. Wheel A (code codeA) is the one whose list is filled, wheel B
// (code codeB) the other; within one wheel both sides are that wheel and
// sameWheel is true. model is 'e' or 'a' for the two models of a chart (the
// list then is not cleared first and ends sorted by key) and anything else
// for a wheel's drawn aspects (the list is cleared first and ends sorted by
// separation). Elements whose shown flag in rules is off are skipped.
//
// Four blocks run in turn, each over its elements in index order and, for
// each pair, over the active definitions in list order:
// 1. points of A (i) x points of B (j), group 0, First j, Second i;
// 2. points of A (i) x cusps of B (c), group 1, First i, Second c;
// 3. between wheels only: points of B (j) x cusps of A (c), group 2, First j,
//    Second c, WheelA codeB and WheelB codeA;
// 4. cusps of B (c1) x cusps of A (c2), group 3, First c1, Second c2, WheelA
//    codeB and WheelB codeA; within one wheel each shown cusp also meets
//    itself.
// A pair matches a definition of angle a with orb o when its distance
// D = abs(second - first) (not folded) lies in [a - o, a + o] or in
// [(360 - a) - o, (360 - a) + o]. The orb: type 0 Orbe1A for two points,
// Orbe1B when a cusp takes part except cusps I and X (0 and 9) against a
// point when Casa110isItems is set (then Orbe1A); type 1 Orbe2; type 2 the
// fixed orb fixedOrb (clamped to 0-7); any other type counts as 0.
//
// An entry's Separation is the distance folded only above 190 (185 stays
// 185); Deviation the distance of Separation from the nearer of a and
// 360 - a; Exactness 100 - Deviation / Orb x 100, 0 when the orb is 0.
void CalcAspects(const ChartRules& rules, bool sameWheel, QChar model, int codeB,
                 const std::vector<TInfoCasaAstrologia>& cuspsA,
                 const std::vector<TInfoCasaAstrologia>& cuspsB,
                 const std::vector<TInfoPlanetaAstrologia>& pointsA,
                 const std::vector<TInfoPlanetaAstrologia>& pointsB, std::vector<TAspecto>& list,
                 int fixedOrb, int orbType, int codeA);

// The index of the first entry of group in list that stands for the pair
// of key, -1 when there is none. matchMode false (between wheels): the
// entry's Key equals key. matchMode true (within one wheel): keyA and keyB
// (the pair's element keys) both occur in the entry's Key, differ from each
// other, and the first characters of key and the entry's Key agree, so the
// reversed pair is found too, a pair of an element with itself never.
int FindAspectByKey(bool matchMode, const QString& key, const QString& keyA,
                    const std::vector<TAspecto>& list, int group, const QString& keyB);

// The drawn aspects of wheel k into chartK.Aspects. Orbs: orbMode 1 ("Fijo")
// type 2 with fixedOrb; else chartK's OrbTypeBetween and FixedOrbBetween
// when its AspBetween is set, its OrbTypeWithin and FixedOrbWithin when not.
// With AspBetween the wheel is searched against chart0 (code 0), else within
// itself. chart0 and chartK may be the same chart (k = 0). A point that its
// chart's ephemeris could not compute (TPlaneta::Computed false) takes part
// in no aspect.
void CalcWheelAspects(const ChartRules& rules, const TDataRadix& chart0, TDataRadix& chartK, int k,
                      int orbMode, int fixedOrb);

// Wheel 0 (CalcWheelAspects with k = 0), the cross aspects of wheel 0, then
// wheels 1, 2 and 3 (as many as charts holds).
void CalcAspectsAllWheels(const ChartRules& rules, const std::vector<std::unique_ptr<TDataRadix>>& charts,
                          int orbMode, int fixedOrb);

// The point calculation's steps that put a chart's display entries into
// ecliptic and into mundane positions. An empty step leaves the display as
// it is.
struct DisplayFillers {
    std::function<void(TDataRadix&)> FillEcliptic; // FillDisplayEcliptic
    std::function<void(TDataRadix&)> FillMundane;  // CalcSemiArcs, then FillDisplayMundane
};

// The chart calculation's own steps: FillDisplayEcliptic with the Part of
// Fortune's mode (model/KSTR_AstroCalc.h), and CalcSemiArcs followed by
// FillDisplayMundane (model/KSTR_AstroHouses.h).
DisplayFillers StandardDisplayFillers(int partOfFortuneMode);

// The two models of a chart: EclipticModel and MundaneModel receive copies
// (Index, Sign, Motion, House, Position) of the display in ecliptic and in
// mundane positions (the display is left mundane), their rulership lists are
// built (the ecliptic model with the own cusps, the mundane model with the
// equatorial divisions), and ModelAspects receives the "e" aspects (orb type
// 0, FixedOrbWithin) and the "a" aspects (orb type 1, FixedOrbBetween),
// sorted by key.
// Points the ephemeris could not compute take part in no aspect.
void CalcModelAspects(const ChartRules& rules, TDataRadix& chart, const DisplayFillers& fill = {});

// The cross aspects between the two models, into chart.CrossAspects (empty
// unless rules.IsAspEclipAsc is 1). For each "e" aspect E (First P, Second Q)
// with no "a" twin (the same key with "a" for "e"): each ruler r of P's or
// Q's sign in the ecliptic model (for a point-cusp aspect: of P's sign, and
// of the division Q's sign) whose mundane position lies on the shorter arc
// between the mundane ends of E is compared with the mundane position of the
// other element (or the division's value) against every active definition,
// with E's definition's Orbe2; every match is appended (Group 0 against a
// point, 1 against a division; wheels 0). A point the ephemeris could not
// compute is never a ruler compared.
void CalcCrossAspects(const ChartRules& rules, TDataRadix& chart);

// The midpoint of two longitudes along the shorter arc, NormalizeDeg'ed:
// 350 and 10 give 0, not 180.
double MidpointOf(double a, double b);

// Chart 0 becomes the midpoint chart of charts 0 and 1: its event name
// "<name 0>/<name 1>", its name "Punto Medio", each display entry and the
// cusps I-VI the midpoints, the cusps VII-XII opposite them, signs set, and
// the rulership of its main display rebuilt.
void CalcMidpointChart(const ChartRules& rules, TDataRadix& chart0, const TDataRadix& chart1);

// Sort comparers (-1, 0, 1): Separation ascending; Key ascending, ordinal.
int CompareAspectsBySeparation(const TAspecto& a, const TAspecto& b);
int CompareAspectsByKey(const TAspecto& a, const TAspecto& b);
