/*
 * Decides how many extra rings round off a turn, and which way each of them faces.
 */
#include "game/render/CornerFan.h"

#include <algorithm>
#include <cmath>

namespace Tavi {

int CornerFan::RingCount(float dot) {
    // The negated comparison also sends a NaN dot to 0 rings.
    if (!(dot < SHARP_TURN_DOT))
        return 0;
    const float angle = std::acos(std::clamp(dot, -1.0f, 1.0f));
    // A right angle gives 4.5, so 4 rings.
    return static_cast<int>(std::floor(angle / Engine::Mathf::PI * 9));
}

Engine::Vector2 CornerFan::Direction(Engine::Vector2 from, Engine::Vector2 to, int i, int n) {
    const float weight = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    return Engine::Vectors::Normalized(from + (to - from) * weight);
}

}  // namespace Tavi
