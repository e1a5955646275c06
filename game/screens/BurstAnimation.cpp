/*
 * Runs a one-shot burst: one sequence pops the object from zero to its peak scale, turns it about
 * z and fades its graphics out, then calls back. Play ends whatever run is still going before it
 * starts its own, and OnDestroy ends the last one, so at most one sequence drives the object.
 */
#include "game/screens/BurstAnimation.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace Tavi {

void BurstAnimation::Play(std::function<void()> onComplete) {
    tween.Kill();
    Engine::Transform& transform = GetTransform();
    // The turn is added to the angle the object has at this moment.
    const Engine::Vector3 angles = transform.LocalEulerAngles();
    transform.SetLocalScale(Engine::Vector3(0));
    SetAlpha(1.0f);
    const Engine::Ref<BurstAnimation> self(this);
    // Growing takes the first 35 percent and fading the rest: with 0.6 s, 0.21 s and 0.39 s, while
    // the turn spans all of it.
    const float grow = duration * 0.35f;
    tween = Engine::Tweens::Sequence();
    tween.Append(Engine::Tweens::Scale(transform, peakScale, grow).SetEase(Engine::Ease::OutBack))
        .Join(Engine::Tweens::LocalRotate(transform, {angles.x, angles.y, angles.z + spin},
                                          duration, Engine::RotateMode::FastBeyond360)
                  .SetEase(Engine::Ease::OutCubic))
        .Insert(grow, Engine::Tweens::Value(1.0f, 0.0f, duration - grow,
                                            [self](float alpha) {
                                                if (self)
                                                    self->SetAlpha(alpha);
                                            }))
        .SetTarget(&transform)
        .OnComplete(std::move(onComplete));
}

void BurstAnimation::SetAlpha(float alpha) {
    for (Engine::Graphic* graphic : GetComponentsInChildren<Engine::Graphic>(true))
        graphic->SetDisplayAlpha(alpha);
}

void BurstAnimation::OnDestroy() {
    tween.Kill();
}

void BurstAnimation::Reflect(Engine::Reflector& r) {
    r.Field("duration", duration);
    r.Field("peakScale", peakScale);
    r.Field("spin", spin);
}

}  // namespace Tavi
