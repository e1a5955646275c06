/*
 * Checks how work gets from other threads to the thread that ticks the world. Workers post tasks
 * to a world's dispatcher, and the next tick runs them in order; a task that throws is logged. A
 * worker can also open a job, which a deterministic world waits for before it goes on, so that
 * results land in a predictable frame. The tests read frame counts, pending tasks and open jobs to
 * see when things happened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace {

using Engine::MainThreadDispatcher;

TEST(MainThreadDispatcherTest, TasksFromWorkersRunInTheNextInputPhaseInOrder) {
    Engine::World world;
    auto dispatcher = MainThreadDispatcher::Of(world);
    EXPECT_EQ(dispatcher, MainThreadDispatcher::Of(world));

    constexpr int PER_THREAD = 200;
    std::vector<std::vector<int>> seen(4);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while workers run. The vectors need no lock,
        // since the tasks that fill them run inside Tick on this thread.
        workers.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i)
                dispatcher->Post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_TRUE(seen[0].empty());  // nothing runs before a frame

    world.Tick(0.016f);
    for (int t = 0; t < 4; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(PER_THREAD));
        // Order is checked for each worker by itself; how the four are interleaved is left open.
        for (int i = 0; i < PER_THREAD; ++i)
            EXPECT_EQ(seen[t][i], i);
    }
    EXPECT_EQ(dispatcher->PendingCount(), 0u);
}

TEST(MainThreadDispatcherTest, TaskPostedDuringADrainWaitsForTheNextFrame) {
    Engine::World world;
    auto dispatcher = MainThreadDispatcher::Of(world);
    int inner = 0;
    // The outer task runs in the first tick and posts the inner one. Running that at once would
    // let a task that reposts itself hold up a frame for good.
    dispatcher->Post([&] { dispatcher->Post([&] { ++inner; }); });
    world.Tick(0.016f);
    EXPECT_EQ(inner, 0);
    world.Tick(0.016f);
    EXPECT_EQ(inner, 1);
}

TEST(MainThreadDispatcherTest, FailingTaskIsLoggedAndTheRestStillRun) {
    Engine::World world;
    auto dispatcher = MainThreadDispatcher::Of(world);
    Engine::LogCapture capture;
    int after = 0;
    dispatcher->Post([] { throw std::runtime_error("boom"); });
    dispatcher->Post([&] { ++after; });
    world.Tick(0.016f);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Error, "boom"), 1u);
}

TEST(MainThreadDispatcherTest, PostingAfterTheWorldIsGoneIsHarmless) {
    // The shared pointer keeps the dispatcher alive after its world, so a late worker still has
    // something valid to post to.
    std::shared_ptr<MainThreadDispatcher> dispatcher;
    {
        Engine::World world;
        dispatcher = MainThreadDispatcher::Of(world);
    }
    bool ran = false;
    std::thread([&] { dispatcher->Post([&] { ran = true; }); }).join();
    // The task is kept but not run, as there is no world left to tick.
    EXPECT_EQ(dispatcher->PendingCount(), 1u);
    EXPECT_FALSE(ran);
}

TEST(MainThreadDispatcherTest, EachWorldHasItsOwnDispatcher) {
    Engine::World first;
    auto a = MainThreadDispatcher::Of(first);
    Engine::World second;
    auto b = MainThreadDispatcher::Of(second);
    EXPECT_NE(a, b);
    int ranInFirst = 0;
    a->Post([&] { ++ranInFirst; });
    // Ticking one world must leave the other's queue alone.
    second.Tick(0.016f);
    EXPECT_EQ(ranInFirst, 0);
    first.Tick(0.016f);
    EXPECT_EQ(ranInFirst, 1);
}

// A worker's result in a deterministic world lands in the frame after its job began, however
// long the worker takes; elsewhere it lands in whichever frame the worker has finished by.
TEST(MainThreadDispatcherTest, ADeterministicWorldWaitsForTheJobsBegunBeforeTheFrame) {
    Engine::World world;
    auto dispatcher = MainThreadDispatcher::Of(world);
    // Zero means that no result has arrived, since the first tick is frame 1.
    std::uint64_t ranInFrame = 0;
    const auto noteFrame = [&] { ranInFrame = world.Clock().frameCount; };

    std::promise<void> release;
    std::thread held(
        [job = dispatcher->BeginJob(), released = release.get_future(), noteFrame]() mutable {
            released.wait();
            job.Complete(noteFrame);
        });
    world.Tick(0.016f);
    EXPECT_EQ(ranInFrame, 0u) << "a real-time frame waited for a worker";
    release.set_value();
    // Joining first makes sure that the result is queued before frame 2.
    held.join();
    world.Tick(0.016f);
    EXPECT_EQ(ranInFrame, 2u);

    world.Clock().deterministic = true;
    std::thread slow([job = dispatcher->BeginJob(), noteFrame]() mutable {
        // Long enough that a frame which did not wait would finish first and leave ranInFrame at
        // 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        job.Complete(noteFrame);
    });
    world.Tick(0.016f);
    EXPECT_EQ(ranInFrame, 3u) << "the frame after the job began went on without its result";
    slow.join();
    EXPECT_EQ(dispatcher->OpenJobCount(), 0u);
}

// A Job ends once, whether by its destructor, by End or by Complete, and a move hands that duty to
// the new object. OpenJobCount shows each step.
TEST(MainThreadDispatcherTest, AJobEndsWhenDroppedMovedOrCompletedOnce) {
    Engine::World world;
    world.Clock().deterministic = true;
    auto dispatcher = MainThreadDispatcher::Of(world);
    { MainThreadDispatcher::Job dropped = dispatcher->BeginJob(); }
    EXPECT_EQ(dispatcher->OpenJobCount(), 0u);

    MainThreadDispatcher::Job first = dispatcher->BeginJob();
    MainThreadDispatcher::Job moved = std::move(first);
    first.End();  // moved from: nothing left to end
    EXPECT_EQ(dispatcher->OpenJobCount(), 1u);
    int results = 0;
    moved.Complete([&] { ++results; });
    moved.Complete([&] { ++results; });  // a second result still arrives; the job ended once
    EXPECT_EQ(dispatcher->OpenJobCount(), 0u);
    world.Tick(0.016f);  // would hang if the job were still open
    EXPECT_EQ(results, 2);
}

}  // namespace
