/*
 * Tests coroutine routines that a behaviour starts and the world resumes while it ticks. Runner
 * holds one coroutine per kind of wait, and each writes to trace as it passes a point, so the
 * order of entries shows when it was resumed. LateUpdate also writes an entry each frame, which
 * serves as the mark to place a resumption before or after it. The remaining tests follow a
 * RoutineHandle to see when a routine ends: by being stopped, by its owner going inactive or being
 * destroyed, or by an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> trace;

    Routine Seconds() {
        trace.push_back("begin");
        co_await WaitSeconds{0.1f};
        trace.push_back("after 0.1");
    }
    Routine Frames() {
        co_await NextFrame{};
        trace.push_back("frame " + std::to_string(World::Current().Clock().frameCount));
        co_await NextFrame{};
        trace.push_back("frame " + std::to_string(World::Current().Clock().frameCount));
    }
    Routine Child() {
        trace.push_back("child begin");
        co_await NextFrame{};
        trace.push_back("child end");
    }
    Routine Parent() {
        trace.push_back("parent begin");
        // Suspends this routine until the child has run to its end, including the child's own
        // waits.
        co_await Child();
        trace.push_back("parent end");
    }
    // The flag is held by reference so that later changes are seen; the caller's variable must
    // outlive the wait.
    Routine Until(const bool& flag) {
        co_await WaitUntil{[&flag] { return flag; }};
        trace.push_back("condition met");
    }
    Routine Realtime() {
        co_await WaitSecondsRealtime{0.05f};
        trace.push_back("realtime");
    }
    Routine EndFrame() {
        co_await EndOfFrame{};
        trace.push_back("end of frame");
    }
    // Has no end of its own, so a handle to it stops running only through outside action.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            trace.push_back("tick");
        }
    }
    Routine Throws() {
        // Waiting first makes the exception arise while the world resumes the routine, not inside
        // StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    void LateUpdate() override { trace.push_back("late"); }
};

struct RoutineTest : testing::Test {
    World world;
    // Must stay below world: members are initialised in declaration order, and creating the object
    // needs the world to exist.
    Runner* runner = SceneObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenWaitsScaledSeconds) {
    runner->StartRoutine(runner->Seconds());
    EXPECT_EQ(runner->trace, std::vector<std::string>{"begin"});
    // Four ticks make 0.08 s, short of the 0.1 s wait; the tick of 0.03 s below brings it to 0.11.
    // Finding the entry after the trace is cleared shows that the wait had not ended earlier.
    for (int i = 0; i < 4; ++i)
        world.Tick(0.02f);
    EXPECT_EQ(runner->trace.back(), "late");
    runner->trace.clear();
    world.Tick(0.03f);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"after 0.1", "late"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAfterUpdate) {
    runner->StartRoutine(runner->Frames());
    world.Tick(0.016f);
    world.Tick(0.016f);
    // The frame counter already reads 1 when the first tick resumes the routine, and each wait
    // costs exactly one tick.
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"frame 1", "late", "frame 2", "late"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToTheEndFirst) {
    runner->StartRoutine(runner->Parent());
    world.Tick(0.016f);
    // The first two entries come from StartRoutine itself. Once the child ends, the parent goes on
    // in the same frame, without waiting for another.
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"parent begin", "child begin", "child end",
                                                       "parent end", "late"}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool flag = false;
    runner->StartRoutine(runner->Until(flag));
    world.Tick(0.016f);
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "condition met"), 0);
    flag = true;
    world.Tick(0.016f);
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "condition met"), 1);
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    // Scaled time stands still, yet three ticks of 0.02 s pass 0.06 s of real time, beyond the
    // 0.05 s wait.
    world.Clock().timeScale = 0.0f;
    runner->StartRoutine(runner->Realtime());
    for (int i = 0; i < 3; ++i)
        world.Tick(0.02f);
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "realtime"), 1);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    // Starting from the input phase puts the start inside the frame, so the routine can be resumed
    // at the end of that same frame. The counter check keeps it to the first tick.
    world.AddPhaseHook(FramePhase::Input, [&] {
        if (world.Clock().frameCount == 1)
            runner->StartRoutine(runner->EndFrame());
    });
    world.Tick(0.016f);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"late", "end of frame"}));
}

TEST_F(RoutineTest, StopsWithDeactivationAndDestroyOfItsOwner) {
    RoutineHandle handle = runner->StartRoutine(runner->Forever());
    world.Tick(0.016f);
    EXPECT_TRUE(handle.IsRunning());
    // Deactivation ends the routine at once and does not pause it, so a new one is started after
    // reactivation.
    runner->GetSceneObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    runner->GetSceneObject().SetActive(true);
    handle = runner->StartRoutine(runner->Forever());
    Destroy(&runner->GetSceneObject());
    world.Tick(0.016f);
    EXPECT_FALSE(handle.IsRunning());
    // Ended routines must also leave the world's list, not just report that they stopped.
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
    RoutineHandle a = runner->StartRoutine(runner->Forever());
    RoutineHandle b = runner->StartRoutine(runner->Forever());
    runner->StopRoutine(a);
    world.Tick(0.016f);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // The single entry comes from b, as a was stopped before its first resumption.
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "tick"), 1);
}

TEST_F(RoutineTest, ThrowingRoutineLogsAnErrorAndEnds) {
    LogCapture log;
    RoutineHandle handle = runner->StartRoutine(runner->Throws());
    world.Tick(0.016f);
    // The exception does not escape Tick; it becomes an error in the log that carries its text,
    // and the routine ends.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "boom"), 1u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    LogCapture log;
    runner->GetSceneObject().SetActive(false);
    // A handle is still returned, but it is not running, and one warning is logged.
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()).IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
