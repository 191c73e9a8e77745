/*
 * Checks the calculations beneath the wheel drawing by their numbers, without painting anything:
 * spreading crowded points, rotating the wheel, choosing colours, and turning percentages and
 * angles into pixels. Most tests walk a table of inputs and expected results. The spreading tests
 * share the helper Spread, which builds a small setup and chart, runs SpreadObjects on them and
 * returns the drawing positions in point order.
 */
#include "drawing/KSTR_DrawGeometry.h"

#include "drawing/Canvas.h"
#include "drawing/KSTR_CfgParams.h"
#include "tests/drawing/DrawingFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Display entries of the positions (0 = hidden), spread with minSep.
std::vector<double> Spread(const std::vector<double>& positions, int minSep, std::vector<bool> computed = {})
{
    TParametrosCfgRdx setup = SetupWith({{Prm::RBSizeAngleItemGlifo, QString::number(minSep)}});
    TDataRadix chart;
    // A position of 0 means hidden here, so a case cannot place a shown point at exactly 0°.
    // Points past the end of the list are hidden too.
    for (size_t i = 0; i < setup.Items.size(); ++i)
        setup.Items[i].Shown = i < positions.size() && positions[i] != 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        chart.Display[i].Position = positions[i];
        if (i < computed.size())
            chart.Points[i].Computed = computed[i];
    }
    // A stale spread value must not survive.
    chart.Display[32].DrawPos = 123;
    // Works in place on Display, so the positions and Computed flags must be set before it.
    SpreadObjects(setup, chart.Display, 0, &chart.Points);
    std::vector<double> out;
    for (size_t i = 0; i < chart.Display.size(); ++i) {
        // The entries must be back in their places afterwards, because other code finds a point by
        // its index.
        EXPECT_EQ(chart.Display[i].Index, int(i)); // back in point order
        out.push_back(chart.Display[i].DrawPos);
    }
    // Cut to the caller's points so that the sizes match in ExpectPositions; an empty list still
    // returns one entry.
    out.resize(std::max<size_t>(positions.size(), 1));
    return out;
}

// The assertion leaves only this helper, so after a wrong size the caller's loop goes on with its
// next case.
void ExpectPositions(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " entry " << i;
}

} // namespace

