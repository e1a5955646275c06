/*
 * Draws a texture as one quad over the rectangle and derives its natural size from the texture's
 * pixels and the part shown.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Reflector.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void RawImage::SetNativeSize() {
    if (!texture_)
        return;
    RectTransform& rect = GetRectTransform();
    // Bringing the anchors together removes the parent's share of the size, so sizeDelta alone
    // becomes the whole size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(PreferredSize());
}

Vector2 RawImage::PreferredSize() const {
    if (!texture_)
        return Graphic::PreferredSize();
    // A texture 512 pixels wide with half its width shown prefers 256.
    return {static_cast<float>(texture_->Width()) * uvRect_.width,
            static_cast<float>(texture_->Height()) * uvRect_.height};
}

void RawImage::PopulateMesh(std::vector<UIVertex>& triangles) const {
    const Rect& rect = GetRectTransform().GetRect();
    const Vector2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles that share the diagonal from corner 0 to corner 2, written out as six
    // vertices.
    const int order[] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        const Vector2& c = corners[i];
        triangles.push_back({rect.Min() + c * Vector2(rect.width, rect.height),
                             uvRect_.Min() + c * Vector2(uvRect_.width, uvRect_.height)});
    }
}

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("texture", texture_);
    r.Field("uvRect", uvRect_);
}

}  // namespace Engine
