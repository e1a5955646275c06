#pragma once
// Which of the 32 layers collide with which; symmetric, everything collides by default.

#include <array>
#include <cstdint>

namespace Engine {

class LayerCollisionMatrix {
public:
    static constexpr int LAYER_COUNT = 32;

    LayerCollisionMatrix();

    /// Layers outside 0-31 never collide with anything.
    bool Collides(int a, int b) const;
    /// Logs a warning and changes nothing for layers outside 0-31.
    void SetCollides(int a, int b, bool collides);
    /// Layers that `layer` collides with, as a mask (bit n = layer n).
    std::uint32_t MaskOf(int layer) const;

    static bool IsValidLayer(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

    friend bool operator==(const LayerCollisionMatrix&, const LayerCollisionMatrix&) = default;

private:
    std::array<std::uint32_t, LAYER_COUNT> masks_;
};

}  // namespace Engine
