#pragma once
// One mesh drawn with one material, as renderers hand it to the camera that draws them.

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class Material;
class Mesh;
class Renderer;
class ShaderProperties;

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

struct DrawItem {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    /// Values that win over the material's (a sprite's texture, for one).
    const ShaderProperties* overrides = nullptr;
    Matrix4x4 model{1};
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    const Renderer* renderer = nullptr;
    // Filled by the camera.
    int queue = 0;
    float distance = 0;
    std::uint32_t sequence = 0;
};

}  // namespace Engine
