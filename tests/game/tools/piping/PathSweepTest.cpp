// The walk shared by the cream tube and the guide band: which rings it hands out, in which
// order, at which lengths and widths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/geometry/Polyline.h"
#include "game/render/PathSweep.h"

namespace Tavi {
namespace {

using Engine::Vector2;

constexpr float EPS = 1e-5f;

std::vector<SweepRing> Walk(const Polyline& poly, float from, float length) {
    std::vector<SweepRing> rings;
    PathSweep::Walk(
        poly, poly.Advance(from, poly.StartPosition()), length,
        [](float at) { return 0.1f + at * 0.01f; },
        [&rings](const SweepRing& ring) { rings.push_back(ring); });
    return rings;
}

struct SweepCase {
    std::string name;
    std::vector<Vector2> points;
    float from;
    float length;
    /// Rings between the start cap and the end cap, corner fans included.
    int bodyRings;
    Vector2 end;
    float endLength;
};

class PathSweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(PathSweepTest, OpensCapsWalksAndCloses) {
    const SweepCase& c = GetParam();
    const Polyline poly(c.points);
    const std::vector<SweepRing> rings = Walk(poly, c.from, c.length);
    const int caps = PathSweep::CAP_RINGS;
    ASSERT_EQ(static_cast<int>(rings.size()), 1 + caps + c.bodyRings + caps);

    const SweepRing& opening = rings.front();
    EXPECT_TRUE(opening.opening);
    EXPECT_NEAR(opening.length, c.from, EPS);
    EXPECT_NEAR(opening.width, 0.1f + c.from * 0.01f, EPS);
    // The opening stands at the start point; the cap begins behind it.
    for (std::size_t i = 1; i < rings.size(); ++i) {
        EXPECT_FALSE(rings[i].opening) << "ring " << i;
        if (i > 1) {
            EXPECT_GE(rings[i].length, rings[i - 1].length) << "ring " << i;
        }
    }
    EXPECT_LT(rings[1].length, opening.length);
    // The start cap reaches back half a width and widens to the full width at the start.
    EXPECT_NEAR(rings[caps].width, opening.width, EPS);
    EXPECT_NEAR(rings[caps].length, c.from, EPS);

    const SweepRing& last = rings[static_cast<std::size_t>(caps + c.bodyRings)];
    EXPECT_NEAR(last.length, c.endLength, EPS);
    EXPECT_NEAR(last.width, 0.1f + last.length * 0.01f, EPS);
    EXPECT_NEAR(last.position.x, c.end.x, EPS);
    EXPECT_NEAR(last.position.y, c.end.y, EPS);
    // The end cap runs out half a width beyond the end, narrowing to nothing.
    const SweepRing& tip = rings.back();
    EXPECT_NEAR(tip.length, last.length + last.width / 2, EPS);
    EXPECT_NEAR(tip.width, 0, EPS);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathSweepTest,
    testing::Values(
        SweepCase{"inside_the_first_segment", {{0, 0}, {4, 0}}, 1, 2, 1, {3, 0}, 3},
        SweepCase{"to_the_end_of_the_first_segment", {{0, 0}, {4, 0}, {4, 4}}, 1, 3, 1, {4, 0}, 4},
        // The corner point, its fan of four rings, and where the length runs out.
        SweepCase{
            "round_a_right_angle", {{0, 0}, {1, 0}, {1, 1}}, 0.5f, 1, 1 + 4 + 1, {1, 0.5f}, 1.5f},
        SweepCase{"past_the_last_point", {{0, 0}, {1, 0}, {2, 0}}, 0, 5, 2, {2, 0}, 2}),
    [](const auto& info) { return info.param.name; });

TEST(PathSweep, FanRingsKeepTheCornersLengthAndWidth) {
    const Polyline poly({{0, 0}, {1, 0}, {1, 1}});
    const std::vector<SweepRing> rings = Walk(poly, 0, 1.5f);
    const SweepRing& corner = rings[1 + PathSweep::CAP_RINGS];
    for (int i = 1; i <= 4; ++i) {
        const SweepRing& fan = rings[static_cast<std::size_t>(1 + PathSweep::CAP_RINGS + i)];
        EXPECT_EQ(fan.position, corner.position);
        EXPECT_EQ(fan.length, corner.length);
        EXPECT_EQ(fan.width, corner.width);
    }
    EXPECT_NEAR(rings[1 + PathSweep::CAP_RINGS + 4].direction.y, 1, EPS);
}

TEST(PathSweep, ACursorOffThePolylineGivesNoRings) {
    const Polyline poly({{0, 0}, {1, 0}});
    std::vector<SweepRing> rings;
    PolylinePosition outside = poly.StartPosition();
    outside.seg = 1;
    PathSweep::Walk(
        poly, outside, 1, [](float) { return 0.1f; },
        [&rings](const SweepRing& ring) { rings.push_back(ring); });
    EXPECT_TRUE(rings.empty());
}

}  // namespace
}  // namespace Tavi
