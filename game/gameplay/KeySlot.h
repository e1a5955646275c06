#pragma once
// One slot of the key counter and its three animations, fired by trigger name: "collect"
// (the key lands and the slot lights up with a pop), "has_key" (lit) and "empty" (dark).

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class SceneObject;
}

namespace Tavi {

class KeySlot : public Engine::Behaviour {
public:
    static constexpr std::string_view TRIGGER_COLLECT = "collect";
    static constexpr std::string_view TRIGGER_HAS_KEY = "has_key";
    static constexpr std::string_view TRIGGER_EMPTY = "empty";

    /// Authored: the lit key picture shown over the dark slot.
    Engine::Ref<Engine::SceneObject> filled;

    /// Unknown triggers are ignored.
    void SetTrigger(std::string_view trigger);
    bool Lit() const;

    void Reflect(Engine::Reflector& r) override;

private:
    void Light(bool lit);

    Engine::Tween pop;
};

}  // namespace Tavi
