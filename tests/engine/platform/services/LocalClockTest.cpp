/*
 * Checks where the local time of day comes from: from frame times in a deterministic world, and
 * from the real clock otherwise.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/World.h"
#include "engine/platform/LocalClock.h"

namespace {

using Engine::LocalClock;
using namespace std::chrono_literals;

TEST(LocalClockTest, ADeterministicWorldsTimeOfDayMovesWithItsFramesOnly) {
    Engine::World world;
    world.Clock().deterministic = true;
    const std::chrono::local_seconds start = LocalClock::Now();
    world.Tick(0.4f);
    world.Tick(0.4f);
    // The time is in whole seconds: 0.8 s still reads as the start, 1.2 s as one second later, and
    // 3601.2 s as 3601.
    EXPECT_EQ(LocalClock::Now(), start);
    world.Tick(0.4f);
    EXPECT_EQ(LocalClock::Now(), start + 1s);
    for (int i = 0; i < 3600; ++i)
        world.Tick(1.0f);
    EXPECT_EQ(LocalClock::Now(), start + 3601s);
}

TEST(LocalClockTest, ARealTimeWorldReadsTheWallClock) {
    Engine::World world;
    const std::chrono::local_seconds start = LocalClock::Now();
    for (int i = 0; i < 3600; ++i)
        world.Tick(1.0f);
    // An hour of ticks passes in moments, so just a little real time may show.
    EXPECT_LE(LocalClock::Now() - start, 5s);
}

}  // namespace
