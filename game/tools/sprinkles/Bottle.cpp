/*
 * Shows and hides the bottle's object and turns it between two authored rotations. PreUse tips it
 * and Finish stands it up, both through RotateTo, which keeps a single tween.
 */
#include "game/tools/sprinkles/Bottle.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tweens.h"
#include "game/services/Config.h"

namespace Tavi {

Engine::Vector3 Bottle::MeshSize() const {
    const auto* filter = GetSceneObject().GetComponent<Engine::MeshFilter>();
    return filter && filter->SharedMesh() ? filter->SharedMesh()->Bounds().Size()
                                          : Engine::Vector3(0);
}

void Bottle::Appear() {
    GetSceneObject().SetActive(true);
}

void Bottle::Disappear() {
    GetSceneObject().SetActive(false);
}

void Bottle::PreUse() {
    RotateTo(targetRotation);
}

void Bottle::Finish() {
    RotateTo(startRotation);
}

// The running turn is killed first, so a lift in the middle of the tilt replaces it instead of
// leaving two tweens driving one rotation.
void Bottle::RotateTo(const Engine::Vector3& angles) {
    rotateTween.Kill();
    rotateTween = Engine::Tweens::LocalRotate(GetTransform(), angles, Config::SprinkleDelay());
}

// Keeps a turn still under way from acting on the transform after the bottle is destroyed.
void Bottle::OnDestroy() {
    rotateTween.Kill();
}

void Bottle::Reflect(Engine::Reflector& r) {
    r.Field("scale", scale);
    r.Field("rangeX", rangeX);
    r.Field("rangeY", rangeY);
    r.Field("rangeZ", rangeZ);
    r.Field("startPosition", startPosition);
    r.Field("startRotation", startRotation);
    r.Field("targetRotation", targetRotation);
}

}  // namespace Tavi
