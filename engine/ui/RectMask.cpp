/*
 * Climbs from a node through its parents and combines the rectangles of the live masks it meets,
 * either to test a point or to build one clip rectangle.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

template <class Visit>
void ForEachMaskAbove(const Transform& node, Visit visit) {
    // Starts at the node itself, so a mask also clips its own object.
    for (const Transform* t = &node; t; t = t->Parent()) {
        const RectMask* mask = t->GetSceneObject().GetComponent<RectMask>();
        if (mask && mask->IsActiveAndEnabled()) {
            if (const auto* rect = dynamic_cast<const RectTransform*>(t))
                visit(*rect);
        }
    }
}

}  // namespace

bool RectMask::ClipsOut(const Transform& node, const Vector2& screenPoint) {
    bool outside = false;
    ForEachMaskAbove(node, [&](const RectTransform& rect) {
        outside = outside || !rect.ContainsScreenPoint(screenPoint);
    });
    return outside;
}

bool RectMask::ClipRectAt(const Transform& node, Rect& clip) {
    bool masked = false;
    ForEachMaskAbove(node, [&](const RectTransform& rect) {
        const Rect r = rect.ScreenRect();
        if (!masked) {
            clip = r;
            masked = true;
            return;
        }
        const Vector2 min = glm::max(clip.Min(), r.Min());
        // The upper corner is never let below the lower one: spans 0 to 50 and 80 to 100 give 80
        // to 80, an empty clip and not a negative width.
        const Vector2 max = glm::max(min, glm::min(clip.Max(), r.Max()));
        clip = {min.x, min.y, max.x - min.x, max.y - min.y};
    });
    return masked;
}

void RectMask::Awake() {
    // The climb passes over masks whose transform is not a RectTransform.
    GetSceneObject().AddComponent<RectTransform>();
}

}  // namespace Engine
