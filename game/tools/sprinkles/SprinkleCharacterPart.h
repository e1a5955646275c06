#pragma once
// A part of the pouring character that a sprinkle set carries on its head: the bottle and the
// aiming pointer. The manual step tells it when it shows, when the player presses and when
// the player lets go; each part does nothing where it has nothing to show.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Tavi {

class SprinkleCharacterPart : public Engine::Behaviour {
public:
    virtual void SetPosition(const Engine::Vector3& /*position*/) {}
    virtual void Appear() {}
    virtual void Disappear() {}
    virtual void DoNothing() {}
    virtual void PreUse() {}
    virtual void InUse() {}
    virtual void Finish() {}
};

}  // namespace Tavi
