/*
 * Covers how a polyline is built, extended and cleared, and which start and last positions it
 * reports. Length has to stay in step with the points whichever way they were supplied.
 */
#include "game/geometry/Polyline.h"

#include <gtest/gtest.h>

namespace Tavi {
namespace {

TEST(Polyline, EmptyAndClearedHaveNoPointsAndStartAtTheOrigin) {
    Polyline built({{1, 1}, {4, 5}});
    built.Clear();
    // A cleared polyline must behave just like one that never had points.
    for (const Polyline& polyline : {Polyline(), built}) {
        EXPECT_TRUE(polyline.Points().empty());
        EXPECT_EQ(polyline.Length(), 0);
        EXPECT_EQ(polyline.StartPosition(), PolylinePosition{});
        // No segment index outside the (empty) point list.
        EXPECT_EQ(polyline.LastPosition(), PolylinePosition{});
        EXPECT_EQ(polyline.FirstPoint(), Engine::Vector2(0, 0));
        EXPECT_EQ(polyline.LastPoint(), Engine::Vector2(0, 0));
        EXPECT_EQ(polyline.Advance(1, polyline.StartPosition()), PolylinePosition{});
    }
}

TEST(Polyline, AddPointCountsLengthFromTheSecondPoint) {
    Polyline polyline;
    polyline.AddPoint({2, 2});
    EXPECT_EQ(polyline.Length(), 0);
    polyline.AddPoint({5, 6});
    // From (2, 2) to (5, 6) is a 3-4-5 triangle, so 5; the next point adds 2 more.
    EXPECT_EQ(polyline.Length(), 5);
    polyline.AddPoint({5, 8});
    EXPECT_EQ(polyline.Length(), 7);
    EXPECT_EQ(polyline.FirstPoint(), Engine::Vector2(2, 2));
    EXPECT_EQ(polyline.LastPoint(), Engine::Vector2(5, 8));
}

TEST(Polyline, BuiltFromPointsSumsTheirDistances) {
    // The repeated point is kept and adds nothing: 5 + 0 + 5 = 10.
    const Polyline polyline({{0, 0}, {3, 4}, {3, 4}, {0, 0}});
    EXPECT_EQ(polyline.Points().size(), 4u);
    EXPECT_EQ(polyline.Length(), 10);
}

TEST(Polyline, StartAndLastPositions) {
    const Polyline polyline({{1, 0}, {2, 0}, {2, 3}});
    EXPECT_EQ(polyline.StartPosition(),
              (PolylinePosition{.seg = 0, .segLength = 0, .length = 0, .pos = {1, 0}}));
    // The last position uses the index of the last point, 2, with nothing travelled into it,
    // although the segments themselves are only 0 and 1.
    EXPECT_EQ(polyline.LastPosition(),
              (PolylinePosition{.seg = 2, .segLength = 0, .length = 4, .pos = {2, 3}}));
}

}  // namespace
}  // namespace Tavi
