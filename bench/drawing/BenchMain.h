#pragma once

#include "tests/drawing/DrawingFixtures.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

// main() of the drawing benchmarks: an application of the kind they need on
// the offscreen platform, the glyph fonts, then every benchmark.
template <class Application>
int RunGuiBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    EnsureGlyphFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
