#pragma once
// A collectable key lying on the guide line of some levels. The pastry bag collects it by
// piping over it: it sparkles, flies to the key counter and shrinks away there.

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Animator;
class SceneObject;
}  // namespace Engine

namespace Tavi {

class Key : public Engine::Behaviour {
public:
    static constexpr float FLY_DELAY = 0.5f;
    static constexpr float FLY_DURATION = 0.5f;
    static constexpr float SHRINK_DURATION = 0.3f;

    static constexpr const char* TRIGGER_COLLECT = "collect";

    // Authored: the key's own animation and its sparkle effect.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SceneObject> effect;

    /// Flies the key to the counter and counts it for this level.
    void Collect();
    bool Collected() const { return collected; }

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void PlayEffect();
    void Arrive();

    bool collected = false;
    Engine::Tween flight;
};

}  // namespace Tavi
