/*
 * Holds a chain of rigid bodies by re-posing its root each frame until it is dropped. Fall sets
 * finished, which stops Update from pinning, and gives the bodies to gravity; Begin acts only
 * after that and puts them back into the held pose at rest.
 */
#include "game/tools/piping/PastrySoft.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Tavi {

namespace {
constexpr Engine::Vector3 ROOT_POSITION{0, 0, -0.005f};
constexpr Engine::Vector3 ROOT_ANGLES{90, 0, 0};
constexpr Engine::Vector3 BONE_POSITION{0, 0.0025f, 0};

void Pin(Engine::Transform& bone, const Engine::Vector3& position, const Engine::Vector3& angles) {
    bone.SetLocalPosition(position);
    bone.SetLocalEulerAngles(angles);
}
}  // namespace

void PastrySoft::Update() {
    if (finished || !rootBone)
        return;
    Pin(*rootBone, ROOT_POSITION, ROOT_ANGLES);
}

void PastrySoft::Fall() {
    if (finished)
        return;
    finished = true;
    for (Engine::Rigidbody* body : GetComponentsInChildren<Engine::Rigidbody>(true)) {
        // Clears any speed picked up while the root was being pinned, so the chain drops from
        // rest.
        body->SetVelocity(Engine::Vector3{0});
        body->SetUseGravity(true);
    }
}

void PastrySoft::Begin() {
    if (!finished)
        return;
    bool first = true;
    for (Engine::Rigidbody* body : GetComponentsInChildren<Engine::Rigidbody>(true)) {
        body->SetVelocity(Engine::Vector3{0});
        body->SetUseGravity(false);
        // Only the first body found gets the root pose, so the search has to return the root
        // before the other bones.
        if (first)
            Pin(body->GetTransform(), ROOT_POSITION, ROOT_ANGLES);
        else
            Pin(body->GetTransform(), BONE_POSITION, Engine::Vector3{0});
        first = false;
    }
}

void PastrySoft::Reflect(Engine::Reflector& r) {
    PastrySkin::Reflect(r);
    r.Field("rootBone", rootBone);
}

}  // namespace Tavi
