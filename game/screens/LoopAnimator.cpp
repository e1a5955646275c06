/*
 * Builds one endless tween sequence each time the component is enabled, from the scale and angles
 * the object has at that moment. Each Append starts a step and each Join runs a turn alongside it,
 * so scale and angle peak together. With the default values a cycle lasts 0.8 seconds.
 */
#include "game/screens/LoopAnimator.h"

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tavi {

void LoopAnimator::OnEnable() {
    tween.Kill();
    Engine::Transform& transform = GetTransform();
    restScale = transform.LocalScale();
    const Engine::Vector3 rest = transform.LocalEulerAngles();
    tween = Engine::Tweens::Sequence();
    // The peak is relative: a rest scale of 2 and a factor of 1.1 reach 2.2.
    tween.Append(Engine::Tweens::Scale(transform, restScale * scale, period).SetEase(ease));
    if (angle != 0.0f) {
        tween.Join(Engine::Tweens::LocalRotate(transform, {rest.x, rest.y, rest.z + angle}, period,
                                               Engine::RotateMode::FastBeyond360)
                       .SetEase(ease));
    }
    tween.Append(Engine::Tweens::Scale(transform, restScale, period).SetEase(ease));
    if (angle != 0.0f) {
        tween.Join(
            Engine::Tweens::LocalRotate(transform, rest, period, Engine::RotateMode::FastBeyond360)
                .SetEase(ease));
    }
    if (pause > 0.0f)
        tween.AppendInterval(pause);
    tween.SetTarget(&transform).SetLoops(-1);
}

void LoopAnimator::OnDisable() {
    if (!tween.IsActive())
        return;
    // The scale must go back to rest, because the next OnEnable takes the current scale as its
    // rest value and the object would otherwise grow with each interruption.
    tween.Kill();
    GetTransform().SetLocalScale(restScale);
}

void LoopAnimator::OnDestroy() {
    tween.Kill();
}

void LoopAnimator::Reflect(Engine::Reflector& r) {
    r.Field("scale", scale);
    r.Field("angle", angle);
    r.Field("period", period);
    r.Field("pause", pause);
    r.Field("ease", ease);
}

}  // namespace Tavi
