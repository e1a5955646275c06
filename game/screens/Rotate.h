#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Tavi {

/// Spins its object about its own axes, `speed` degrees per second on each.
class Rotate : public Engine::Behaviour {
public:
    void Update() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Vector3 speed{0};
};

}  // namespace Tavi
