#pragma once

#include "model/KSTR_Records.h"

#include <random>
#include <vector>

// Hand-made inputs of the aspect, rulership and user-point tests (and the
// aspect benchmark): aspect definitions as an aspect file would give them,
// and charts whose positions are set directly.

// A definition as the aspect file's loader makes it: active when its angle
// is above 0 or it is the first one (active = true here).
TInfoAspecto MakeDefinition(float angle, float orbe1A, float orbe1B, float orbe2, bool active = true);

// The eleven usual aspects (conjunction, opposition, trine, square, sextile,
// quincunx, semi-sextile, semi-square, sesquiquadrate, quintile,
// bi-quintile), then 19 empty slots (angle 0, inactive): 30 definitions.
std::vector<TInfoAspecto> UsualDefinitions();

// Sets the display positions of points (index i gets points[i]; the rest
// keep theirs) and the shown cusps' values, with their signs.
void SetPositions(TDataRadix& chart, const std::vector<double>& points,
                  const std::vector<double>& cusps = {});

// Equal cusps from first, 30° apart (with signs).
void SetEqualCusps(std::vector<TInfoCasaAstrologia>& cusps, double first);

// A chart with 33 random display positions and 12 cusps in zodiac order
// (a random ascendant and house sizes of 15°-45°).
void FillRandomChart(TDataRadix& chart, std::mt19937& random);
