/*
 * Checks the double-precision 2D vector: its arithmetic, constants, component access,
 * normalization, conversion to the engine's float vector, and memory layout.
 */
#include "game/geometry/Vector2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tavi {
namespace {

TEST(Vector2d, NormalizedIsUnitLengthOrZeroBelowEpsilon) {
    EXPECT_NEAR(Vector2d(3, 4).normalized().magnitude(), 1.0, 1e-12);
    EXPECT_EQ(Vector2d(3, 4).normalized(), Vector2d(0.6, 0.8));
    const double justAbove = Vector2d::kEpsilon * 1.01;
    EXPECT_NEAR(Vector2d(0, justAbove).normalized().y, 1.0, 1e-12);
    // The limit itself still counts as too short: a length of exactly kEpsilon gives zero, while
    // 1.01 times that gives a unit vector.
    EXPECT_EQ(Vector2d(Vector2d::kEpsilon, 0).normalized(), Vector2d::zero());
    EXPECT_EQ(Vector2d::zero().normalized(), Vector2d::zero());
}

TEST(Vector2d, IndexerReadsAndWritesTheComponents) {
    Vector2d v(1, 2);
    v[0] = 5;
    // Works only because the non-const indexer returns a reference to the component.
    v[1] += 1;
    EXPECT_EQ(v, Vector2d(5, 3));
    const Vector2d& constant = v;
    EXPECT_EQ(constant[0], 5);
    EXPECT_EQ(constant[1], 3);
}

TEST(Vector2d, Arithmetic) {
    const Vector2d a(1, 2);
    const Vector2d b(-3, 0.5);
    EXPECT_EQ(a + b, Vector2d(-2, 2.5));
    EXPECT_EQ(a - b, Vector2d(4, 1.5));
    EXPECT_EQ(-a, Vector2d(-1, -2));
    EXPECT_EQ(a * 2, Vector2d(2, 4));
    EXPECT_EQ(2 * a, a * 2);
    EXPECT_EQ(a / 4, Vector2d(0.25, 0.5));
    // 1 * -3 + 2 * 0.5 = -2.
    EXPECT_EQ(Vector2d::Dot(a, b), -2);
    EXPECT_EQ(Vector2d::Distance(Vector2d::zero(), Vector2d(3, 4)), 5);
    EXPECT_EQ(Vector2d(3, 4).sqrMagnitude(), 25);
    EXPECT_NE(a, b);
}

TEST(Vector2d, Constants) {
    EXPECT_EQ(Vector2d::zero(), Vector2d(0, 0));
    EXPECT_EQ(Vector2d::one(), Vector2d(1, 1));
    EXPECT_EQ(Vector2d::up(), Vector2d(0, 1));
    EXPECT_EQ(Vector2d::right(), Vector2d(1, 0));
}

TEST(Vector2d, BecomesAFloatVectorComponentByComponent) {
    const auto v = static_cast<Engine::Vector2>(Vector2d(0.1, -1e40));
    // -1e40 lies beyond the float range of about 3.4e38, so y is expected to become negative
    // infinity, while x is only rounded to the nearest float.
    EXPECT_EQ(v.x, 0.1f);
    EXPECT_TRUE(std::isinf(v.y) && v.y < 0);
}

TEST(Vector2d, ArraysAreContiguousDoubles) {
    const Vector2d points[] = {{1, 2}, {3, 4}};
    // Reading the array as raw doubles relies on there being no padding: raw[2] is the x of the
    // second point.
    const auto* raw = reinterpret_cast<const double*>(points);
    EXPECT_EQ(raw[2], 3);
    EXPECT_EQ(raw[3], 4);
}

}  // namespace
}  // namespace Tavi
