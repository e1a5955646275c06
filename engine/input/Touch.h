#pragma once
// One finger on the screen during one frame. Positions are pixels from the bottom-left
// corner, y up.

#include "engine/core/Math.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    /// Movement since the previous frame.
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Cancelled;

    bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Cancelled; }
};

}  // namespace Engine
