#pragma once
// A sprite (or a plain colour) over the rectangle. Filled images show only part of the
// sprite: a bar growing from one edge, or a pie growing round a centre (fillAmount 0..1).

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/UIVertex.h"

namespace Engine {

class Sprite;

class Image : public Graphic {
public:
    /// Sliced and tiled images are drawn as simple ones.
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

    const std::shared_ptr<Engine::Sprite>& Sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
        sprite_ = std::move(sprite);
        SetVerticesDirty();
    }
    Type GetType() const { return type_; }
    void SetType(Type type) {
        type_ = type;
        SetVerticesDirty();
    }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) {
        fillMethod_ = method;
        SetVerticesDirty();
    }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) {
        fillOrigin_ = origin;
        SetVerticesDirty();
    }
    float FillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) {
        fillClockwise_ = clockwise;
        SetVerticesDirty();
    }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) {
        preserveAspect_ = preserve;
        SetVerticesDirty();
    }

    /// Sizes the rectangle to the sprite's pixels (at 100 pixels per unit, one pixel per
    /// unit); nothing without a sprite.
    void SetNativeSize();
    Vector2 PreferredSize() const override;

    void PopulateMesh(std::vector<UIVertex>& triangles) const override;
    std::shared_ptr<Engine::Texture> MainTexture() const override;

    void Reflect(Reflector& r) override;

private:
    Rect DrawRect() const;

    std::shared_ptr<Engine::Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace Engine
