#pragma once
// One raw event from the platform layer, a script or a bot, queued until the next frame's
// input phase.

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace Engine {

struct InputEvent {
    enum class Kind { Touch, MouseButton, MouseMove, Key };

    Kind kind = Kind::Touch;
    /// Finger id, mouse button (0 left, 1 right, 2 middle) or key code.
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    Vector2 position{0};
};

}  // namespace Engine
