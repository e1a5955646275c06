#pragma once

#include <chrono>

namespace Engine {

// Wall-clock time in the device's time zone, to the second. In a world that runs
// deterministically it is the time the world first asked, moved on by the world's real-time
// clock, so that within a run it follows the frames.
class LocalClock {
public:
    static std::chrono::local_seconds Now();
};

}  // namespace Engine
