/*
 * Checks easing curves first as pure functions and then as they drive a tween. The table gives one
 * known point for each curve, and the parameterized test adds the shared rule that a curve starts
 * at 0 and ends at 1. The tween tests run half of a one-second tween, so the expected value is the
 * end value times the curve at 0.5. They cover built-in eases, a lambda, an object with an
 * Evaluate method and an invalid enum value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestWorld.h"

using namespace Engine;

namespace {

// A known point on a curve. The value of t also marks the kind of curve: 0.25 is used for the
// InOut curves and makes the test check their middle too.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// In and Out curves at the middle, InOut curves at a quarter (their middle is always 0.5).
const std::vector<EaseCase> EASES = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 0.06698730f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.01196944f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

class EaseCurveTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurveTest, StartsAtZeroEndsAtOneAndPassesItsKnownPoint) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Eases::Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Eases::Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Eases::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    // An exact comparison works here because 0.25 has an exact float form and comes unchanged from
    // the table.
    if (c.t == 0.25f) {
        EXPECT_NEAR(Eases::Evaluate(c.ease, 0.5f), 0.5f, 1e-6f) << "InOut curves pass the middle";
    }
}

INSTANTIATE_TEST_SUITE_P(Every, EaseCurveTest, ::testing::ValuesIn(EASES));

TEST(EaseTest, UnsetIsTheDefaultOutQuad) {
    EXPECT_FLOAT_EQ(Eases::Evaluate(Ease::Unset, 0.5f), Eases::Evaluate(Ease::OutQuad, 0.5f));
}

TEST(EaseTest, BackOvershootIsAdjustable) {
    // Without overshoot OutBack is a cubic.
    EXPECT_NEAR(Eases::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);
    // With the standard formula, OutBack at 0.5 is 0.875 + s / 8 for an overshoot s. An overshoot
    // of 3 thus gives 1.25, above the table's 1.0876975 for the default.
    EXPECT_GT(Eases::Evaluate(Ease::OutBack, 0.5f, 3.0f), Eases::Evaluate(Ease::OutBack, 0.5f));
}

TEST(EaseTest, ElasticPeriodAndAmplitudeShapeTheWave) {
    const float standard = Eases::Evaluate(Ease::OutElastic, 0.1f);
    // For elastic curves the third argument is the amplitude and the fourth the period. This call
    // changes the period, the next one the amplitude.
    EXPECT_NE(Eases::Evaluate(Ease::OutElastic, 0.1f, 1.0f, 0.6f), standard);
    EXPECT_GT(Eases::Evaluate(Ease::OutElastic, 0.1f, 2.0f), standard);
    // Whatever the wave's shape, the curve must still end at 1, or a tween would stop beside its
    // target.
    EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 1.0f, 2.0f, 0.6f), 1.0f, 1e-6f);
}

class EaseOnTweenTest : public Engine::Testing::TweenTestWorld {};

// Stands in for a keyframe curve: it has no base class, so SetEase has to accept it for its
// Evaluate method alone.
struct Cubic {
    float Evaluate(float t) const { return t * t * t; }
};

TEST_F(EaseOnTweenTest, ATweenFollowsItsEase) {
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .SetEase(Ease::InQuad);
    Run(0.5f);
    // InQuad at half time is 0.5 * 0.5 = 0.25, and 0.25 of the way from 0 to 10 is 2.5.
    EXPECT_NEAR(value, 2.5f, 1e-4f);
}

TEST_F(EaseOnTweenTest, TheDefaultEaseIsOutQuad) {
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
    Run(0.5f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, which gives 7.5; a linear default would give
    // 5.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(EaseOnTweenTest, CustomFunctionsAndKeyframeCurvesServeAsEases) {
    float byFunction = 0.0f;
    float byCurve = 0.0f;
    Tweens::To([&] { return byFunction; }, [&](float v) { byFunction = v; }, 8.0f, 1.0f)
        .SetEase([](float t) { return t * t * t; });
    Tweens::To([&] { return byCurve; }, [&](float v) { byCurve = v; }, 8.0f, 1.0f).SetEase(Cubic{});
    Run(0.5f);
    // 0.5 cubed is 0.125, and 0.125 * 8 = 1 for both tweens.
    EXPECT_NEAR(byFunction, 1.0f, 1e-4f);
    EXPECT_NEAR(byCurve, 1.0f, 1e-4f);
}

TEST_F(EaseOnTweenTest, AnUnknownEaseWarnsAndFallsBackToTheDefault) {
    LogCapture capture;
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .SetEase(static_cast<Ease>(99));
    // Checked before Run, so the warning has to come from SetEase itself and not from the first
    // update.
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "unknown ease"), 1u);
    Run(0.5f);
    // 7.5 is the OutQuad result, so the tween keeps running with the default ease after the
    // warning.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

}  // namespace
