#pragma once

#include "engine/core/Behaviour.h"

namespace Tavi {

/// A one-shot effect: plays its object's own animation clip once, then removes the object.
class eff_Jump : public Engine::Behaviour {
public:
    void Start() override;
    void Update() override;
};

}  // namespace Tavi
