#pragma once

#include "platform/DayCount.h"

// The four charts of the chart benchmarks: four births in universal time,
// at places of both hemispheres.
struct BenchPlace {
    CalendarDateTime Date; // universal time
    double Lat;            // degrees, north-positive
    double LonWest;        // degrees, west-positive
};

inline constexpr BenchPlace kBenchPlaces[4] = {
    {{2000, 1, 1, 12, 0, 0, 0}, 40.4167, 3.7},       // Madrid
    {{1978, 6, 25, 18, 0, 0, 0}, -34.6037, 58.3816}, // Buenos Aires
    {{1995, 10, 24, 6, 0, 0, 0}, 28.6139, -77.2090}, // New Delhi
    {{2024, 4, 8, 18, 18, 0, 0}, 32.7767, 96.7970},  // Dallas
};

// The animation's step: one hour.
inline constexpr double kBenchStepDays = 1.0 / 24.0;
