/*
 * Builds aspect definitions and charts for tests from given or random longitudes, without
 * calculating a real chart. The functions that fill points or cusps write into vectors that
 * already have their size and never enlarge them. They set each sign from its longitude, so the
 * two agree.
 */
#include "tests/model/ChartFixtures.h"

#include "model/KSTR_Helpers.h"

TInfoAspecto MakeDefinition(float angle, float orbe1A, float orbe1B, float orbe2, bool active)
{
    TInfoAspecto d;
    d.AspectoValue = angle;
    d.Orbe1A = orbe1A;
    d.Orbe1B = orbe1B;
    d.Orbe2 = orbe2;
    d.IsActive = active;
    return d;
}

// Returns eleven active aspects, then inactive fillers up to 30, with each Id equal to its index.
std::vector<TInfoAspecto> UsualDefinitions()
{
    std::vector<TInfoAspecto> defs = {
        MakeDefinition(0, 8, 6, 4),  MakeDefinition(180, 8, 6, 4), MakeDefinition(120, 8, 6, 4),
        MakeDefinition(90, 7, 5, 3), MakeDefinition(60, 5, 4, 3),  MakeDefinition(150, 3, 2, 2),
        MakeDefinition(30, 2, 2, 1), MakeDefinition(45, 2, 2, 1),  MakeDefinition(135, 2, 2, 1),
        MakeDefinition(72, 2, 1, 1), MakeDefinition(144, 2, 1, 1),
    };
    while (defs.size() < 30)
        defs.push_back(MakeDefinition(0, 0, 0, 0, false));
    for (int i = 0; i < static_cast<int>(defs.size()); ++i)
        defs[i].Id = i;
    return defs;
}

// Extra values are ignored, and entries without a value keep what they had.
void SetPositions(TDataRadix& chart, const std::vector<double>& points, const std::vector<double>& cusps)
{
    for (std::size_t i = 0; i < points.size() && i < chart.Display.size(); ++i) {
        chart.Display[i].Position = points[i];
        chart.Display[i].DrawPos = points[i];
        chart.Display[i].Sign = SignOfLongitude(points[i]);
    }
    for (std::size_t c = 0; c < cusps.size() && c < chart.Cusps.size(); ++c) {
        chart.Cusps[c].Value = cusps[c];
        chart.Cusps[c].Sign = SignOfLongitude(cusps[c]);
    }
}

// From 350 the cusps run 350, 20, 50 and so on.
void SetEqualCusps(std::vector<TInfoCasaAstrologia>& cusps, double first)
{
    for (std::size_t c = 0; c < cusps.size(); ++c) {
        cusps[c].Value = NormalizeDeg(first + 30.0 * c);
        cusps[c].Sign = SignOfLongitude(cusps[c].Value);
    }
}

// The caller's generator decides the chart, so reordering the draws changes the chart a seed
// gives.
void FillRandomChart(TDataRadix& chart, std::mt19937& random)
{
    std::uniform_real_distribution<double> circle(0, 360);
    std::uniform_real_distribution<double> house(15, 45);
    std::vector<double> points;
    for (int i = 0; i < kPointCount; ++i)
        points.push_back(circle(random));
    // Houses I-VI of random sizes summing to 180, VII-XII opposite.
    std::vector<double> sizes;
    double total = 0;
    for (int i = 0; i < 6; ++i) {
        sizes.push_back(house(random));
        total += sizes.back();
    }
    std::vector<double> cusps(kCuspCount);
    double at = circle(random);
    for (int i = 0; i < 6; ++i) {
        cusps[i] = NormalizeDeg(at);
        cusps[i + 6] = NormalizeDeg(at + 180);
        // Scales the six sizes to 180 in all: six of 20 total 120, so each becomes 30.
        at += sizes[i] * 180 / total;
    }
    SetPositions(chart, points, cusps);
}
