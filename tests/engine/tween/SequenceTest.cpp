/*
 * Checks how a sequence lays tweens, intervals and callbacks on one timeline and plays, loops,
 * rewinds and kills them as a unit. Tests build the sequence from linear tweens on the fixture's
 * floats, run the world to chosen moments and compare the floats with their place on the timeline.
 * Callbacks leave names in a shared trace, so their order can be checked too. Later tests cover
 * nesting, a child whose target is destroyed, and misuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestWorld.h"

using namespace Engine;

namespace {

class SequenceTest : public Engine::Testing::TweenTestWorld {
protected:
    // The lambdas capture the reference, so they write to the caller's float itself and stay valid
    // after this returns, as long as that float lives. The start is not passed in: the tween reads
    // it through the getter.
    Tween Linear(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                          duration)
            .SetEase(Ease::Linear);
    }
    // Copies `what` into the callback, which may run long after the argument is gone, and adds to
    // `trace` through `this`.
    std::function<void()> Note(std::string what) {
        return [this, what] { trace.push_back(what); };
    }

    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::vector<std::string> trace;
};

// The timeline is x from 0 to 1 s, y from 1 to 2 s with z joined from 1 to 1.5 s, then a gap up to
// the callback at 2.5 s. Join starts z with the tween appended before it and does not lengthen the
// whole, as z is the shorter.
TEST_F(SequenceTest, AppendJoinIntervalAndCallbackFollowOneAnother) {
    Sequence sequence = Tweens::Sequence()
                            .Append(Linear(x, 1.0f, 1.0f))
                            .Append(Linear(y, 1.0f, 1.0f))
                            .Join(Linear(z, 1.0f, 0.5f))
                            .AppendInterval(0.5f)
                            .AppendCallback(Note("callback"))
                            .OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(z, 0.0f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    EXPECT_FLOAT_EQ(z, 0.5f);
    // Now at 2.25 s, inside the interval: both tweens are done but the callback is not yet due.
    Run(1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_FLOAT_EQ(z, 1.0f);
    EXPECT_TRUE(trace.empty()) << "the interval holds the callback back";
    Run(0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"callback", "complete"}));
    EXPECT_FALSE(sequence.IsActive());
}

// Insert takes absolute times, so y runs from 0.5 to 1.5 s and overlaps x. The callback prepended
// last still lands at 0 and comes first in the trace, since order follows time and not the order
// of the calls.
TEST_F(SequenceTest, InsertPlacesTweensAndCallbacksAtTheirTimes) {
    Tweens::Sequence()
        .Append(Linear(x, 1.0f, 1.0f))
        .Insert(0.5f, Linear(y, 1.0f, 1.0f))
        .InsertCallback(0.25f, Note("quarter"))
        .InsertCallback(0.75f, Note("three quarters"))
        .PrependCallback(Note("start"));
    Run(0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "quarter"}));
    EXPECT_FLOAT_EQ(y, 0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_EQ(trace.back(), "three quarters");
}

// Each prepend pushes back what is already there. y first takes 0 to 0.5 s and moves x to 0.5 s;
// the interval then moves them to 0.25 and 0.75 s. At 0.5 s y is therefore halfway, and at 1 s x
// is a quarter done.
TEST_F(SequenceTest, PrependShiftsEverythingLater) {
    Sequence sequence = Tweens::Sequence()
                            .Append(Linear(x, 1.0f, 1.0f))
                            .Prepend(Linear(y, 1.0f, 0.5f))
                            .PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.75f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

// Both steps drive x. The second must read 10 when it begins at 1 s to be at 5 halfway; had it
// read its start on creation, it would run from 0 to 0.
TEST_F(SequenceTest, EachStepReadsItsStartWhenItBegins) {
    Tweens::Sequence().Append(Linear(x, 10.0f, 1.0f)).Append(Linear(x, 0.0f, 1.0f));
    Run(1.5f);
    EXPECT_FLOAT_EQ(x, 5.0f);
}

// One pass lasts 2 s. At 2.5 s Restart is halfway through the first step again, at 2.5, while Yoyo
// has come back to the 1.5 s mark, at 7.5. At 3.5 s Yoyo is at the 0.5 s mark, at 2.5.
struct SequenceLoopCase {
    LoopType type;
    float sampleAt;
    float expectedThen;
    float expectedAtEnd;
    int callbacks;  // a yoyo passes the callback at its turning point once
};

// Reuses the floats and `Linear` of SequenceTest, but as a suite of its own, so the plain tests
// there are not repeated for every parameter.
class SequenceLoopTest : public SequenceTest,
                         public ::testing::WithParamInterface<SequenceLoopCase> {};

// Two steps, x to 5 then to 10, each 1 s, then a callback; two loops.
TEST_P(SequenceLoopTest, LoopsRewindOrReverse) {
    const SequenceLoopCase& c = GetParam();
    int callbacks = 0;
    Tweens::Sequence()
        .Append(Linear(x, 5.0f, 1.0f))
        .Append(Linear(x, 10.0f, 1.0f))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(2, c.type);
    Run(c.sampleAt);
    EXPECT_NEAR(x, c.expectedThen, 1e-4f);
    // Ends at 5 s in total, one second after the two loops are over.
    Run(5.0f - c.sampleAt);
    EXPECT_NEAR(x, c.expectedAtEnd, 1e-4f);
    EXPECT_EQ(callbacks, c.callbacks);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SequenceLoopTest,
                         ::testing::Values(SequenceLoopCase{LoopType::Restart, 2.5f, 2.5f, 10.0f,
                                                            2},
                                           SequenceLoopCase{LoopType::Yoyo, 2.5f, 7.5f, 0.0f, 1},
                                           SequenceLoopCase{LoopType::Yoyo, 3.5f, 2.5f, 0.0f, 1}));

TEST_F(SequenceTest, EveryRestartRewindsEveryStepAndReplaysItsCallbacks) {
    int starts = 0;
    Tweens::Sequence()
        .AppendCallback([&] { ++starts; })
        .Append(Linear(x, 5.0f, 1.0f))
        .Append(Linear(y, 10.0f, 1.0f))
        .SetLoops(3);
    // Half a second into the second loop. y is back at 0 although its own step has not come round
    // yet, so the rewind covers all steps at the loop's start and not each one as it begins.
    Run(2.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_EQ(starts, 2);
    Run(4.0f);
    EXPECT_EQ(starts, 3);
    EXPECT_FLOAT_EQ(y, 10.0f);
}

// In the second loop x goes on from 5 to 10 and y from 10 to 20. At 2.5 s x is halfway there,
// while y holds the 10 of the first loop until its step begins at 3 s.
TEST_F(SequenceTest, IncrementalLoopsAddEachTweensChangeAgain) {
    Sequence sequence = Tweens::Sequence()
                            .Append(Linear(x, 5.0f, 1.0f))
                            .Append(Linear(y, 10.0f, 1.0f))
                            .SetLoops(2, LoopType::Incremental);
    Run(2.5f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_FLOAT_EQ(y, 10.0f);
    Run(2.0f);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 20.0f);
}

TEST_F(SequenceTest, ADelayedEndlessSequenceWaitsOnceThenLoops) {
    // A pulse: up over 0.5 s, down over 0.5 s, after a 1 s pause, for ever.
    x = 1.0f;
    Sequence pulse = Tweens::Sequence()
                         .Append(Linear(x, 2.0f, 0.5f))
                         .Append(Linear(x, 1.0f, 0.5f))
                         .SetDelay(1.0f)
                         .SetLoops(-1);
    // Samples at 1.25, 2.25 and 2.75 s, less the 1 s delay, fall at 0.25, 1.25 and 1.75 s of play:
    // rising, rising again one loop later, then falling, each time at 1.5. A delay repeated per
    // loop would still hold x at 1 at 2.25 s.
    Run(1.25f);
    EXPECT_FLOAT_EQ(x, 1.5f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 1.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_TRUE(pulse.IsPlaying());
}

// A child's delay counts as part of its step: x moves from 2 to 3 s, then y waits 5 s and loops
// from 8 s on. The samples at 8.5 and 11.5 s are both halfway through a loop of y. One endless
// child makes the whole duration infinite.
TEST_F(SequenceTest, ANestedEndlessTweenKeepsTheSequenceRunning) {
    Sequence idle = Tweens::Sequence()
                        .Append(Linear(x, 1.0f, 1.0f).SetDelay(2.0f))
                        .Append(Linear(y, 1.0f, 1.0f).SetDelay(5.0f).SetLoops(-1));
    EXPECT_TRUE(std::isinf(idle.Duration()));
    Run(2.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Run(6.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    Run(3.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_TRUE(idle.IsPlaying());
}

TEST_F(SequenceTest, SequencesNest) {
    Sequence inner = Tweens::Sequence().Append(Linear(y, 1.0f, 0.5f)).Append(Linear(y, 0.0f, 0.5f));
    // The outer pass is 2 s, x and then `inner`. At 1.25 s y is halfway up, at 2.25 s the second
    // pass has x at 0.25 with y at rest, and at 3.25 s y is halfway up again, so the nested
    // sequence is replayed as well.
    Tweens::Sequence().Append(Linear(x, 1.0f, 1.0f)).Append(inner).SetLoops(2);
    Run(1.25f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(SequenceTest, NestedCallbacksAndKillReachTheChildren) {
    Tween child = Linear(x, 1.0f, 0.5f).OnComplete(Note("child complete"));
    Sequence sequence = Tweens::Sequence().Append(child).AppendInterval(1.0f);
    // The child ended at 0.5 s and fired its own callback, but the interval keeps the sequence
    // going until 1.5 s.
    Run(0.75f);
    EXPECT_EQ(trace, (std::vector<std::string>{"child complete"}));
    EXPECT_TRUE(child.IsActive()) << "a nested tween lives as long as its sequence";
    sequence.Kill();
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, PauseRestartAndCompleteWorkOnTheWhole) {
    Sequence sequence = Tweens::Sequence()
                            .Append(Linear(x, 1.0f, 1.0f))
                            .Append(Linear(y, 1.0f, 1.0f))
                            .SetAutoKill(false);
    Run(1.5f);
    // Rewinds both children at once, with no frame in between, though x had finished and y was
    // halfway.
    sequence.Restart();
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    Run(0.5f);
    sequence.Pause();
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // Works on a paused sequence, and also brings y to its end although its step has not begun
    // since the restart.
    sequence.Complete();
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
}

TEST_F(SequenceTest, ADeadChildTargetIsSkippedAndTheRestPlaysOn) {
    SceneObject* owner = world.CreateObject("owner");
    Tweens::Sequence()
        .Append(Linear(x, 1.0f, 0.5f).SetTarget(owner))
        .Append(Linear(y, 1.0f, 0.5f))
        .OnComplete(Note("complete"));
    Run(0.25f);
    // x is halfway when its target goes and must stay at 0.5. At 1.25 s in total y has still
    // played and the sequence has completed.
    DestroyImmediate(owner);
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"complete"}));
}

// Each misuse has a warning text of its own, counted once below. `shared` stays with `first`, and
// since `second` accepts neither that nor the empty handle, its duration remains 0.
TEST_F(SequenceTest, MisuseWarnsAndChangesNothing) {
    LogCapture capture;
    Tween shared = Linear(x, 1.0f, 1.0f);
    Sequence first = Tweens::Sequence().Append(shared);
    Sequence second = Tweens::Sequence().Append(shared).Append(Tween{});
    first.Append(first);
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    // One frame is enough to start `first`. From then on its timeline is closed, so the 5 s
    // interval is refused and the duration stays 1.
    Run(STEP);
    first.AppendInterval(5.0f);
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "already in a sequence"), 1u);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "empty tween"), 1u);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "cannot contain itself"), 1u);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "once it has started"), 1u);
}

}  // namespace
