#pragma once
// A looping motion that plays while the component is enabled: the animation controller of a
// bouncing button or a wobbling badge. Disabling it stops the motion where it is, as an
// animation controller does, except that the scale returns to its rest value.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace Tavi {

class LoopAnimator : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Engine::Reflector& r) override;

    bool IsPlaying() const { return tween.IsActive(); }

    /// Peak scale, as a factor of the rest scale.
    float scale = 1.1f;
    /// Peak turn about z, in degrees.
    float angle = 0.0f;
    /// Seconds from rest to peak.
    float period = 0.4f;
    /// Seconds at rest between two swings.
    float pause = 0.0f;
    Engine::Ease ease = Engine::Ease::InOutSine;

private:
    Engine::Sequence tween;
    Engine::Vector3 restScale{1};
};

}  // namespace Tavi
