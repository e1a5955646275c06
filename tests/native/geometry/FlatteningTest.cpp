/*
 * Checks how outlines of lines and curves become evenly spaced points. Each test records commands
 * in an OutlineBuilder, flattens them at a chosen spacing and compares the points with a shape
 * whose length is known, mostly through the distances that Gaps returns. The expected count
 * follows one rule: the length divided by the spacing, rounded up, plus one for the first point.
 * Only the last gap may be shorter than the spacing, so the evenness checks treat it apart.
 * Further tests cover placement, closing and joining of sub-paths, outlines without length, and
 * outlines too long for their spacing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "tests/native/geometry/OutlineBuilder.h"

namespace GeometryTest {
namespace {

double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Gives one distance fewer than there are points, and none for an empty list or a single point.
std::vector<double> Gaps(const std::vector<Point>& points) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < points.size(); ++i) {
        gaps.push_back(Distance(points[i - 1], points[i]));
    }
    return gaps;
}

void ExpectPoint(Point actual, Point expected, double tolerance = 1e-5) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct LineCase {
    Point to;
    double spacing;
    friend void PrintTo(const LineCase& c, std::ostream* os) {
        *os << "to (" << c.to.x << ", " << c.to.y << ") at " << c.spacing;
    }
};

class StraightLine : public testing::TestWithParam<LineCase> {};

TEST_P(StraightLine, PointsLieOneSpacingApartAndEndOnTheEnd) {
    const auto [to, spacing] = GetParam();
    OutlineBuilder outline;
    outline.Add(Move, 0, 0).Add(Line, to.x, to.y);
    const auto points = outline.Flatten(spacing);
    const double length = std::hypot(to.x, to.y);
    const double steps = length / spacing;
    const auto whole = static_cast<std::size_t>(std::round(steps));
    // Division can land just beside a whole number: 0.3 / 0.1 comes out slightly below 3.
    // Comparing with the rounded value still treats that as three full steps and expects 4 points,
    // where rounding down would see only two.
    const bool fits = std::abs(steps - whole) < 1e-9;
    // For a length of 1.05 at 0.1 there are 10.5 steps, so 11 gaps and 12 points. A spacing longer
    // than the line, such as 5 for (2, 2), still gives both ends.
    ASSERT_EQ(points.size(), fits ? whole + 1 : static_cast<std::size_t>(std::ceil(steps)) + 1);
    ExpectPoint(points.front(), {0, 0});
    ExpectPoint(points.back(), to);
    const auto gaps = Gaps(points);
    for (std::size_t i = 0; i + 1 < gaps.size(); ++i) {
        EXPECT_NEAR(gaps[i], spacing, 1e-6) << "gap " << i;
    }
    // The remainder after the full steps: 1.05 - 10 * 0.1 = 0.05.
    EXPECT_NEAR(gaps.back(), fits ? spacing : length - std::floor(steps) * spacing, 1e-6);
    EXPECT_FALSE(outline.overrun);
}

INSTANTIATE_TEST_SUITE_P(Lines, StraightLine,
                         testing::Values(LineCase{{1, 0}, 0.01}, LineCase{{0.3, 0.4}, 0.1},
                                         LineCase{{0, -1.05}, 0.1}, LineCase{{0.3, 0}, 0.1},
                                         LineCase{{2, 2}, 5.0}));

TEST(Flattening, QuarterCircleCubicIsEvenlySpacedAlongTheArc) {
    // The usual control distance for drawing a quarter of the unit circle with one cubic, about
    // 0.5523.
    const double k = 4.0 / 3.0 * (std::numbers::sqrt2 - 1.0);
    OutlineBuilder outline;
    // A cubic takes three commands: two Cubic for its control points, then End for its end point.
    outline.Add(Move, 1, 0).Add(Cubic, 1, k).Add(Cubic, k, 1).Add(End, 0, 1);
    const double spacing = 0.01;
    const auto points = outline.Flatten(spacing);
    ASSERT_GT(points.size(), 100u);
    const auto gaps = Gaps(points);
    double length = 0;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        length += gaps[i];
        // The last gap is whatever remains of the arc.
        const double low = i + 1 < gaps.size() ? spacing * 0.99 : 0.0;
        EXPECT_GE(gaps[i], low) << "gap " << i;
        EXPECT_LE(gaps[i], spacing * 1.01) << "gap " << i;
    }
    // The straight gaps cut the arc's corners slightly, so their sum is compared with pi / 2 only
    // to within 1e-3.
    EXPECT_NEAR(length, std::numbers::pi / 2, 1e-3);
    // The cubic stays within 3e-4 of the unit circle; its points must too.
    for (const Point& p : points) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 3e-4);
    }
    ExpectPoint(points.front(), {1, 0});
    ExpectPoint(points.back(), {0, 1});
}

TEST(Flattening, QuadraticFollowsItsParabola) {
    OutlineBuilder outline;
    // A quadratic has a single control point before its End.
    outline.Add(Move, 0, 0).Add(Quad, 1, 1).Add(End, 2, 0);
    const auto points = outline.Flatten(0.01);
    // B(t) = (2t, 2t - 2t^2), so y = x - x^2 / 2.
    for (const Point& p : points) {
        EXPECT_NEAR(p.y, p.x - p.x * p.x / 2, 1e-4);
    }
    const auto gaps = Gaps(points);
    for (std::size_t i = 0; i + 1 < gaps.size(); ++i) {
        EXPECT_NEAR(gaps[i], 0.01, 1e-4);
    }
    ExpectPoint(points.back(), {2, 0});
}

struct PlacementCase {
    const char* name;
    Placed placed;
    Point first;
    Point second;
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class Placement : public testing::TestWithParam<PlacementCase> {};

// Scale, then turn about the origin, then move: each order gives different points here.
TEST_P(Placement, ScalesThenTurnsThenMoves) {
    const auto& param = GetParam();
    OutlineBuilder outline;
    outline.Add(Move, 1, 0).Add(Line, 1, 2);
    // The spacing equals the unscaled length of the line, so only its two ends come back, and each
    // can be checked after placement.
    const auto points = outline.Flatten(2.0, param.placed);
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[0], param.first);
    ExpectPoint(points[1], param.second);
}

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// The last case, traced: (1, 0) and (1, 2) scale to (2, 0) and (2, 6), the quarter turn takes (x,
// y) to (-y, x) and gives (0, 2) and (-6, 2), and the move ends at (10, 22) and (4, 22).
INSTANTIATE_TEST_SUITE_P(
    Orders, Placement,
    testing::Values(PlacementCase{"identity", {}, {1, 0}, {1, 2}},
                    PlacementCase{"scale", {.sx = 2, .sy = 3}, {2, 0}, {2, 6}},
                    PlacementCase{"turn", {.angle = kQuarterTurn}, {0, 1}, {-2, 1}},
                    PlacementCase{"move", {.x = 10, .y = 20}, {11, 20}, {11, 22}},
                    PlacementCase{"all",
                                  {.x = 10, .y = 20, .angle = kQuarterTurn, .sx = 2, .sy = 3},
                                  {10, 22},
                                  {4, 22}}),
    [](const auto& info) { return std::string(info.param.name); });

// The outline is 1 long before scaling, which gives 10 gaps of 0.1, each stretched to 0.3.
// Measured after scaling, it would give 31 points instead of 11.
TEST(Flattening, SpacingIsMeasuredBeforeScaling) {
    OutlineBuilder outline;
    outline.Add(Move, 0, 0).Add(Line, 1, 0);
    const auto points = outline.Flatten(0.1, {.sx = 3, .sy = 3});
    ASSERT_EQ(points.size(), 11u);
    for (double gap : Gaps(points)) {
        EXPECT_NEAR(gap, 0.3, 1e-5);
    }
}

TEST(Flattening, CloseGoesBackToTheSubPathStartAndIgnoresItsCoordinates) {
    OutlineBuilder outline;
    outline.Add(Move, 0, 0).Add(Line, 1, 0).Add(Line, 1, 1).Add(Close, 99, 99);
    const auto points = outline.Flatten(0.25);
    ASSERT_GT(points.size(), 3u);
    // Had Close used its own coordinates, points on the way to (99, 99) would break these bounds.
    for (const Point& p : points) {
        EXPECT_LE(p.x, 1.0 + 1e-6);
        EXPECT_LE(p.y, 1.0 + 1e-6);
    }
    ExpectPoint(points.back(), {0, 0});
    // 1 + 1 + sqrt(2) of outline at a quarter per step.
    EXPECT_EQ(points.size(),
              static_cast<std::size_t>(std::ceil((2 + std::numbers::sqrt2) / 0.25)) + 1);
}

// The second line has no Move of its own and must start from (0, 0), where Close returned. At two
// points per unit, the indices 2, 4, 6 and 8 fall on the turning points.
TEST(Flattening, AfterCloseTheNextSubPathStartsAtTheSameStart) {
    OutlineBuilder outline;
    outline.Add(Move, 0, 0).Add(Line, 1, 0).Add(Close, 0, 0).Add(Line, 0, 1).Add(Close, 0, 0);
    const auto points = outline.Flatten(0.5);
    // Out and back twice: 4 units of outline.
    ASSERT_EQ(points.size(), 9u);
    ExpectPoint(points[2], {1, 0});
    ExpectPoint(points[4], {0, 0});
    ExpectPoint(points[6], {0, 1});
    ExpectPoint(points[8], {0, 0});
}

// The jump from (1, 0) to (5, 0) is filled with points like a drawn line, so the whole runs 6
// units without a break: 12 gaps, 13 points.
TEST(Flattening, SubPathsAreJoinedInOrder) {
    OutlineBuilder outline;
    outline.Add(Move, 0, 0).Add(Line, 1, 0).Add(Move, 5, 0).Add(Line, 6, 0);
    const auto points = outline.Flatten(0.5);
    ASSERT_EQ(points.size(), 13u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        ExpectPoint(points[i], {0.5 * static_cast<double>(i), 0});
    }
}

TEST(Flattening, SinglePointAndZeroLengthOutlinesGiveOnePoint) {
    OutlineBuilder single;
    single.Add(Move, 3, 4);
    const auto one = single.Flatten(0.01);
    ASSERT_EQ(one.size(), 1u);
    ExpectPoint(one[0], {3, 4});
    OutlineBuilder still;
    // Lines and curves that never leave the first point add no length and so no further points.
    still.Add(Move, 3, 4).Add(Line, 3, 4).Add(Cubic, 3, 4).Add(Cubic, 3, 4).Add(End, 3, 4);
    EXPECT_EQ(still.Flatten(0.01).size(), 1u);
}

TEST(Flattening, KeepsTheLastResultUntilTheNextCall) {
    OutlineBuilder longer;
    longer.Add(Move, 0, 0).Add(Line, 2, 0);
    OutlineBuilder shorter;
    shorter.Add(Move, 0, 0).Add(Line, 0, 1);
    // The longer outline goes first with 5 points, so anything left over from it would show in the
    // 3 expected from the shorter one.
    longer.Flatten(0.5);
    const auto points = shorter.Flatten(0.5);
    ASSERT_EQ(points.size(), 3u);
    ExpectPoint(points.back(), {0, 1});
    EXPECT_FALSE(shorter.overrun);
}

// At the asked spacing this line would need a billion points. The result must stay within 2^20 and
// still reach the far end, so the gaps have to grow to about 9.5 or more.
TEST(Flattening, AnOutlineTooLongForTheSpacingKeepsItsWholeShape) {
    OutlineBuilder outline;
    outline.Add(Move, 0, 0).Add(Line, 1e7, 0);
    const auto points = outline.Flatten(0.01);
    ASSERT_GT(points.size(), 2u);
    EXPECT_LE(points.size(), std::size_t{1} << 20);
    ExpectPoint(points.back(), {1e7, 0}, 1);
    // Single precision at 1e7 is coarse, so evenness is only checked loosely.
    auto gaps = Gaps(points);
    // The last gap is only the remainder and would spoil the comparison. The others may differ
    // because floats near 1e7 are a whole unit apart, a noticeable part of a gap of this size.
    gaps.pop_back();
    const auto [smallest, largest] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_GT(*smallest, 0.0);
    EXPECT_LT(*largest, *smallest * 1.5);
}

}  // namespace
}  // namespace GeometryTest
