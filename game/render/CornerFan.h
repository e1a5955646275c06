#pragma once
// Extra rings where a swept band turns sharply, so the turn is round rather than pinched.
// The stroke display and the guide line share the rule.

#include "engine/core/Math.h"

namespace Tavi {

class CornerFan {
public:
    /// Turns sharper than 45 degrees get a fan.
    static constexpr float SHARP_TURN_DOT = 0.70710677f;

    /// Rings of the fan for the dot product of the two unit directions: 0 for a gentle
    /// turn, else floor(angle / pi * 9), between 2 and 9.
    static int RingCount(float dot);
    /// Ring i of n: the normalised linear blend of the two directions with weight i / (n - 1).
    static Engine::Vector2 Direction(Engine::Vector2 from, Engine::Vector2 to, int i, int n);
};

}  // namespace Tavi
