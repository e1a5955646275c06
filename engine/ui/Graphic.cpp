#include "engine/ui/Graphic.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Color Graphic::DrawColor() const {
    return DrawColor(CanvasGroup::AlphaAt(GetTransform()));
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color_ * tint_;
    c.a *= displayAlpha_ * groupAlpha;
    return c;
}

RectTransform& Graphic::GetRectTransform() const {
    return *GetSceneObject().AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetSceneObject().Components()) {
            auto* c = dynamic_cast<Canvas*>(component.get());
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
}

}  // namespace Engine
