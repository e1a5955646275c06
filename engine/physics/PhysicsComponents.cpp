/*
 * Adds the rigid body and the concrete collider types to the shared component registry. The
 * abstract Collider base is not registered, so a new collider type needs its own line here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serialize/ComponentRegistry.h"

namespace Engine {

void RegisterPhysicsComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Rigidbody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<MeshCollider>();
}

}  // namespace Engine
