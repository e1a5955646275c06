/*
 * Freezes a single physics body on the bag and later hands it back to physics. Begin makes the
 * body kinematic and eases it to its rest pose; Fall makes it dynamic again. With no body
 * assigned, both change only the colliders.
 */
#include "game/tools/piping/PastryHard.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"

namespace Tavi {

namespace {
// Where the body rests on the bag.
constexpr Engine::Vector3 HELD_POSITION{-0.12f, 0.12f, 0.02f};
}  // namespace

void PastryHard::Begin() {
    for (Engine::SphereCollider* collider : GetComponentsInChildren<Engine::SphereCollider>(true))
        collider->SetEnabled(false);
    Engine::Rigidbody* body = rigidbody.Get();
    if (!body)
        return;
    // Kinematic first, so that gravity and forces do not pull the body away while the tweens place
    // it.
    body->SetIsKinematic(true);
    Engine::Transform& t = body->GetTransform();
    Engine::Tweens::LocalMove(t, HELD_POSITION, SETTLE_TIME);
    Engine::Tweens::LocalRotate(t, Engine::Vector3{0}, SETTLE_TIME);
}

void PastryHard::Fall() {
    for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>(true))
        collider->SetEnabled(true);
    if (Engine::Rigidbody* body = rigidbody.Get())
        body->SetIsKinematic(false);
}

void PastryHard::Reflect(Engine::Reflector& r) {
    PastrySkin::Reflect(r);
    r.Field("rigidbody", rigidbody);
}

}  // namespace Tavi
