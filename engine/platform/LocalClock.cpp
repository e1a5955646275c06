/*
 * Gives local time from the system clock or, in a deterministic world, from a start time kept in
 * the world's state plus the real time counted since.
 */
#include "engine/platform/LocalClock.h"

#include <cmath>
#include <ctime>

#include "engine/core/World.h"

namespace Engine {

namespace {

std::chrono::local_seconds WallClockNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::seconds offset{local.tm_gmtoff};
    // At UTC+2 the offset adds 7200 seconds.
    return std::chrono::local_seconds{std::chrono::seconds{now} + offset};
}

// The wall clock when a deterministic world first read the time, and its real time then.
struct ClockStart {
    std::chrono::local_seconds wall = WallClockNow();
    double realtime = -1.0;
};

}  // namespace

std::chrono::local_seconds LocalClock::Now() {
    World* world = World::CurrentOrNull();
    if (!world || !world->Clock().deterministic)
        return WallClockNow();
    ClockStart& start = world->StateOf<ClockStart>();
    const double realtime = world->Clock().realtime;
    // A negative value marks a start not yet taken.
    if (start.realtime < 0.0)
        start.realtime = realtime;
    // From 10.5 to 12.4 is 1.9, so one second is added.
    const auto elapsed = static_cast<long long>(std::floor(realtime - start.realtime));
    return start.wall + std::chrono::seconds{elapsed};
}

}  // namespace Engine
