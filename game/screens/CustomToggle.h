#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tavi {

/// Two pictures of a switch: `on` shows while it is on, `off` while it is off.
class CustomToggle : public Engine::Behaviour {
public:
    void Set(bool enabled);
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::SceneObject> on;
    Engine::Ref<Engine::SceneObject> off;
};

}  // namespace Tavi
