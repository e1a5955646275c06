#pragma once
// A one-shot effect animation (a star or light burst): it plays its clip once each time its
// object is shown, and tells a listener when the clip has finished.

#include <functional>
#include <memory>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Behaviour.h"

namespace Engine {

class AnimationClip;

class BurstAnimation : public Behaviour {
public:
    const std::shared_ptr<AnimationClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AnimationClip> clip) { clip_ = std::move(clip); }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    /// Runs once each time a play reaches the clip's end (not when it is cut short). The
    /// listener may hide or destroy the burst.
    void OnComplete(std::function<void()> listener) { onComplete_ = std::move(listener); }

    /// From the clip's start; false when there is no clip or the component is off.
    bool Play();
    void Stop();
    bool IsPlaying() const { return player_.IsPlaying(); }

    void Reflect(Reflector& r) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<AnimationClip> clip_;
    float speed_ = 1.0f;
    bool playOnEnable_ = true;
    bool unscaledTime_ = false;
    std::function<void()> onComplete_;
    ClipPlayer player_;
};

}  // namespace Engine
