#pragma once
// A one-shot burst behind or on a star: the object pops up, turns and fades away, then says
// so. It stands in for the skeletal star and light bursts of the result screen.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace Tavi {

class BurstAnimation : public Engine::Behaviour {
public:
    /// Plays from the start; `onComplete` runs once when the burst has faded (not when it
    /// is played again or destroyed before that).
    void Play(std::function<void()> onComplete = {});
    bool IsPlaying() const { return tween.IsActive(); }

    void OnDestroy() override;
    void Reflect(Engine::Reflector& r) override;

    float duration = 0.6f;
    /// Scale at the height of the burst.
    float peakScale = 1.3f;
    /// Degrees the burst turns about z while it plays.
    float spin = 45.0f;

private:
    void SetAlpha(float alpha);

    Engine::Sequence tween;
};

}  // namespace Tavi
