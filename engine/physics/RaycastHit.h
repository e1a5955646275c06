#pragma once
// Where a ray met the first collider on its way.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0, 1, 0};
    float distance = 0.0f;
    Ref<Collider> collider;
    /// Empty when the collider has no rigid body.
    Ref<Rigidbody> rigidbody;
    Ref<SceneObject> sceneObject;

    SceneObject* GetSceneObject() const { return sceneObject.Get(); }
    Transform* GetTransform() const;
};

}  // namespace Engine
