/*
 * Starts one endless local move in Awake and keeps its handle so that OnDestroy can end it.
 */
#include "game/screens/PatrolBehavior.h"

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tavi {

void PatrolBehavior::Awake() {
    Engine::Transform& transform = GetTransform();
    // The authored z is overwritten with the object's own, so the move stays in its plane; x and y
    // are in the parent's space.
    Destination.z = transform.LocalPosition().z;
    tween = Engine::Tweens::LocalMove(transform, Destination, duration)
                .SetLoops(-1, loopType)
                .SetEase(ease);
}

void PatrolBehavior::OnDestroy() {
    tween.Kill();
}

void PatrolBehavior::Reflect(Engine::Reflector& r) {
    r.Field("Destination", Destination);
    r.Field("duration", duration);
    r.Field("ease", ease);
    r.Field("loopType", loopType);
}

}  // namespace Tavi
