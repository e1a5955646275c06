/*
 * Runs a state machine over a controller's states and lets a ClipPlayer play the clip of the
 * current one. Every change of state goes through Enter, whether it comes from Play, a trigger,
 * the default state or the end of a clip. Enter then checks the waiting triggers, so a single call
 * can pass through several states before it returns.
 */
#include "engine/animation/Animator.h"

#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"

namespace Engine {

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    player_.Stop();
    current_.clear();
    pendingTriggers_.clear();
    // While the component is off the controller is only stored; OnEnable enters its default state
    // later.
    if (IsActiveAndEnabled() && controller_) {
        if (const AnimatorState* state = controller_->DefaultState())
            Enter(*state);
    }
}

void Animator::Play(std::string_view name) {
    if (!IsActiveAndEnabled() || !controller_)
        return;
    const AnimatorState* state = controller_->FindState(name);
    if (!state) {
        Log::Warning("Animator on '" + Name() + "' has no state '" + std::string(name) + "'");
        return;
    }
    Enter(*state);
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!IsActiveAndEnabled() || !controller_)
        return;
    // A set, so a trigger raised twice before it is taken counts once. Triggers raised while the
    // component is off are dropped above.
    pendingTriggers_.emplace(trigger);
    TakePendingTrigger();
}

void Animator::ResetTrigger(std::string_view trigger) {
    if (const auto it = pendingTriggers_.find(trigger); it != pendingTriggers_.end())
        pendingTriggers_.erase(it);
}

// Tries the waiting triggers in alphabetical order and takes the first that leads out of the
// current state. It returns right after that, since Enter may have changed the set and left the
// iterator invalid.
bool Animator::TakePendingTrigger() {
    for (auto it = pendingTriggers_.begin(); it != pendingTriggers_.end(); ++it) {
        const AnimatorTransition* transition = controller_->TransitionFor(current_, *it);
        if (!transition)
            continue;
        // Removed before Enter, which calls this method again: a transition from any state would
        // otherwise match the same trigger over and over. The trigger is used up even if the
        // target state does not exist.
        pendingTriggers_.erase(it);
        if (const AnimatorState* target = controller_->FindState(transition->to)) {
            Enter(*target);
        } else {
            Log::Warning("Animator on '" + Name() + "': trigger leads to no state '" +
                         transition->to + "'");
        }
        return true;
    }
    return false;
}

void Animator::Enter(const AnimatorState& state) {
    current_ = state.name;
    // The clip lives in the controller; the pointer keeps the controller alive.
    std::shared_ptr<const AnimationClip> clip(controller_, &state.clip);
    // The end callback may outlive this component, so it holds a Ref and checks it instead of
    // capturing the bare pointer.
    const Ref<Animator> self(this);
    player_.Play(std::move(clip), GetTransform(),
                 ClipPlayback{state.speed, state.clip.loop, unscaledTime_}, [self] {
                     if (Animator* animator = self.Get())
                         animator->StateEnded();
                 });
    TakePendingTrigger();
}

void Animator::StateEnded() {
    if (!IsActiveAndEnabled() || !controller_)
        return;
    // The empty trigger selects the transitions taken at a clip's end. Without one the animator
    // stays in this state. Looping clips do not get here, as ClipPlayer drops their end callback.
    if (const AnimatorTransition* next = controller_->TransitionFor(current_, "")) {
        if (const AnimatorState* target = controller_->FindState(next->to))
            Enter(*target);
    }
}

void Animator::Reflect(Reflector& r) {
    r.Field("controller", controller_);
    r.Field("unscaledTime", unscaledTime_);
}

void Animator::OnEnable() {
    current_.clear();
    pendingTriggers_.clear();
    if (!controller_)
        return;
    if (const AnimatorState* state = controller_->DefaultState())
        Enter(*state);
}

void Animator::OnDisable() {
    player_.Stop();
    current_.clear();
    pendingTriggers_.clear();
}

}  // namespace Engine
