#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"

namespace Tavi {

/// Moves its object to `Destination` in its own plane and back, for ever.
class PatrolBehavior : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Vector3 Destination{0};
    float duration = 2.0f;
    Engine::Ease ease = Engine::Ease::InOutQuad;
    Engine::LoopType loopType = Engine::LoopType::Yoyo;
    Engine::Tween tween;
};

}  // namespace Tavi