TEST(DrawGeometryTest, SpreadingMovesCrowdedGlyphsApart)
{
    struct Case {
        const char* what;
        std::vector<double> positions;
        int minSep;
        std::vector<double> expected;
    };
    // A crowd is set out evenly about its mean: 100 and 102 have the mean 101 and end 2.5 to
    // either side. Across 0 the later points count on past 360, so 358 and 1 become 358 and 361,
    // with the mean 359.5, and end at 357 and 362. Results may therefore exceed 360 and are not
    // folded back.
    const Case cases[] = {
        {"two points 2 apart end 5 apart about their mean", {100, 102}, 5, {98.5, 103.5}},
        {"three points 1 apart end about the middle one", {100, 101, 102}, 5, {96, 101, 106}},
        {"across 0: the later point is unwrapped", {358, 1}, 5, {357, 362}},
        {"a stellium across 0", {355, 357, 359, 1, 3}, 4, {351, 355, 359, 363, 367}},
        {"exactly the separation apart is not crowded", {100, 105}, 5, {100, 105}},
        {"a hair less is", {100, 104.5}, 5, {99.75, 104.75}},
        {"apart points stay", {10, 100, 200}, 5, {10, 100, 200}},
        {"no separation moves nothing", {100, 100.5}, 0, {100, 100.5}},
        {"hidden points keep 0", {0, 100, 0, 101}, 5, {0, 98, 0, 103}},
        {"all hidden", {0, 0, 0}, 5, {0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectPositions(Spread(c.positions, c.minSep), c.expected, c.what);
}

TEST(DrawGeometryTest, SpreadingLeavesOutPointsTheEphemerisMissed)
{
    // The missed point gets 0 like a hidden one and no longer pushes: 100 and 102 end as if they
    // were alone.
    ExpectPositions(Spread({100, 101, 102}, 5, {true, false, true}), {98.5, 0, 103.5},
                    "middle point not computed");
}

// Crowds of every size end, with every neighbour at least the separation
// apart; more points than the circle holds share it evenly.
TEST(DrawGeometryTest, SpreadingAlwaysEnds)
{
    struct Case {
        int count;
        double from;
        double step;
        int minSep;
        double expectedSep;
    };
    // 33 points at 15° would need 495° and at 11° still 363°, more than the circle, so each gets
    // 360 / 33, about 10.9°. At 5° they need only 165° and keep the full separation.
    const Case cases[] = {{21, 350, 0.45, 5, 5},
                          {33, 100, 0.01, 5, 5},
                          {33, 10, 0.3, 15, 360.0 / 33},
                          {33, 0.5, 10.9, 11, 360.0 / 33}};
    for (const Case& c : cases) {
        // The 0.001 added to each position keeps it from being exactly 0, which Spread would take
        // as hidden.
        std::vector<double> positions;
        for (int i = 0; i < c.count; ++i)
            positions.push_back(std::fmod(c.from + i * c.step, 360.0) + 0.001);
        std::vector<double> spread = Spread(positions, c.minSep);
        // Spread returns point order, and neighbours can only be compared in order of position.
        std::sort(spread.begin(), spread.end());
        for (size_t i = 1; i < spread.size(); ++i)
            EXPECT_GE(spread[i] - spread[i - 1], c.expectedSep - 1e-6) << c.count << " points, entry " << i;
        // The whole crowd must fit in one turn, or its ends would overlap on the wheel although
        // every gap in the list is wide enough.
        EXPECT_LE(spread.back() - spread.front(), 360.0 + 1e-6) << c.count << " points";
    }
}

TEST(DrawGeometryTest, RotationPutsTheChosenSignOrCuspAtTheLeft)
{
    TDataRadix chart;
    chart.Cusps[0].Value = 15;
    chart.Cusps[0].Sign = 0;
    chart.Cusps[11].Value = 300.25;
    chart.Cusps[11].Sign = 10;
    struct Case {
        int horizon;
        double rotation;
    };
    // 0 to 11 choose a sign and 12 to 23 a cusp, and the rotation is 180 less its position,
    // brought into 0 to 360: sign 3 gives 180 - 90 = 90, and the cusp at 300.25 gives -120.25, so
    // 239.75. Values outside that range leave the wheel unrotated.
    const Case cases[] = {{0, 180},     {3, 90}, {6, 0.00001}, {11, 210}, {12, 165},
                          {23, 239.75}, {24, 0}, {-1, 0},      {100, 0}};
    for (const Case& c : cases) {
        TAppOpciones options;
        options.Horizon = c.horizon;
        EXPECT_NEAR(GetWheelRotation(options, 0, chart), c.rotation, 1e-4) << "horizon " << c.horizon;
    }
}

TEST(DrawGeometryTest, ColourModes)
{
    struct Case {
        int colour;
        int mode;
        bool fill;
        int expected;
    };
    // Mode 1 inverts each byte (0x12 becomes 0xED), mode 2 gives one grey (18, 52 and 86 average
    // 52, or 0x34), mode 3 makes fills white and the rest black, and an unknown mode changes
    // nothing. A value with the top bit set is first resolved to a real colour, here 0xF0F0F0, and
    // only then inverted to 0x0F0F0F.
    const Case cases[] = {
        {0x123456, 0, false, 0x123456},        {0x123456, 1, false, 0xEDCBA9},
        {0x123456, 2, true, 0x343434},         {0x123456, 3, true, 0xFFFFFF},
        {0x123456, 3, false, 0x000000},        {0x123456, 7, false, 0x123456},
        {int(0x8000000F), 1, false, 0x0F0F0F}, {int(0x8000000F), 0, true, 0xF0F0F0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyColorMode(c.colour, c.mode, c.fill), c.expected)
            << std::hex << c.colour << " mode " << c.mode;
}

TEST(DrawGeometryTest, SignAndPointColoursComeFromTheTable)
{
    // Every entry gets a colour made from its own number, so a wrong result shows which entry was
    // read.
    std::vector<std::pair<int, QString>> values;
    for (int n = 109; n <= 123; ++n)
        values.push_back({n, QString::number(n * 1000)});
    for (int n = 0; n <= 33; ++n)
        values.push_back({Prm::PointColor0 + n, QString::number(7000 + n)});
    TParametrosCfgRdx setup = SetupWith(values);
    // By modality: Virgo is mutable; by element: Virgo is earth.
    EXPECT_EQ(GetSignFillColor(setup, 0, 5), 115000);
    EXPECT_EQ(GetSignGlyphColor(setup, 0, 5), 123000);
    // Until these flags are set the modality decides, as in the two checks above: Virgo is sign 5,
    // and 5 % 3 = 2 picks the third colour of each modality group.
    setup.setValue(0, Prm::SignFillByElement, kCfgRdxBool, true);
    setup.setValue(0, Prm::SignGlyphByElement, kCfgRdxBool, true);
    // By element the sign counts modulo 4: 5 % 4 = 1 picks the second fill colour, entry 110.
    EXPECT_EQ(GetSignFillColor(setup, 0, 5), 110000);
    EXPECT_EQ(GetSignGlyphColor(setup, 0, 11), 120000); // Pisces: water
    EXPECT_EQ(GetSignFillColor(setup, 0, 12), 109000);  // 12 is Aries again
    EXPECT_EQ(GetObjectColor(setup, 0, 4), 7004);
    // A point number past the end takes the last colour, entry 33.
    EXPECT_EQ(GetObjectColor(setup, 0, 40), 7033);
    EXPECT_EQ(GetObjectColor(setup, 5, 4), 7004); // a table beyond the file: the last
}

// Coordinates are cut toward zero, angles run counter-clockwise on a
// canvas whose y axis points down.
TEST(DrawGeometryTest, PolarToPointTruncatesInEveryQuadrant)
{
    const RingFrame frame{{100, 100}, 200};
    struct Case {
        int pct;
        double angle;
        QPoint expected;
    };
    // 50 % of 200 is a radius of 100. At 45° the point is (170.71, 29.29), which becomes (170,
    // 29); y shrinks because up on the wheel is a smaller y on the canvas.
    const Case cases[] = {{50, 0, {200, 100}},   {50, 90, {100, 0}},    {50, 180, {0, 100}},
                          {50, 270, {100, 200}}, {50, 45, {170, 29}},   {50, 135, {29, 29}},
                          {50, 225, {29, 170}},  {50, 315, {170, 170}}, {50, 360 + 90, {100, 0}},
                          {50, -90, {100, 200}}, {0, 33, {100, 100}}};
    for (const Case& c : cases)
        EXPECT_EQ(PolarToPoint(frame, c.pct, c.angle), c.expected) << c.pct << "% at " << c.angle;
    // Negative coordinates: toward zero, not down.
    const RingFrame origin{{0, 0}, 7};
    // The exact point is (-6.06, -3.5): cutting gives (-6, -3), rounding down would give (-7, -4).
    EXPECT_EQ(PolarToPoint(origin, 100, 150), QPoint(-6, -3));
    EXPECT_EQ(PolarToPoint(origin, 100, 300), QPoint(3, 6));
}

TEST(DrawGeometryTest, WheelCentreAndRadius)
{
    // The shorter side, here the height, sets the radius, and the centre lies one pixel right of
    // and below the middle (400, 300).
    const RingFrame full = RingFrameOf(RectFromEdges(0, 0, 800, 600), 100);
    EXPECT_EQ(full.C, QPoint(401, 301));
    EXPECT_EQ(full.Rpx, 299);
    const RingFrame half = RingFrameOf(RectFromEdges(0, 0, 800, 600), 50);
    EXPECT_EQ(half.C, QPoint(401, 301));
    // Not half of the full radius: 299 halved would round to 150, so neither radius should be
    // derived from the other.
    EXPECT_EQ(half.Rpx, 149); // MulDiv(297, 500, 1000)
    EXPECT_EQ(RingFrameOf(RectFromEdges(0, 0, 800, 600), 0).Rpx, 0);
    EXPECT_EQ(WheelCentre(RectFromEdges(200, 100, 600, 500)), QPoint(401, 301));
}
