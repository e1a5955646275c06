/*
 * Runs a single looping turn about z, started in Awake and killed in OnDestroy, with x and y held
 * at their authored angles.
 */
#include "game/screens/RotateBehavior.h"

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tavi {

void RotateBehavior::Awake() {
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 angles = transform.LocalEulerAngles();
    // The tween starts from the current rotation, so the start angle must be in place first.
    transform.SetLocalEulerAngles({angles.x, angles.y, from});
    // From 0 to 360 ends in the orientation it began with, so the turn must go the full way round,
    // not the shortest.
    tween = Engine::Tweens::LocalRotate(transform, {angles.x, angles.y, to}, duration,
                                        Engine::RotateMode::FastBeyond360)
                .SetLoops(-1, loopType)
                .SetEase(ease);
}

void RotateBehavior::OnDestroy() {
    tween.Kill();
}

void RotateBehavior::Reflect(Engine::Reflector& r) {
    r.Field("duration", duration);
    r.Field("from", from);
    r.Field("to", to);
    r.Field("loopType", loopType);
    r.Field("ease", ease);
}

}  // namespace Tavi
