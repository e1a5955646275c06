#pragma once
// The quad mesh of a sprite, kept up to date as the sprite, colour or flips change.

#include <memory>

#include "engine/core/Math.h"

namespace Engine {

class Mesh;
class Sprite;

class SpriteQuad {
public:
    SpriteQuad();
    ~SpriteQuad();

    /// The mesh for these settings; rebuilt only when one changed.
    Mesh& Update(const std::shared_ptr<Sprite>& sprite, const Color& color, bool flipX, bool flipY);

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Sprite> sprite_;
    Color color_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool built_ = false;
};

}  // namespace Engine
