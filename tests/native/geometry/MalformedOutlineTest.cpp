/*
 * Feeds the flattener outlines, spacings and placements it cannot use and checks what remains.
 * Broken parts of an outline are skipped and the rest is flattened as if they had never been
 * there, which the table tests by flattening a broken outline and its readable remainder side by
 * side. The later tests cover unusable buffers, spacings and placements, partly by calling
 * makePolyline directly. They rely on the spacing lasting from one call to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/native/geometry/OutlineBuilder.h"

namespace GeometryTest {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void ExpectSamePoints(const std::vector<Point>& actual, const std::vector<Point>& expected) {
    // A failed size check leaves this function at once, so the loop never reads past the shorter
    // list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6) << "point " << i;
    }
}

struct SkipCase {
    const char* name;
    OutlineBuilder malformed;
    OutlineBuilder readable;  // what is left once the unreadable parts are skipped
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class SkipsWhatItCannotRead : public testing::TestWithParam<SkipCase> {};

TEST_P(SkipsWhatItCannotRead, AndFlattensTheRest) {
    const auto& param = GetParam();
    const auto actual = param.malformed.Flatten(0.05);
    EXPECT_FALSE(param.malformed.overrun);
    ExpectSamePoints(actual, param.readable.Flatten(0.05));
}

// Starts each chain from an empty builder, so a case fits in one expression; with nothing added it
// stands for an outline without points.
OutlineBuilder Outline() {
    return {};
}

// A curve with missing control points loses them, and its End then acts as a plain line. A curve
// with an unreadable control is dropped together with its End: in the NaN case the next line runs
// from (0, 0) straight to (3, 1) and not through (3, 0). A finite value like 1e300 is skipped as
// well. Close needs no readable coordinates, since it does not use them.
INSTANTIATE_TEST_SUITE_P(
    Outlines, SkipsWhatItCannotRead,
    testing::Values(
        SkipCase{"CubicWithoutItsEnd", Outline().Add(Move, 0, 0).Add(Cubic, 1, 1).Add(Cubic, 2, 2),
                 Outline().Add(Move, 0, 0)},
        SkipCase{"CubicWithOneControl", Outline().Add(Move, 0, 0).Add(Cubic, 1, 1).Add(End, 2, 0),
                 Outline().Add(Move, 0, 0).Add(Line, 2, 0)},
        SkipCase{"QuadraticFollowedByALine",
                 Outline().Add(Move, 0, 0).Add(Quad, 1, 1).Add(Line, 2, 0),
                 Outline().Add(Move, 0, 0).Add(Line, 2, 0)},
        SkipCase{"UnknownCode",
                 Outline().Add(Move, 0, 0).Add(9, 5, 5).Add(0xFFFFFFFFu, 7, 7).Add(Line, 1, 0),
                 Outline().Add(Move, 0, 0).Add(Line, 1, 0)},
        SkipCase{"NaNLinePoint", Outline().Add(Move, 0, 0).Add(Line, kNaN, 1).Add(Line, 1, 0),
                 Outline().Add(Move, 0, 0).Add(Line, 1, 0)},
        SkipCase{"InfiniteMovePoint", Outline().Add(Move, kInf, 0).Add(Move, 0, 0).Add(Line, 0, 1),
                 Outline().Add(Move, 0, 0).Add(Line, 0, 1)},
        SkipCase{"HugeCoordinate",
                 Outline().Add(Move, 0, 0).Add(Line, 1e300, -1e300).Add(Line, 1, 1),
                 Outline().Add(Move, 0, 0).Add(Line, 1, 1)},
        SkipCase{"NaNCurveControlSkipsTheCurve",
                 Outline()
                     .Add(Move, 0, 0)
                     .Add(Cubic, 1, kNaN)
                     .Add(Cubic, 2, 1)
                     .Add(End, 3, 0)
                     .Add(Line, 3, 1),
                 Outline().Add(Move, 0, 0).Add(Line, 3, 1)},
        SkipCase{"CurveBeforeAnyPointStartsThere",
                 Outline().Add(Quad, 1, 1).Add(End, 2, 0).Add(Line, 2, 1),
                 Outline().Add(Move, 2, 0).Add(Line, 2, 1)},
        SkipCase{"CloseBeforeAnyPoint", Outline().Add(Close, 0, 0).Add(Close, 1, 1), Outline()},
        SkipCase{"CloseWithNaNCoordinates",
                 Outline().Add(Move, 0, 0).Add(Line, 1, 0).Add(Close, kNaN, kNaN),
                 Outline().Add(Move, 0, 0).Add(Line, 1, 0).Add(Line, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MalformedOutline, EmptyOrMissingBuffersGiveNoPoints) {
    const double points[] = {0, 0, 1, 1};
    const std::uint32_t commands[] = {Move, Line};
    EXPECT_EQ(makePolyline(points, commands, 0, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(makePolyline(points, commands, -5, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(makePolyline(nullptr, commands, 2, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(makePolyline(points, nullptr, 2, 0, 0, 0, 1, 1), 0);
    // There is nothing to compare here; the call only has to return when given no buffer.
    getPolyline(nullptr);
}

TEST(MalformedOutline, SpacingThatIsNotFiniteAndPositiveIsIgnored) {
    OutlineBuilder outline;
    outline.Add(Move, 0, 0).Add(Line, 1, 0);
    // This call also sets the spacing that the loop depends on. Each refused value must leave 0.25
    // in force, so the count stays at 1 / 0.25 + 1 = 5.
    const auto expected = outline.Flatten(0.25);
    for (double spacing : {0.0, -1.0, kNaN, kInf, -kInf}) {
        setSpacing(spacing);
        const int n = makePolyline(outline.points.data(), outline.commands.data(), outline.Count(),
                                   0, 0, 0, 1, 1);
        EXPECT_EQ(n, static_cast<int>(expected.size())) << "spacing " << spacing;
    }
}

TEST(MalformedOutline, PlacementThatIsNotFiniteFallsBackToNone) {
    OutlineBuilder outline;
    outline.Add(Move, 1, 0).Add(Line, 1, 2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each NaN field must act like its default: no move, no turn and a scale of 1.
    const auto points =
        outline.Flatten(2.0, {.x = nan, .y = nan, .angle = nan, .sx = nan, .sy = nan});
    ExpectSamePoints(points, outline.Flatten(2.0));
}

TEST(MalformedOutline, PointsBeyondSinglePrecisionAreDropped) {
    OutlineBuilder outline;
    outline.Add(Move, 0, 0).Add(Line, 1e14, 0);
    // Ten steps of 1e13 give 11 points before scaling. Scaled by 1e30, even the first step lands
    // at 1e43, far above the largest float of about 3.4e38, so only the origin is left.
    const auto points = outline.Flatten(1e13, {.sx = 1e30f, .sy = 1});
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 0.0);
}

}  // namespace
}  // namespace GeometryTest
