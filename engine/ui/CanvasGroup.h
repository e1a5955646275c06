#pragma once
// Alpha and interactivity for a whole subtree of UI: the alphas of nested groups multiply,
// and a subtree is interactable or hit by touches only if every group above allows it. A
// group that ignores its parents starts the chain afresh.

#include "engine/core/Behaviour.h"

namespace Engine {

class Transform;

class CanvasGroup : public Behaviour {
public:
    float Alpha() const { return alpha_; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    /// Product of the alphas of the live groups on `node` and above it.
    static float AlphaAt(const Transform& node);
    static bool InteractableAt(const Transform& node);
    static bool BlocksRaycastsAt(const Transform& node);

    void Reflect(Reflector& r) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine
