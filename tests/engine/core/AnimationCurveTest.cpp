/*
 * Checks the values an animation curve gives at, between and outside its keys.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"

using Engine::AnimationCurve;

namespace {

TEST(AnimationCurve, LinearCurveInterpolatesAndClampsOutside) {
    // From 1 at time 0 to 5 at time 2, so the value climbs by 2 per unit of time: 2 at 0.5 and 3
    // at 1. Outside the keys the end values hold.
    const AnimationCurve curve = AnimationCurve::Linear(0, 1, 2, 5);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 3);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(9), 5);
}

TEST(AnimationCurve, FlatTangentsEaseInAndOut) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    // Below the straight line early and above it late: the curve starts and ends slowly.
    EXPECT_LT(curve.Evaluate(0.1f), 0.1f);
    EXPECT_GT(curve.Evaluate(0.9f), 0.9f);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrderAndEmptyCurvesGiveZero) {
    AnimationCurve curve;
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 0);
    // The later key goes in first, so the curve has to sort them. With flat tangents at both keys,
    // the middle lies halfway between 0 and 4.
    curve.AddKey({2, 4, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    EXPECT_FLOAT_EQ(curve.Keys().front().time, 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 4);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 2);
}

}  // namespace
