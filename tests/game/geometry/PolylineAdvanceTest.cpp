/*
 * Moves a cursor along small fixed polylines and checks where it lands. Advance takes a distance
 * and a cursor and returns a new cursor holding a segment index, the distance into that segment,
 * the total length and the point, so calls can be chained by feeding each result into the next.
 * The cases cover ordinary moves, segment ends, overshoot, and odd distances or cursors.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "game/geometry/Polyline.h"

namespace Tavi {
namespace {

// Three unit segments: right, up, right.
const Polyline kStairs({{0, 0}, {1, 0}, {1, 1}, {2, 1}});

// The segment index must match exactly, while lengths and coordinates get a tolerance because they
// come from float sums.
void ExpectPosition(const PolylinePosition& actual, const PolylinePosition& expected) {
    EXPECT_EQ(actual.seg, expected.seg);
    EXPECT_NEAR(actual.segLength, expected.segLength, 1e-5);
    EXPECT_NEAR(actual.length, expected.length, 1e-5);
    EXPECT_NEAR(actual.pos.x, expected.pos.x, 1e-5);
    EXPECT_NEAR(actual.pos.y, expected.pos.y, 1e-5);
}

// One overshoot case: the cursor first moves by from, then by delta. GoogleTest finds PrintTo
// through the argument type and uses it to show the case readably when it fails.
struct PastTheEnd {
    float from;
    float delta;
    friend void PrintTo(const PastTheEnd& c, std::ostream* os) {
        *os << c.delta << " from " << c.from;
    }
};

class AdvancePastTheEnd : public testing::TestWithParam<PastTheEnd> {};

TEST_P(AdvancePastTheEnd, LandsExactlyOnTheLastPosition) {
    const auto [from, delta] = GetParam();
    const auto start = kStairs.Advance(from, kStairs.StartPosition());
    // Compared without a tolerance: reaching or passing the end must give the last position
    // itself, not a point close to it.
    EXPECT_EQ(kStairs.Advance(delta, start), kStairs.LastPosition());
}

// The path is 3 long, so the first and third cases reach the end exactly and the others run past
// it.
INSTANTIATE_TEST_SUITE_P(Deltas, AdvancePastTheEnd,
                         testing::Values(PastTheEnd{0, 3}, PastTheEnd{0, 3.0001f},
                                         PastTheEnd{1.5f, 1.5f}, PastTheEnd{2.9f, 1000},
                                         PastTheEnd{0.5f, std::numeric_limits<float>::infinity()}));

TEST(PolylineAdvance, MovesWithinASegment) {
    ExpectPosition(kStairs.Advance(0.25f, kStairs.StartPosition()),
                   {.seg = 0, .segLength = 0.25f, .length = 0.25f, .pos = {0.25f, 0}});
}

TEST(PolylineAdvance, CrossesSeveralSegments) {
    // Two whole segments use up 2 of the 2.5, and the remaining 0.5 leads from (1, 1) to (1.5, 1).
    ExpectPosition(kStairs.Advance(2.5f, kStairs.StartPosition()),
                   {.seg = 2, .segLength = 0.5f, .length = 2.5f, .pos = {1.5f, 1}});
}

TEST(PolylineAdvance, ExactlyToASegmentEndStaysOnThatSegment) {
    const auto atCorner = kStairs.Advance(1, kStairs.StartPosition());
    // A corner belongs to the end of the segment before it, not to the start of the next; only the
    // following move enters segment 1.
    EXPECT_EQ(atCorner, (PolylinePosition{.seg = 0, .segLength = 1, .length = 1, .pos = {1, 0}}));
    ExpectPosition(kStairs.Advance(0.25f, atCorner),
                   {.seg = 1, .segLength = 0.25f, .length = 1.25f, .pos = {1, 0.25f}});
}

TEST(PolylineAdvance, StepsOverZeroLengthSegments) {
    const Polyline polyline({{0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}});
    const auto atCorner = polyline.Advance(1, polyline.StartPosition());
    // The smallest normal float is far below the rounding step at 1, so the point stays at (1, 0)
    // while the segment index still jumps over the empty segments 1 and 2 to 3.
    const auto tiny = std::numeric_limits<float>::min();
    const auto past = polyline.Advance(tiny, atCorner);
    EXPECT_EQ(past.seg, 3);
    EXPECT_EQ(past.pos, Engine::Vector2(1, 0));
    ExpectPosition(polyline.Advance(1.5f, polyline.StartPosition()),
                   {.seg = 3, .segLength = 0.5f, .length = 1.5f, .pos = {1.5f, 0}});
}

TEST(PolylineAdvance, ZeroOrNegativeDeltaOnlyChangesTheLength) {
    const auto middle = kStairs.Advance(1.5f, kStairs.StartPosition());
    // A negative distance does not walk back: -10 from 1.5 leaves the point in place and takes the
    // length to -8.5.
    for (float delta : {0.0f, -0.5f, -10.0f}) {
        const auto moved = kStairs.Advance(delta, middle);
        EXPECT_EQ(moved.seg, middle.seg);
        EXPECT_EQ(moved.segLength, middle.segLength);
        EXPECT_EQ(moved.pos, middle.pos);
        EXPECT_EQ(moved.length, middle.length + delta);
    }
}

TEST(PolylineAdvance, SmallStepsAccumulateAlongTheSegment) {
    auto cursor = kStairs.StartPosition();
    // 250 steps of 0.01 should end where a single step of 2.5 does, within the tolerance for
    // accumulated rounding.
    for (int i = 0; i < 250; ++i) {
        cursor = kStairs.Advance(0.01f, cursor);
    }
    ExpectPosition(cursor, {.seg = 2, .segLength = 0.5f, .length = 2.5f, .pos = {1.5f, 1}});
}

TEST(PolylineAdvance, SinglePointPolylineStaysOnItsPoint) {
    const Polyline dot({{4, 2}});
    EXPECT_EQ(dot.Advance(1, dot.StartPosition()), dot.LastPosition());
    EXPECT_EQ(dot.LastPosition().pos, Engine::Vector2(4, 2));
}

TEST(PolylineAdvance, UndefinedDeltaLeavesTheCursorAlone) {
    const auto middle = kStairs.Advance(1.5f, kStairs.StartPosition());
    // NaN equals nothing, itself included, so this would fail if the NaN reached any field of the
    // cursor.
    EXPECT_EQ(kStairs.Advance(std::numeric_limits<float>::quiet_NaN(), middle), middle);
}

TEST(PolylineAdvance, CursorFromALongerPolylineStaysInsideThisOne) {
    // Segment 40 does not exist on a four-point polyline; only the range of the resulting index is
    // checked, not the point.
    const PolylinePosition foreign{.seg = 40, .segLength = 0, .length = 0.5f, .pos = {9, 9}};
    const auto moved = kStairs.Advance(0.5f, foreign);
    EXPECT_GE(moved.seg, 0);
    EXPECT_LT(moved.seg, static_cast<int>(kStairs.Points().size()));
}

}  // namespace
}  // namespace Tavi
