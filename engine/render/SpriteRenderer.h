#pragma once
// Draws a sprite as a quad in the object's XY plane, tinted by a colour, optionally only
// inside (or outside) the sprite masks that cover its sorting order.

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/SpriteQuad.h"

namespace Engine {

class Sprite;

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    const std::shared_ptr<Engine::Sprite>& Sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) { sprite_ = std::move(sprite); }
    Engine::Color Color() const { return color_; }
    void SetColor(const Engine::Color& color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    SpriteMaskInteraction MaskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction mode) { maskInteraction_ = mode; }
    /// World-space bounds of the quad.
    Engine::Bounds Bounds() const;

    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
    void Reflect(Reflector& r) override;

protected:
    std::shared_ptr<Engine::Material> DefaultMaterial() const override;

private:
    std::shared_ptr<Engine::Sprite> sprite_;
    Engine::Color color_ = Engine::Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
    SpriteQuad quad_;
    ShaderProperties overrides_;
};

}  // namespace Engine
