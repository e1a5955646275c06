#pragma once

#include <cstdint>

namespace Tavi {

/// Outcome of the last interstitial load.
enum class InterstitialState : std::int32_t { NotReady = 0, LoadFailed = 1, Available = 2 };

}  // namespace Tavi
