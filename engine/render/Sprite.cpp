/*
 * Turns a pixel rectangle of a texture into quad corners around the pivot and into texture
 * coordinates, after the constructor has fitted the rectangle to the texture.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Engine::Texture> texture,
                                       const Engine::Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

Sprite::Sprite(std::shared_ptr<Engine::Texture> texture, const Engine::Rect& rect,
               const Vector2& pivot, float pixelsPerUnit)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit < 0.0001f ? 100.0f : pixelsPerUnit) {
    if (texture_) {
        const float w = static_cast<float>(texture_->Width());
        const float h = static_cast<float>(texture_->Height());
        // The far edge is clamped from x0 up, so the width cannot go below 0: on a texture 64
        // pixels wide, x -10 and width 30 become 0 and 20. The pivot then applies to this clipped
        // rect, not to the one passed in.
        const float x0 = std::clamp(rect_.x, 0.0f, w), y0 = std::clamp(rect_.y, 0.0f, h);
        const float x1 = std::clamp(rect_.x + rect_.width, x0, w);
        const float y1 = std::clamp(rect_.y + rect_.height, y0, h);
        rect_ = {x0, y0, x1 - x0, y1 - y0};
    }
}

Vector2 Sprite::LocalMin() const {
    // The pivot is the local origin: a 100 by 50 rect with a centred pivot at 100 pixels per unit
    // runs from (-0.5, -0.25) to (0.5, 0.25).
    return -Pivot() / pixelsPerUnit_;
}

Vector2 Sprite::LocalMax() const {
    return (Vector2(rect_.width, rect_.height) - Pivot()) / pixelsPerUnit_;
}

Engine::Bounds Sprite::Bounds() const {
    const Vector2 min = LocalMin(), max = LocalMax();
    return Engine::Bounds::FromMinMax({min, 0}, {max, 0});
}

Vector2 Sprite::UvMin() const {
    if (!texture_)
        return {0, 0};
    return {rect_.x / texture_->Width(), rect_.y / texture_->Height()};
}

Vector2 Sprite::UvMax() const {
    if (!texture_)
        return {1, 1};
    return {(rect_.x + rect_.width) / texture_->Width(),
            (rect_.y + rect_.height) / texture_->Height()};
}

}  // namespace Engine
