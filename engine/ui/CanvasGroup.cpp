/*
 * Works out the alpha, interactivity and touch blocking that apply at a node by walking up from it
 * on each query, with nothing cached. One helper does the walk; its visitor returns false to end
 * it early.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

// Visits the live groups from `node` upwards until one ignores its parents.
template <class Visit>
void ForEachGroupAbove(const Transform& node, Visit visit) {
    for (const Transform* t = &node; t; t = t->Parent()) {
        for (CanvasGroup* group : t->GetSceneObject().GetComponents<CanvasGroup>()) {
            if (!group->IsActiveAndEnabled())
                continue;
            if (!visit(*group))
                return;
            // The ignoring group itself has been visited by now: with 0.5 under 0.5 the alpha is
            // 0.25, or 0.5 if the inner one ignores its parents.
            if (group->IgnoreParentGroups())
                return;
        }
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Mathf::Clamp01(alpha);
}

float CanvasGroup::AlphaAt(const Transform& node) {
    float alpha = 1.0f;
    ForEachGroupAbove(node, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const Transform& node) {
    bool allowed = true;
    ForEachGroupAbove(node, [&](const CanvasGroup& g) {
        // A refusing group ends the walk, so `allowed` keeps its false; with no live group it
        // stays true.
        allowed = g.Interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform& node) {
    bool blocks = true;
    ForEachGroupAbove(node, [&](const CanvasGroup& g) {
        blocks = g.BlocksRaycasts();
        return blocks;
    });
    return blocks;
}

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("alpha", alpha_);
    r.Field("interactable", interactable_);
    r.Field("blocksRaycasts", blocksRaycasts_);
    r.Field("ignoreParentGroups", ignoreParentGroups_);
    if (r.IsLoading())
        SetAlpha(alpha_);
}

}  // namespace Engine
