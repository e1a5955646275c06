/*
 * Reads time through a replaceable function pointer, so Now follows whichever source was installed
 * last.
 */
#include "engine/core/CpuClock.h"

#include <atomic>
#include <chrono>

namespace Engine {
namespace {

std::int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Atomic, so Install may run on one thread while another is calling Now.
std::atomic<CpuClock::Source> installed{&SteadyNow};

}  // namespace

std::int64_t CpuClock::Now() {
    return installed.load(std::memory_order_relaxed)();
}

void CpuClock::Install(Source source) {
    installed.store(source != nullptr ? source : &SteadyNow, std::memory_order_relaxed);
}

}  // namespace Engine
