#include "drawing/KSTR_HitRegions.h"

#include "drawing/Canvas.h"

#include <gtest/gtest.h>

TEST(HitRegionsTest, LaterRegionsWinAndEdgesAreOutside)
{
    std::vector<TInfoRectDraw> regions;
    AddHitRegion(regions, kHitPoint, 5, 0, RectFromEdges(10, 10, 20, 20));
    AddHitRegion(regions, kHitPoint, 3, 0, RectFromEdges(15, 15, 25, 25));
    AddHitRegion(regions, kHitCusp, 2, 1, RectFromEdges(100, 100, 110, 110));
    EXPECT_EQ(regions[1].Number, 1);
    EXPECT_EQ(regions[2].HitId, QStringLiteral("c2r1"));

    struct Case {
        QPoint p;
        bool found;
        int ring0;
        int ring1;
        QString id0;
    };
    const Case cases[] = {
        {{16, 16}, true, 1, -1, QStringLiteral("p3r0")}, // overlap: the later glyph
        {{10, 10}, true, 0, -1, QStringLiteral("p5r0")}, // top-left corner inside
        {{20, 12}, false, -1, -1, QString()},            // right edge outside
        {{20, 20}, true, 1, -1, QStringLiteral("p3r0")},
        {{25, 25}, false, -1, -1, QString()},
        {{109, 100}, true, -1, 2, QString()},
        {{109, 110}, false, -1, -1, QString()}, // bottom edge outside
    };
    for (const Case& c : cases) {
        std::array<int, kRadixCount> index{7, 7, 7, 7};
        std::array<QString, kRadixCount> ids;
        EXPECT_EQ(HitTestWheel(regions, c.p, true, index, ids), c.found) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(index[0], c.ring0);
        EXPECT_EQ(index[1], c.ring1);
        EXPECT_EQ(index[2], -1);
        EXPECT_EQ(ids[0], c.id0);
    }
    // Without storing, a hit still clears the selections and keeps the ids.
    std::array<int, kRadixCount> index{7, 7, 7, 7};
    std::array<QString, kRadixCount> ids{QStringLiteral("old")};
    EXPECT_TRUE(HitTestWheel(regions, {16, 16}, false, index, ids));
    EXPECT_EQ(index, (std::array<int, kRadixCount>{-1, -1, -1, -1}));
    EXPECT_EQ(ids[0], QStringLiteral("old"));
}

// Longitudes under the mouse about the wheel's own centre, across 0 and
// with the wheel area away from the canvas origin (an aspect grid on the
// left).
TEST(HitRegionsTest, PointToLongitudeTurnsBackTheRotation)
{
    TDataRadix chart;
    TAppOpciones options;
    options.Horizon = 0;                              // 0° Aries at the left: rotation 180
    const QRect area = RectFromEdges(0, 0, 401, 401); // centre (201, 201)
    struct Case {
        QRect area;
        QPoint p;
        double longitude;
    };
    const double across = std::atan(1.0 / 101.0) * 180.0 / M_PI;
    const Case cases[] = {
        {area, {201, 50}, 270},
        {area, {300, 201}, 180},
        {area, {201, 300}, 90},
        {area, {100, 202}, across},
        {area, {100, 200}, 360 - across},
        {area, {201, 201}, 90},
        {RectFromEdges(200, 0, 601, 401), {401, 10}, 270},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PointToLongitude(options, chart, c.area, c.p), c.longitude, 1e-9)
            << c.p.x() << "," << c.p.y();
    options.Horizon = 3; // Cancer at the left: rotation 90
    EXPECT_NEAR(PointToLongitude(options, chart, area, {201, 50}), 0.00001, 1e-9);
}

TEST(HitRegionsTest, InfoPanelHeader)
{
    EXPECT_FALSE(IsBelowInfoHeader({5, 30}));
    EXPECT_TRUE(IsBelowInfoHeader({5, 31}));
}
