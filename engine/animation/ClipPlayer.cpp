/*
 * Plays a clip by running a linear tween over clip time and sampling the clip at each value. Play
 * replaces whatever ran before, and the tween's callback shares ownership of the clip.
 */
#include "engine/animation/ClipPlayer.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {
// A clip of no length still takes a frame, so that its end is seen after its start.
constexpr float MIN_DURATION = 1e-4f;
}  // namespace

void ClipPlayer::Play(std::shared_ptr<const AnimationClip> clip, Transform& root,
                      const ClipPlayback& playback, std::function<void()> onEnd) {
    Stop();
    clip_ = std::move(clip);
    if (!clip_)
        return;
    clip_->Sample(root, 0.0f);
    // Negated so that NaN is refused as well; no tween starts, and onEnd does not run.
    if (!(playback.speed > 0.0f))
        return;
    const float length = clip_->Length();
    const Ref<Transform> target(&root);
    // Speed changes only the duration: a clip of 2 seconds at speed 4 takes 0.5 seconds, while the
    // value still runs from 0 to 2.
    tween_ = Tweens::Value(0.0f, length, std::max(length / playback.speed, MIN_DURATION),
                           [clip = clip_, target](float time) {
                               if (Transform* t = target.Get())
                                   clip->Sample(*t, time);
                           })
                 .SetEase(Ease::Linear)
                 .SetTarget(target)
                 .SetUpdate(playback.unscaled);
    if (playback.loop)
        tween_.SetLoops(-1, LoopType::Restart);
    else if (onEnd)
        tween_.OnComplete(std::move(onEnd));
}

void ClipPlayer::Stop() {
    tween_.Kill();
    tween_ = {};
}

}  // namespace Engine
