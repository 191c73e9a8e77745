/*
 * Checks how sizes grow for large fonts: a table of cases passes the resolution explicitly, and a
 * last test leaves it out and expects the primary screen's to be used.
 */
#include "contacts/Comun_Data.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    int size;
    double dpi;
    int scaled;
};

class ScaleForLargeFontsTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleForLargeFontsTest, EnlargesOnlyFrom120Dpi)
{
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScaleForLargeFonts(c.size, c.dpi), c.scaled);
}

// From 120 dpi a size grows by a quarter and loses its fraction towards zero: 610 gives 762.5, so
// 762, and -5 gives -6.25, so -6. The factor does not rise further, so 225 gives 281 at 144 dpi
// too.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaleForLargeFontsTest,
                         ::testing::Values(ScaleCase{225, 120, 281}, ScaleCase{25, 120, 31},
                                           ScaleCase{610, 120, 762}, ScaleCase{-1, 120, -1},
                                           ScaleCase{-5, 120, -6}, ScaleCase{225, 144, 281},
                                           ScaleCase{225, 96, 225}, ScaleCase{25, 119.9, 25},
                                           ScaleCase{-1, 96, -1}));

TEST(ScaleForLargeFonts, FollowsTheScreensLogicalResolution)
{
    // The test screen reports Qt's logical resolution (96 unless the fonts
    // alone were enlarged), so sizes are left alone there.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Ends the test when there is no screen, since the next check dereferences the pointer.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ScaleForLargeFonts(225), ScaleForLargeFonts(225, screen->logicalDotsPerInch()));
}

} // namespace
