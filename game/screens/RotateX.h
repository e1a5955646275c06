#pragma once

#include "engine/core/Behaviour.h"

namespace Tavi {

/// Turns its object about the x axis, `speed` degrees per second, from `angle`.
class RotateX : public Engine::Behaviour {
public:
    void Update() override;
    void Reflect(Engine::Reflector& r) override;

    float speed = 0.0f;
    float angle = 0.0f;
};

}  // namespace Tavi
