#pragma once
// Any texture over the rectangle, render targets included (a camera's picture).

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIVertex.h"

namespace Engine {

class Texture;

class RawImage : public Graphic {
public:
    const std::shared_ptr<Engine::Texture>& Texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Engine::Texture> texture) { texture_ = std::move(texture); }
    /// The part of the texture shown, in texture coordinates.
    const Rect& UvRect() const { return uvRect_; }
    void SetUvRect(const Rect& rect) {
        uvRect_ = rect;
        SetVerticesDirty();
    }

    /// Sizes the rectangle to the texture's pixels in the shown part.
    void SetNativeSize();
    Vector2 PreferredSize() const override;

    void PopulateMesh(std::vector<UIVertex>& triangles) const override;
    std::shared_ptr<Engine::Texture> MainTexture() const override { return texture_; }

    void Reflect(Reflector& r) override;

private:
    std::shared_ptr<Engine::Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Engine
