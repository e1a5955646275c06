#pragma once
// The coin flight of the gift screens: twenty coins burst from a container in the 3D scene,
// then fly one after the other to the overlay's coin counter, which counts up as they land.
// The box collection and the gift screen share it; the result screen flies its own in 2D.

#include <functional>

#include "engine/core/Math.h"

namespace Engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Tavi {

class CoinFlight {
public:
    static constexpr int COINS = 20;
    static constexpr float BURST_SECONDS = 0.7f;
    static constexpr float FLY_SECONDS = 0.5f;
    static constexpr float SPACING_SECONDS = 0.05f;

    /// The point of a plane `depth` in front of a camera with vertical field of view
    /// `fieldOfView` (degrees) on a w x h pixel screen that lies over `target`, given in the
    /// overlay's 1080-unit-wide reference coordinates.
    static Engine::Vector2 TargetInPlane(const Engine::Vector2& target, float depth,
                                         float fieldOfView, float w, float h);

    /// `COINS` copies of `prefab` below `container` on `layer`, each bursting to a random
    /// point of the unit sphere and slowly turning.
    static void Burst(Engine::Transform& container, const Engine::SceneObject& prefab, int layer);

    /// Flies every coin of `container` to the counter, seen by `camera` from `depth` away.
    /// Each landing hides its coin; the first `amount` landings show coins + landed.
    static void FlyToCounter(Engine::Transform& container, const Engine::Camera& camera,
                             float depth, int amount, int coins);
    /// The seconds the flight of `container`'s coins takes.
    static float FlightSeconds(const Engine::Transform& container);
};

}  // namespace Tavi
