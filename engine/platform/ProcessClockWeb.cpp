#include <emscripten.h>

#include "engine/platform/ProcessClock.h"

namespace Engine::ProcessClock {

// A page cannot see its thread's CPU time: the browser's high-resolution clock stands in, so
// frame times include what else the page and the machine do meanwhile.
std::int64_t ThreadCpuNanoseconds() {
    return static_cast<std::int64_t>(emscripten_get_now() * 1'000'000.0);
}

std::optional<double> MillisecondsSinceStart() {
    // Since the page began to load: what it spends on the download counts too.
    return emscripten_get_now();
}

}  // namespace Engine::ProcessClock
