#pragma once
// A rectangle of a texture shown as a quad: `rect` in texture pixels, a pivot in the rect
// (0..1 each way) and a size in world units of rect / pixelsPerUnit.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Resource.h"

namespace Engine {

class Texture;

class Sprite : public Resource {
public:
    /// The rect is clipped to the texture; pixelsPerUnit below 0.0001 becomes 100.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Engine::Texture> texture,
                                          const Engine::Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    Sprite(std::shared_ptr<Engine::Texture> texture, const Engine::Rect& rect, const Vector2& pivot,
           float pixelsPerUnit);

    const std::shared_ptr<Engine::Texture>& Texture() const { return texture_; }
    const Engine::Rect& Rect() const { return rect_; }
    /// Pivot in pixels from the rect's bottom-left corner.
    Vector2 Pivot() const { return pivot_ * Vector2(rect_.width, rect_.height); }
    Vector2 NormalizedPivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    /// Local bounds of the quad in world units.
    Engine::Bounds Bounds() const;
    /// Corners in local units: bottom-left and top-right.
    Vector2 LocalMin() const;
    Vector2 LocalMax() const;
    /// Texture coordinates of the rect: bottom-left and top-right.
    Vector2 UvMin() const;
    Vector2 UvMax() const;

private:
    std::shared_ptr<Engine::Texture> texture_;
    Engine::Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace Engine
