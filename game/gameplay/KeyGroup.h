#pragma once
// The key counter at the top of the screen: three slots, lit for the keys the player holds
// plus those found in this level.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class Camera;
}  // namespace Engine

namespace Tavi {

class KeyGroup : public Engine::Behaviour {
public:
    static constexpr int SLOT_COUNT = 3;
    static constexpr const char* TRIGGER_COLLECT = "collect";
    static constexpr const char* TRIGGER_HAS_KEY = "has_key";
    static constexpr const char* TRIGGER_EMPTY = "empty";
    /// How far in front of the counter's camera (beyond its near plane) a key flies to.
    static constexpr float TARGET_DEPTH = 8.0f;

    // Authored: one animation controller per slot.
    Engine::Ref<Engine::Camera> cam;
    std::vector<Engine::Ref<Engine::Animator>> keyArray;

    /// The world point in front of the next free slot (the last slot once all are full).
    Engine::Vector3 KeyTarget() const;
    /// `add`: the newest key's slot plays its collect animation; otherwise every slot shows
    /// whether it holds a key.
    void UpdateKey(bool add);
    /// Saved keys plus those found in this level.
    static int HeldKeys();

    void Reflect(Engine::Reflector& r) override;

private:
    Engine::Animator* Slot(int index) const;
};

}  // namespace Tavi
