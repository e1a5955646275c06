#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace Tavi {

/// A gentle breathing of its object's scale while it is enabled.
class TextAnimation : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Sequence tween;
};

}  // namespace Tavi
