#pragma once
// An animation controller on an object: it plays the clip of one named state at a time and
// moves between states on triggers or when a clip ends. Disabling it freezes the pose where it
// is; enabling it again starts over from the default state.

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Behaviour.h"

namespace Engine {

class AnimatorController;
struct AnimatorState;

class Animator : public Behaviour {
public:
    const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
    /// Starts over in the new controller's default state.
    void SetController(std::shared_ptr<AnimatorController> controller);
    bool UnscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    /// Jumps to the state and plays its clip from the start; unknown names warn.
    void Play(std::string_view state);
    /// Takes the transition the trigger names from the current state, or, if there is none
    /// yet, keeps the trigger until a state that has one is entered.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    /// Empty while disabled or without a controller.
    const std::string& CurrentState() const { return current_; }
    bool IsInState(std::string_view state) const { return current_ == state; }
    /// The current state's clip is still running (looping clips always are).
    bool IsPlaying() const { return player_.IsPlaying(); }

    void Reflect(Reflector& r) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Enter(const AnimatorState& state);
    void StateEnded();
    bool TakePendingTrigger();

    std::shared_ptr<AnimatorController> controller_;
    bool unscaledTime_ = false;
    std::string current_;
    std::set<std::string, std::less<>> pendingTriggers_;
    ClipPlayer player_;
};

}  // namespace Engine
