#pragma once

#include <chrono>

namespace Engine {

// Wall-clock time in the device's time zone, to the second.
class LocalClock {
public:
    static std::chrono::local_seconds Now();
};

}  // namespace Engine
