#pragma once
// Game code's door to the simulation of the current world: gravity, the layer collision
// matrix and ray casts. Layer masks have bit n set for layer n.

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

struct PhysicsSettings;

class Physics {
public:
    static constexpr std::uint32_t ALL_LAYERS = ~std::uint32_t{0};
    /// Every layer but 2, "ignore ray casts".
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(std::uint32_t{1} << 2);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void ApplySettings(const PhysicsSettings& settings);

    /// The nearest collider the ray meets within maxDistance; the direction need not be unit
    /// length. Empty for a zero direction or a non-positive distance.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                             std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                             RayTriggers triggers = RayTriggers::Hit);
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = INFINITE_DISTANCE,
                                             std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                             RayTriggers triggers = RayTriggers::Hit);
};

}  // namespace Engine
