/*
 * Resolves a hit's object to its transform, or null without one.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"

namespace Engine {

Transform* RaycastHit::GetTransform() const {
    SceneObject* object = sceneObject.Get();
    return object ? &object->GetTransform() : nullptr;
}

}  // namespace Engine
