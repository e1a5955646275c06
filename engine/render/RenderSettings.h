#pragma once
// Scene-wide lighting values of the current world.

#include "engine/core/Math.h"

namespace Engine {

class RenderSettings {
public:
    static Color AmbientLight();
    static void SetAmbientLight(const Color& color);
};

}  // namespace Engine
