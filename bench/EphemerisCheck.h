#pragma once

// For the benchmarks that compute charts: without the ephemeris files the
// library falls back to its analytical theory, silently, and both sides of a
// comparison would measure something else. Such a program checks the files
// first and stops with no figures when they are not found.

#include "model/KSTR_AstroCalc.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdio>
#include <cstdlib>

// Points the library at the program folder's ephemeris and computes one
// position from the files; prints why and exits with a failure when they
// are not there.
inline void RequireEphemerisFiles()
{
    EnsureEphemerisPath();
    double xx[6];
    char serr[AS_MAXCH] = "";
    const int rc = swe_calc(2451545.0, SE_SUN, kBodyCalcFlags, xx, serr);
    if (rc < 0 || (rc & SEFLG_MOSEPH) != 0) {
        std::fprintf(stderr, "The ephemeris files are not found in %s (%s): no figures.\n",
                     qPrintable(EphemerisPath()), serr);
        std::exit(EXIT_FAILURE);
    }
}

// main() of a chart benchmark: the ephemeris checked, then every benchmark.
inline int RunChartBenchmarks(int argc, char** argv)
{
    RequireEphemerisFiles();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
