/*
 * Turns a sprite and its fill settings into triangles. PopulateMesh takes the area from DrawRect
 * and the visible polygons in unit-square coordinates, then AddFan maps each corner to a position
 * and a texture coordinate by the same fractions, so a partial fill crops the sprite instead of
 * squeezing it. Without a sprite the same path runs with texture coordinates 0 to 1.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

// The polygon must be convex, since its triangles all share corner 0: a square gives 0-1-2 and
// 0-2-3. Fewer than three corners add nothing, and testing i + 1 avoids unsigned underflow on an
// empty polygon.
void AddFan(const ImageFill::Polygon& polygon, const Rect& rect, const Vector2& uvMin,
            const Vector2& uvMax, std::vector<UIVertex>& out) {
    const auto vertex = [&](const Vector2& p) {
        return UIVertex{rect.Min() + p * Vector2(rect.width, rect.height),
                        uvMin + p * (uvMax - uvMin)};
    };
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        out.push_back(vertex(polygon[0]));
        out.push_back(vertex(polygon[i]));
        out.push_back(vertex(polygon[i + 1]));
    }
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // NaN and both infinities become 0, an empty fill.
    fillAmount_ = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!sprite_)
        return;
    RectTransform& rect = GetRectTransform();
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(PreferredSize());
}

Vector2 Image::PreferredSize() const {
    if (!sprite_)
        return Graphic::PreferredSize();
    const Rect& pixels = sprite_->Rect();
    // A 200-pixel side at 50 pixels per unit gives 200 * 100 / 50 = 400 units.
    return Vector2(pixels.width, pixels.height) * REFERENCE_PIXELS_PER_UNIT /
           sprite_->PixelsPerUnit();
}

std::shared_ptr<Texture> Image::MainTexture() const {
    return sprite_ ? sprite_->Texture() : nullptr;
}

void Image::PopulateMesh(std::vector<UIVertex>& triangles) const {
    const Rect rect = DrawRect();
    const Vector2 uvMin = sprite_ ? sprite_->UvMin() : Vector2(0);
    const Vector2 uvMax = sprite_ ? sprite_->UvMax() : Vector2(1);
    if (type_ != Type::Filled) {
        AddFan({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, rect, uvMin, uvMax, triangles);
        return;
    }
    for (const auto& polygon :
         ImageFill::Shape(fillMethod_, fillOrigin_, fillAmount_, fillClockwise_))
        AddFan(polygon, rect, uvMin, uvMax, triangles);
}

// With a kept aspect the sprite shrinks inside the rectangle, centred on the pivot.
Rect Image::DrawRect() const {
    const Rect& rect = GetRectTransform().GetRect();
    if (!preserveAspect_ || !sprite_ || sprite_->Rect().height <= 0.0f || rect.height <= 0.0f)
        return rect;
    const float spriteAspect = sprite_->Rect().width / sprite_->Rect().height;
    const float rectAspect = rect.width / rect.height;
    Vector2 size(rect.width, rect.height);
    // Only one side shrinks: a square sprite in a 200 by 100 rectangle becomes 100 by 100, and a
    // pivot of 0.5 starts it 50 units in.
    if (spriteAspect > rectAspect)
        size.y = rect.width / spriteAspect;
    else
        size.x = rect.height * spriteAspect;
    const Vector2 pivot = GetRectTransform().Pivot();
    const Vector2 min = rect.Min() + (Vector2(rect.width, rect.height) - size) * pivot;
    return {min.x, min.y, size.x, size.y};
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", sprite_);
    r.Field("type", type_);
    r.Field("fillMethod", fillMethod_);
    r.Field("fillOrigin", fillOrigin_);
    r.Field("fillAmount", fillAmount_);
    r.Field("fillClockwise", fillClockwise_);
    r.Field("preserveAspect", preserveAspect_);
    // Reflection writes the field directly, so the setter runs to bring a loaded amount into
    // range.
    if (r.IsLoading())
        SetFillAmount(fillAmount_);
}

}  // namespace Engine
