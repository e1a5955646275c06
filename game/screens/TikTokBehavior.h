#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace Tavi {

/// A ticking clock hand: `segmentCount` jumps round the z axis, each after a pause.
class TikTokBehavior : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    void Reflect(Engine::Reflector& r) override;

    int segmentCount = 4;
    float duration = 0.3f;
    float delay = 0.5f;
    Engine::Ease ease = Engine::Ease::OutBack;
    Engine::Sequence tween;
};

}  // namespace Tavi
