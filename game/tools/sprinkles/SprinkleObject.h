#pragma once
// One sprinkle piece, and the templates the pieces are copied from. A piece knows how it
// lands: a falling one freezes on its first contact, a physical one sticks where it lands on
// the cake unless a probe beyond it finds the table (it is at the edge and falls off). While
// it falls as a rigid body it is kept slow sideways and cannot bounce up fast.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/framework/Layers.h"
#include "game/tools/sprinkles/SprinkleAnimation.h"

namespace Engine {
class MeshRenderer;
class Rigidbody;
class SceneObject;
}  // namespace Engine

namespace Tavi {

class SprinkleObject : public Engine::Behaviour {
public:
    /// How far beyond the piece, away from the cake's centre, the edge probe starts.
    static constexpr float OUTSIDE_PROBE = 0.5f;
    static constexpr float RADIUS_SHARE = 0.7f;
    /// A dynamic piece none of whose points moves faster than this for REST_TIME seconds has
    /// come to rest: it turns kinematic and leaves the solver, so a big pour does not weigh on
    /// later frames.
    static constexpr float REST_SPEED = 0.05f;
    static constexpr float REST_TIME = 0.5f;

    // Authored.
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    Engine::Ref<Engine::Rigidbody> rigidbody;
    /// A model shown inside the bottle instead of the piece itself; optional.
    Engine::Ref<Engine::SceneObject> objInBottle;
    float maxSpeed = 0.5f;
    std::uint32_t layerMask = Layers::BackgroundMask | Layers::CakeSurfaceMask;

    /// On a template: remembers half the depth of its box, the height its centre rests at.
    void Init();
    /// On a new piece copied from `original`, once scaled and turned.
    void Init(const SprinkleObject& original);
    /// Scales the piece down or up so that it fits a cube of one unit.
    void Inside1Unit();

    Engine::SceneObject* ObjInBottle() const { return objInBottle.Get(); }
    Engine::MeshRenderer* MeshRenderer() const { return meshRenderer.Get(); }
    Engine::Rigidbody* Rigidbody() const { return rigidbody.Get(); }
    bool OnSurface() const { return onSurface; }
    void SetOnSurface(bool value) { onSurface = value; }
    bool OnTable() const { return onTable; }
    void SetOnTable(bool value) { onTable = value; }
    SprinkleAnimation AnimationType() const { return animationType; }
    void SetAnimationType(SprinkleAnimation type) { animationType = type; }
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }
    float Bottom() const { return bottom; }
    bool OutOfEdge() const { return outOfEdge; }
    /// Where the cake stands, for the edge probe; the world origin unless told.
    void SetCakePosition(const Engine::Vector3& position) { cakePosition = position; }
    /// Kinematic, or dynamic and simulated.
    void SetKinematic(bool kinematic);
    bool IsKinematic() const;

    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void Reflect(Engine::Reflector& r) override;

private:
    void Freeze(const Engine::Collision& collision, int otherLayer);
    void Land(int otherLayer);
    /// Counts the time at rest; true once the piece has settled.
    bool Settled(const Engine::Rigidbody& body);

    bool onSurface = false;
    Engine::Vector3 velocity{0};
    Engine::Vector3 outSidePosition{0};
    bool outOfEdge = false;
    Engine::Quaternion rotation = Engine::Quaternions::Identity();
    bool onTable = false;
    Engine::Vector3 d{0};
    Engine::Vector3 cakePosition{0};
    SprinkleAnimation animationType = SprinkleAnimation::None;
    float radius = 0;
    float bottom = 0;
    /// Farthest a point of the piece lies from its centre.
    float reach = 0;
    float restTime = 0;
};

}  // namespace Tavi
