#pragma once
// What a behaviour learns when its object's collider starts touching another one. Every field
// describes the other side, seen from the object that receives it.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactPoint.h"

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct Collision {
    Ref<Collider> collider;
    /// Empty when the other collider has no rigid body.
    Ref<Rigidbody> rigidbody;
    Ref<SceneObject> sceneObject;
    /// Velocity of the other body relative to this one just before they met.
    Vector3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(index); }
    /// The other collider's object, null once destroyed.
    SceneObject* GetSceneObject() const { return sceneObject.Get(); }
    Transform* GetTransform() const;
};

}  // namespace Engine
