/*
 * Builds one endless tween sequence in Awake from the authored settings, so changing them later
 * does not alter the running sequence; OnDestroy kills it.
 */
#include "game/screens/TikTokBehavior.h"

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tavi {

void TikTokBehavior::Awake() {
    tween = Engine::Tweens::Sequence();
    const int n = segmentCount;
    for (int i = 1; i <= n; ++i) {
        // Targets are absolute angles: four segments give 90, 180, 270 and 360, and 360 ends where
        // the next loop begins.
        const float z = 360.0f / static_cast<float>(n) * static_cast<float>(i);
        tween.AppendInterval(delay);
        tween.Append(Engine::Tweens::LocalRotate(GetTransform(), {0.0f, 0.0f, z}, duration,
                                                 Engine::RotateMode::FastBeyond360)
                         .SetEase(ease));
    }
    tween.SetTarget(&GetTransform()).SetLoops(-1);
}

void TikTokBehavior::OnDestroy() {
    tween.Kill();
}

void TikTokBehavior::Reflect(Engine::Reflector& r) {
    r.Field("segmentCount", segmentCount);
    r.Field("duration", duration);
    r.Field("delay", delay);
    r.Field("ease", ease);
}

}  // namespace Tavi
