#pragma once
// What a UI element is told about one finger: where it is, how it moved, where it went down.

#include "engine/core/Math.h"

namespace Engine {

struct PointerEventData {
    int pointerId = 0;
    /// Screen pixels from the bottom-left corner.
    Vector2 position{0};
    /// Movement since the previous frame, in screen pixels.
    Vector2 delta{0};
    Vector2 pressPosition{0};
    bool dragging = false;
    /// A listener that wants every movement from the first pixel clears this when it is
    /// told a drag may start.
    bool useDragThreshold = true;
};

}  // namespace Engine
