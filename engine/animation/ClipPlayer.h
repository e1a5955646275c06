#pragma once
// Plays one clip on a root transform, timed by a tween: the tween's clock is the clip's time,
// so time scale, pausing and the death of the root work as for any tween.

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace Engine {

class AnimationClip;
class Transform;

struct ClipPlayback {
    float speed = 1.0f;
    bool loop = false;
    /// Real time, ignoring the time scale.
    bool unscaled = false;
};

class ClipPlayer {
public:
    /// Shows the clip's first pose at once and plays it from there; `onEnd` runs when a clip
    /// that does not loop has reached its end. A speed of 0 or less holds the first pose.
    void Play(std::shared_ptr<const AnimationClip> clip, Transform& root,
              const ClipPlayback& playback, std::function<void()> onEnd = {});
    /// The pose stays where it is.
    void Stop();
    bool IsPlaying() const { return tween_.IsActive(); }
    const std::shared_ptr<const AnimationClip>& Clip() const { return clip_; }

private:
    std::shared_ptr<const AnimationClip> clip_;
    Tween tween_;
};

}  // namespace Engine
