#include "engine/platform/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Engine::ProcessClock {
namespace {

// The start time is the 22nd field of /proc/self/stat: 19 fields lie between it and the
// command name (which may itself hold spaces and parentheses).
constexpr int FIELDS_BEFORE_START_TIME = 19;

double Seconds(const timespec& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

std::int64_t ThreadCpuNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double ProcessCpuMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return Seconds(now) * 1000.0;
}

std::optional<double> MillisecondsSinceStart() {
    // A kernel file that reports no size: read as a stream, one line.
    std::string stat;
    std::getline(std::ifstream("/proc/self/stat"), stat);
    const std::size_t nameEnd = stat.rfind(')');
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec sinceBoot{};
    if (nameEnd == std::string::npos || ticksPerSecond <= 0 ||
        ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int k = 0; k < FIELDS_BEFORE_START_TIME && fields >> field; ++k) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks))
        return std::nullopt;
    const double started = static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
    return (Seconds(sinceBoot) - started) * 1000.0;
}

}  // namespace Engine::ProcessClock
