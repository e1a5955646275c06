#pragma once

namespace Engine {

/// Makes the physics component types nameable in templates and scenes.
void RegisterPhysicsComponents();

}  // namespace Engine
