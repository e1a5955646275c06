#pragma once
// One corner of a UI triangle: a position in the element's local units, a texture
// coordinate and a colour.

#include "engine/core/Math.h"

namespace Engine {

struct UIVertex {
    Vector2 position{0};
    Vector2 uv{0};
    Color color = Color::White();
};

}  // namespace Engine
