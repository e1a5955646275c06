/*
 * Plays one clip as a one-shot through a ClipPlayer and passes its end on to a listener. Enabling
 * starts it if so configured, and disabling stops it.
 */
#include "engine/animation/BurstAnimation.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"

namespace Engine {

bool BurstAnimation::Play() {
    if (!clip_ || !IsActiveAndEnabled())
        return false;
    const Ref<BurstAnimation> self(this);
    // A burst plays once, whatever its clip says about looping.
    player_.Play(clip_, GetTransform(), ClipPlayback{speed_, false, unscaledTime_}, [self] {
        // Null once the burst is destroyed. The listener is looked up at the end, so one set
        // during the play is called; nothing touches the burst after that call.
        BurstAnimation* burst = self.Get();
        if (burst && burst->onComplete_) {
            auto listener = burst->onComplete_;  // it may replace itself
            listener();
        }
    });
    return true;
}

void BurstAnimation::Stop() {
    player_.Stop();
}

void BurstAnimation::Reflect(Reflector& r) {
    r.Field("clip", clip_);
    r.Field("speed", speed_);
    r.Field("playOnEnable", playOnEnable_);
    r.Field("unscaledTime", unscaledTime_);
}

void BurstAnimation::OnEnable() {
    if (playOnEnable_)
        Play();
}

void BurstAnimation::OnDisable() {
    player_.Stop();
}

}  // namespace Engine
