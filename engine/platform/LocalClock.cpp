#include "engine/platform/LocalClock.h"

#include <ctime>

namespace Engine {

std::chrono::local_seconds LocalClock::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::seconds offset{local.tm_gmtoff};
    return std::chrono::local_seconds{std::chrono::seconds{now} + offset};
}

}  // namespace Engine
