#pragma once
// A collectable key lying on the guide line of some levels. The pastry bag collects it by
// piping over it: it sparkles, flies to the key counter and shrinks away there.

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Tavi {

class Key : public Engine::Behaviour {
public:
    static constexpr float FLY_DELAY = 0.5f;
    static constexpr float FLY_DURATION = 0.5f;
    static constexpr float SHRINK_DURATION = 0.3f;

    // Authored: the part that turns (the key's own animation) and the sparkle effect.
    Engine::Ref<Engine::Transform> animator;
    Engine::Ref<Engine::SceneObject> effect;

    /// Flies the key to the counter and counts it for this level.
    void Collect();
    bool Collected() const { return collected; }

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void PlayEffect();
    void Arrive();
    void StopAnimation();

    bool collected = false;
    Engine::Tween spin;
    Engine::Tween flight;
};

}  // namespace Tavi
