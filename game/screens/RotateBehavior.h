#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"

namespace Tavi {

/// Turns its object about z from `from` to `to` degrees, looping for ever.
class RotateBehavior : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    void Reflect(Engine::Reflector& r) override;

    float duration = 2.0f;
    float from = 0.0f;
    float to = 360.0f;
    Engine::LoopType loopType = Engine::LoopType::Incremental;
    Engine::Ease ease = Engine::Ease::Linear;
    Engine::Tween tween;
};

}  // namespace Tavi
