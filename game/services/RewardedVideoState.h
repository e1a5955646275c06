#pragma once

#include <cstdint>

namespace Tavi {

/// What a rewarded-video caller is told; the reward is granted only for Watched.
enum class RewardedVideoState : std::int32_t { Closed = 0, NotReady = 1, Failed = 2, Watched = 3 };

}  // namespace Tavi
