/*
 * Looks up the other object's transform on demand, null when the object is gone.
 */
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"

namespace Engine {

Transform* Collision::GetTransform() const {
    SceneObject* object = sceneObject.Get();
    return object ? &object->GetTransform() : nullptr;
}

}  // namespace Engine
