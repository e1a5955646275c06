/*
 * Keeps one 32-bit row per layer, where bit n of a row stands for layer n. SetCollides writes both
 * rows of a pair, so Collides needs to read only one.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

LayerCollisionMatrix::LayerCollisionMatrix() {
    masks_.fill(~std::uint32_t{0});
}

bool LayerCollisionMatrix::Collides(int a, int b) const {
    if (!IsValidLayer(a) || !IsValidLayer(b))
        return false;
    return (masks_[a] >> b) & 1u;
}

void LayerCollisionMatrix::SetCollides(int a, int b, bool collides) {
    if (!IsValidLayer(a) || !IsValidLayer(b)) {
        Log::Warning("Layer collision between " + std::to_string(a) + " and " + std::to_string(b) +
                     " ignored: layers are numbered 0 to 31");
        return;
    }
    // For layers 3 and 5 this changes bit 5 of row 3 and bit 3 of row 5.
    const auto set = [collides](std::uint32_t& mask, int bit) {
        if (collides)
            mask |= 1u << bit;
        else
            mask &= ~(1u << bit);
    };
    set(masks_[a], b);
    set(masks_[b], a);
}

std::uint32_t LayerCollisionMatrix::MaskOf(int layer) const {
    return IsValidLayer(layer) ? masks_[layer] : 0u;
}

}  // namespace Engine
