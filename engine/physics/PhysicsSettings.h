#pragma once
// Project-wide physics settings, authored in assets/ProjectSettings/Physics.json:
//     { "gravity": [0, -9.81, 0], "ignoredLayerPairs": [[16, 16]] }
// Bad or missing content logs a warning and keeps the defaults for what could not be read.

#include <filesystem>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"

namespace Engine {

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    LayerCollisionMatrix layerCollisions;

    static PhysicsSettings Parse(std::string_view json);
    static PhysicsSettings LoadFile(const std::filesystem::path& path);
};

}  // namespace Engine
