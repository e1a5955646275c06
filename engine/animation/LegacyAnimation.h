#pragma once
// Plays clips on its object by name, one at a time, with no states: the simple clip player of
// one-shot effects ("play the clip, destroy the object once it no longer plays").

#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Behaviour.h"

namespace Engine {

class AnimationClip;

class LegacyAnimation : public Behaviour {
public:
    const std::shared_ptr<AnimationClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AnimationClip> clip) { clip_ = std::move(clip); }
    void AddClip(std::shared_ptr<AnimationClip> clip);
    bool PlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    /// The default clip from its start; false when there is none or the component is off.
    bool Play();
    /// The clip with that name (its resource path's last part, or the default clip's name).
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return player_.IsPlaying(); }
    bool IsPlaying(std::string_view name) const;

    void Reflect(Reflector& r) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool PlayClip(const std::shared_ptr<AnimationClip>& clip);

    std::shared_ptr<AnimationClip> clip_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    bool playAutomatically_ = true;
    bool unscaledTime_ = false;
    ClipPlayer player_;
};

}  // namespace Engine
