#pragma once
// A tween that moves nothing: timers and delayed calls.

#include "engine/tween/TweenCore.h"

namespace Engine {

class IntervalTweener final : public TweenCore {
public:
    explicit IntervalTweener(float duration) { SetDuration(duration); }

protected:
    void Render(int, float, int, TweenPass) override {}
};

}  // namespace Engine
