#pragma once
// The clock frame statistics read. The platform installs the main thread's CPU clock, so that
// other processes on a busy machine do not count as our time; until then (and in tests that
// install their own) a steady clock.

#include <cstdint>

namespace Engine {

class CpuClock {
public:
    using Source = std::int64_t (*)();

    /// Nanoseconds from an arbitrary origin.
    static std::int64_t Now();
    /// Null brings back the steady clock.
    static void Install(Source source);
};

}  // namespace Engine
