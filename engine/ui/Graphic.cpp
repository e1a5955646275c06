/*
 * Supplies what drawn UI elements share: colour blending, a cached triangle list, lookup of the
 * rectangle and canvas, and the touch test. Triangles and draw colour are kept apart, so setting a
 * colour does not mark the mesh dirty, while KeptMesh compares flags and versions on each call.
 * The cache fields are mutable because drawing goes through const methods.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKinds.h"

namespace Engine {

Color Graphic::DrawColor() const {
    return DrawColor(CanvasGroup::AlphaAt(GetTransform()));
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color_ * tint_;
    c.a *= displayAlpha_ * groupAlpha;
    return c;
}

const std::vector<UIVertex>& Graphic::KeptMesh(float canvasScale) const {
    // Serials count across all graphics, so two graphics never share one.
    static std::uint64_t nextSerial = 0;
    const std::uint64_t rectVersion = GetRectTransform().RectVersion();
    // Serial 0 means nothing was built yet. MeshOutdated comes last, so it is asked only when the
    // other checks find the mesh current.
    if (verticesDirty_ || keptSerial_ == 0 || rectVersion != keptRectVersion_ ||
        MeshOutdated(canvasScale)) {
        kept_.clear();
        PopulateMeshAt(canvasScale, kept_);
        keptRectVersion_ = rectVersion;
        keptSerial_ = ++nextSerial;
        verticesDirty_ = false;
    }
    return kept_;
}

RectTransform& Graphic::GetRectTransform() const {
    if (auto* rect = UIKinds::As<RectTransform>(&GetTransform(), UIKinds::Rect))
        return *rect;
    return *GetSceneObject().AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    // The result is overwritten while climbing to the root, so the outermost live canvas wins over
    // nested ones.
    Canvas* found = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetSceneObject().Components()) {
            auto* c = UIKinds::As<Canvas>(component.get(), UIKinds::Canvas);
            if (c && c->IsActiveAndEnabled())
                found = c;
        }
    }
    return found;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    if (!raycastTarget_ || !IsActiveAndEnabled())
        return false;
    if (!GetRectTransform().ContainsScreenPoint(screenPoint))
        return false;
    if (RectMask::ClipsOut(GetTransform(), screenPoint))
        return false;
    return CanvasGroup::BlocksRaycastsAt(GetTransform());
}

Vector2 Graphic::PreferredSize() const {
    return GetRectTransform().Size();
}

void Graphic::Awake() {
    GetRectTransform();
}

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color_);
    r.Field("raycastTarget", raycastTarget_);
    // Loading writes the fields without the setters, so the mesh is marked here.
    if (r.IsLoading())
        SetVerticesDirty();
}

}  // namespace Engine
