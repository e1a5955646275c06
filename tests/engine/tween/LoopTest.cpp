/*
 * Checks what a looping tween's value, step count and end look like for each kind of loop, for
 * endless loops and after a delay. Each test puts a tween on a local float, advances the fixture's
 * world and compares the float with a value worked out by hand. The table of finite loops feeds
 * one parameterised test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestWorld.h"

using namespace Engine;

namespace {

struct LoopCase {
    LoopType type;
    int loops;
    float sampleAt;
    float expectedThen;
    float expectedAtEnd;
};

// A linear tween from 0 to 10 over 1 s.
const std::vector<LoopCase> LOOPS = {
    {LoopType::Restart, 3, 1.25f, 2.5f, 10.0f},     {LoopType::Yoyo, 3, 1.25f, 7.5f, 10.0f},
    {LoopType::Yoyo, 2, 1.25f, 7.5f, 0.0f},         {LoopType::Incremental, 3, 1.25f, 12.5f, 30.0f},
    {LoopType::Incremental, 3, 2.5f, 25.0f, 30.0f},
};

class LoopTest : public Engine::Testing::TweenTestWorld,
                 public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, EachKindOfLoopPassesItsValuesAndEndsWhereItShould) {
    const LoopCase& c = GetParam();
    float value = 0.0f;
    int steps = 0;
    int completions = 0;
    Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completions; });
    Run(c.sampleAt);
    EXPECT_NEAR(value, c.expectedThen, 1e-4f);
    EXPECT_EQ(tween.CompletedLoops(), static_cast<int>(c.sampleAt));
    // Brings the total to `loops` + 1 seconds, one past the end, so a surplus step or completion
    // would show in the counts.
    Run(static_cast<float>(c.loops) + 1.0f - c.sampleAt);
    EXPECT_NEAR(value, c.expectedAtEnd, 1e-4f);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoopTest, ::testing::ValuesIn(LOOPS));

class EndlessLoopTest : public Engine::Testing::TweenTestWorld {};

TEST_F(EndlessLoopTest, LoopsForEverUntilKilled) {
    float value = 0.0f;
    Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo);
    // Ten loops have passed, so the eleventh runs forwards again and a quarter of it gives 2.5.
    Run(10.25f);
    EXPECT_NEAR(value, 2.5f, 1e-3f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_TRUE(std::isinf(tween.Duration()));
    tween.Kill();
    EXPECT_FALSE(tween);
}

TEST_F(EndlessLoopTest, ALongFrameCrossesSeveralLoopsAtOnce) {
    float value = 0.0f;
    int steps = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.0625f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .OnStepComplete([&] { ++steps; });
    // One frame of 0.28125 s spans 4.5 loops of 0.0625 s, so four steps must fire within it and
    // the value gains 1 for each.
    world.Tick(0.25f + 0.03125f);
    EXPECT_EQ(steps, 4);
    EXPECT_NEAR(value, 4.5f, 1e-4f);
}

TEST_F(EndlessLoopTest, ADelayIsWaitedOnceNotBeforeEveryLoop) {
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetLoops(3);
    // After 0.5 s of waiting, 1.25 s of play reach a quarter of the second loop; a second wait
    // would hold the value elsewhere.
    Run(1.75f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
}

}  // namespace
