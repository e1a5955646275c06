/*
 * Checks the life of a single tween: when it reads its start, how it advances, pauses, restarts
 * and ends, and which callbacks fire. Most tests run a linear tween on the fixture's `value` for a
 * set time, so the expected number is simply the share of the duration that has passed. The
 * world's TweenManager keeps tweens running, and a Tween is only a handle that can be dropped,
 * tested or used for control. Other tests cover time scale, targets, the value types, bad input
 * and separate worlds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestWorld.h"

using namespace Engine;

namespace {

class TweenTest : public Engine::Testing::TweenTestWorld {
protected:
    /// A linear tween of `value` to `end` over `duration` seconds.
    Tween Linear(float end, float duration) {
        // Captures `this` and not a copy, so a test may set `value` after making the tween and
        // before it starts, and the tween will see it.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    float value = 0.0f;
};

TEST_F(TweenTest, RunsInTheWorldsTweenPhaseAndEndsAtTheTarget) {
    // The handle is dropped at once and the tween runs on regardless. After its end the manager's
    // count is back to 0.
    Linear(10.0f, 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(TweenManager::Of(world).ActiveCount(), 0u);
}

// 6 is written after creation but before the 0.5 s delay is over. At 0.75 s a quarter of the way
// from 6 to 10 gives 7; a start read on creation would give 2.5.
TEST_F(TweenTest, ReadsItsStartValueWhenItStartsNotWhenCreated) {
    Tween tween = Linear(10.0f, 1.0f).SetDelay(0.5f);
    value = 6.0f;
    Run(0.75f);
    EXPECT_FLOAT_EQ(value, 7.0f);
}

// A handle turns false when its tween ends, without being reset by hand, and an empty handle is
// false from the beginning.
TEST_F(TweenTest, AHandleServesAsTheRunningFlag) {
    Tween tween = Linear(1.0f, 0.5f);
    EXPECT_TRUE(tween);
    EXPECT_TRUE(tween.IsPlaying());
    Run(0.5f);
    EXPECT_FALSE(tween);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FALSE(Tween{});
}

TEST_F(TweenTest, OnCompleteFiresOnceAndAfterTheLastUpdate) {
    std::vector<std::string> trace;
    Tween tween = Linear(1.0f, 0.25f);
    tween.OnUpdate([&] { trace.push_back("update " + std::to_string(value)); }).OnComplete([&] {
        trace.push_back("complete");
    });
    Run(1.0f);
    // The tween is already over, so neither call may fire the callback again; the count of
    // "complete" below would show it.
    tween.Complete();
    tween.Kill(true);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.back(), "complete");
    // The last update must already see the final value, so that a listener on OnUpdate alone never
    // misses the end.
    EXPECT_EQ(trace[trace.size() - 2], "update " + std::to_string(1.0f));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "complete"), 1);
}

TEST_F(TweenTest, DelayHoldsTheStartAndRestartReplaysIt) {
    value = 2.0f;
    // The way from 2 to 10 takes 1 s after the delay, so at 1 s in total the value is halfway, at
    // 6. After the restart, 0.75 s leave 0.25 s of motion and give 4.
    Tween tween = Linear(10.0f, 1.0f).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(value, 6.0f);

    tween.Restart();
    EXPECT_FLOAT_EQ(value, 2.0f) << "back at the start value at once";
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 2.0f) << "the delay runs again";
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 4.0f);

    // With `false` the delay is skipped: 0.25 s are enough to reach 4 again.
    tween.Restart(false);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 4.0f);
}

TEST_F(TweenTest, PauseHoldsTheValueAndPlayGoesOn) {
    Tween tween = Linear(10.0f, 1.0f);
    Run(0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // Time spent paused does not count. Play goes on from 0.25 s, and another 0.25 s bring the
    // value to 5.
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    tween.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, ACreatedPausedTweenWaitsForRestart) {
    Tween tween = Linear(10.0f, 1.0f).Pause();
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    // Restart also lifts the pause, so no call to Play is needed.
    tween.Restart();
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

// A plain kill leaves the value at 2.5 and reports no completion, while `true` first jumps to 10
// and fires OnComplete. OnKill fires once either way. The extra second after the kill shows that
// nothing moves or fires later.
TEST_F(TweenTest, KillStopsWhereItIsOrCompletesFirst) {
    struct Case {
        bool complete;
        float expected;
        int completions;
    };
    for (const Case& c : {Case{false, 2.5f, 0}, Case{true, 10.0f, 1}}) {
        // Reset for each case, because the tween takes its start from here.
        value = 0.0f;
        int completions = 0;
        int kills = 0;
        Tween tween =
            Linear(10.0f, 1.0f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        Run(0.25f);
        tween.Kill(c.complete);
        Run(1.0f);
        EXPECT_FLOAT_EQ(value, c.expected) << "complete " << c.complete;
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

// At time scale 0 the plain tween stands still, while those with SetUpdate(true) follow unscaled
// time: `value` gets to 0.75 and the 0.5 s timer fires.
TEST_F(TweenTest, AnUnscaledTweenRunsWhileTimeStands) {
    float scaled = 0.0f;
    int timerFired = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
    Linear(1.0f, 1.0f).SetUpdate(true);
    Tweens::DelayedCall(0.5f, [&] { ++timerFired; }).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_EQ(timerFired, 1);
}

TEST_F(TweenTest, TimeScaleSpeedsUpScaledTweens) {
    Linear(10.0f, 1.0f);
    Time::SetTimeScale(2.0f);
    // At double speed 0.25 s count as 0.5 s of the tween, hence 5.
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelayUnlessKilled) {
    int fired = 0;
    int killedFired = 0;
    Tweens::DelayedCall(0.5f, [&] { ++fired; });
    Tween cancelled = Tweens::DelayedCall(0.5f, [&] { ++killedFired; });
    Run(0.25f);
    // Killed at 0.25 s, before its 0.5 s are up, so its function must never run, while its twin
    // runs exactly once.
    cancelled.Kill();
    EXPECT_EQ(fired, 0);
    Run(1.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(killedFired, 0);
}

// The value stays where it was at 0.25 s. Unlike a call to Kill, the loss of the target fires
// neither OnComplete nor OnKill, so code that relies on OnKill for tidying up is not told.
TEST_F(TweenTest, ATweenWithADestroyedTargetDiesQuietly) {
    SceneObject* owner = world.CreateObject("owner");
    int completions = 0;
    int kills = 0;
    Tween tween =
        Linear(10.0f, 1.0f).SetTarget(owner).OnComplete([&] { ++completions; }).OnKill([&] {
            ++kills;
        });
    Run(0.25f);
    DestroyImmediate(owner);
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 0);
}

// A target that is already gone is not the same as having no target: an untargeted tween would
// have reached 5 by now, but this one ends without writing anything. The Ref allows the object to
// be passed on after its destruction.
TEST_F(TweenTest, ATargetGoneBeforeTheStartMovesNothing) {
    Ref<SceneObject> owner = world.CreateObject("owner");
    DestroyImmediate(owner.Get());
    Tween tween = Linear(10.0f, 1.0f).SetTarget(owner);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b");
    float other = 0.0f;
    Linear(10.0f, 1.0f).SetTarget(a);
    Tweens::DelayedCall(0.5f, [] {}).SetTarget(a);
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget(b);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Counts the delayed call as well as the tween of `value`, since both have `a` as their
    // target. Neither has run a frame, so `value` is still 0 afterwards.
    EXPECT_EQ(Tweens::Kill(Ref<SceneObject>(a)), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_GT(other, 0.0f);
}

// Without the automatic kill a finished tween is active and complete but not playing. Restart runs
// it from its start value again, so half of its 0.5 s gives 5.
TEST_F(TweenTest, AFinishedTweenKeptAliveCanBeRestarted) {
    Tween tween = Linear(10.0f, 0.5f).SetAutoKill(false);
    Run(1.0f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Restart();
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, GotoJumpsAndPauses) {
    Tween tween = Linear(10.0f, 2.0f);
    // Works before the first frame: 0.5 s of 2 s puts the value at 2.5 at once, and the tween is
    // left paused.
    tween.Goto(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);
    // With `true` it plays on from 1 s, so a further 0.5 s reaches three quarters of the way.
    tween.Goto(1.0f, true);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_FLOAT_EQ(tween.ElapsedPercentage(), 0.75f);
}

// The end is taken as 2 more than the start of 3, which gives 5.
TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
    value = 3.0f;
    Linear(2.0f, 1.0f).SetRelative();
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

// The halfway values are exact in binary floating point, which allows EXPECT_EQ on whole vectors.
// Black and white both have alpha 1, so the alpha stays there.
TEST_F(TweenTest, ValuesOfEveryKindInterpolate) {
    Vector2 v2{0};
    Vector3 v3{0};
    Vector4 v4{0};
    Color color = Color::Black();
    Tweens::To([&] { return v2; }, [&](const Vector2& v) { v2 = v; }, Vector2{2, 4}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](const Vector3& v) { v3 = v; }, Vector3{2, 4, 6}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return v4; }, [&](const Vector4& v) { v4 = v; }, Vector4{2, 4, 6, 8}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return color; }, [&](const Color& c) { color = c; }, Color::White(), 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(v2, Vector2(1, 2));
    EXPECT_EQ(v3, Vector3(1, 2, 3));
    EXPECT_EQ(v4, Vector4(1, 2, 3, 4));
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f, 1.0f));
}

// The red written at half time must survive, so the tween has to fetch the current colour on each
// update and replace only its alpha. Writing back the colour from the start would return red to
// 0.2.
TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
    Tweens::Fade([&] { return color; }, [&](const Color& c) { color = c; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    color.r = 0.9f;  // someone else recolours it meanwhile
    Run(0.5f);
    EXPECT_EQ(color, Color(0.9f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenTest, ValueAndTypeHandOutTheirSteps) {
    std::vector<float> values;
    std::string text;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    // The accented letter takes two bytes in UTF-8, so the text has four bytes but three
    // characters. At half time 1.5 characters show as two, and a cut after two bytes would split
    // the letter. In the literal, N is no hex digit and so ends the escape before it.
    Tweens::Type([&](const std::string& s) { text = s; }, "W\xC3\x89N", 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(text, "W\xC3\x89") << "two of three characters, the accent kept whole";
    Run(0.5f);
    EXPECT_EQ(text, "W\xC3\x89N");
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
}

TEST_F(TweenTest, CallbacksMayStartKillOrForgetTweens) {
    Tween first;
    float second = 0.0f;
    // The function clears the only handle to its own tween and then still uses its captures, so
    // the tween has to stay alive until its callback returns.
    first = Linear(1.0f, 0.25f).OnComplete([&] {
        first = {};  // forgets the handle of the tween that is completing
        Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear);
    });
    Run(0.25f);
    EXPECT_FALSE(first);
    EXPECT_FLOAT_EQ(second, 0.0f) << "a tween made during the tween phase starts next frame";
    // The new tween has now had 0.25 s of its 0.5 s. Had it also been advanced in the frame that
    // made it, it would be further on.
    Run(0.25f);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenTest, BadInputWarnsAndKeepsGoing) {
    LogCapture capture;
    Tween missing = Tweens::To(
        nullptr, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(missing);
    // Calls on the empty handle do nothing and can still be chained.
    missing.SetEase(Ease::OutBack).Kill();
    Linear(10.0f, -1.0f).SetDelay(std::nanf(""));
    Run(STEP);
    EXPECT_FLOAT_EQ(value, 10.0f) << "a negative duration is no duration";
    // Matches the three bad inputs: a null getter, a negative duration and a delay that is not a
    // number. That delay counts as none, because the value arrives within one frame.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
}

TEST_F(TweenTest, EveryWorldHasItsOwnTweens) {
    Linear(10.0f, 1.0f);
    {
        World other;
        EXPECT_EQ(TweenManager::Of(other).ActiveCount(), 0u);
        // Advancing the other world must not touch this tween: `value` is 2.5 after the 0.25 s of
        // its own world, not 7.5.
        other.Tick(0.5f);
    }
    EXPECT_EQ(TweenManager::Of(world).ActiveCount(), 1u);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

}  // namespace
