/*
 * Plays a default clip or one found by name through a single ClipPlayer, so a new clip replaces
 * the running one. Both Play overloads end in PlayClip, which refuses when the component is off.
 */
#include "engine/animation/LegacyAnimation.h"

#include <filesystem>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace Engine {
namespace {

// The last part of the resource path, with any extension kept: "Animations/Spin" gives "Spin".
std::string ClipName(const AnimationClip& clip) {
    return std::filesystem::path(clip.ResourcePath()).filename().string();
}

}  // namespace

void LegacyAnimation::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (clip)
        clips_.push_back(std::move(clip));
}

bool LegacyAnimation::Play() {
    return PlayClip(clip_);
}

bool LegacyAnimation::Play(std::string_view name) {
    if (clip_ && ClipName(*clip_) == name)
        return PlayClip(clip_);
    // The default clip has been tried already; among equal names the first in the list wins.
    // Loaded lists bypass the null check of AddClip, hence the one here.
    for (const auto& clip : clips_) {
        if (clip && ClipName(*clip) == name)
            return PlayClip(clip);
    }
    Log::Warning("Animation on '" + Name() + "' has no clip '" + std::string(name) + "'");
    return false;
}

bool LegacyAnimation::PlayClip(const std::shared_ptr<AnimationClip>& clip) {
    if (!clip || !IsActiveAndEnabled())
        return false;
    player_.Play(clip, GetTransform(), ClipPlayback{1.0f, clip->loop, unscaledTime_});
    return true;
}

void LegacyAnimation::Stop() {
    player_.Stop();
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
    const auto& playing = player_.Clip();
    // The player keeps its clip after the end, so the name alone does not show that it still runs.
    return IsPlaying() && playing && ClipName(*playing) == name;
}

void LegacyAnimation::Reflect(Reflector& r) {
    r.Field("clip", clip_);
    r.Field("clips", clips_);
    r.Field("playAutomatically", playAutomatically_);
    r.Field("unscaledTime", unscaledTime_);
}

void LegacyAnimation::OnEnable() {
    if (playAutomatically_)
        Play();
}

void LegacyAnimation::OnDisable() {
    player_.Stop();
}

}  // namespace Engine
