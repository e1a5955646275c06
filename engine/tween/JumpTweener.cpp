/*
 * Moves a position along a straight line and adds a parabolic lift in y for each hop. Startup
 * fixes the start and the change, and Render derives the whole position from them, so no frame
 * depends on the one before.
 */
#include "engine/tween/JumpTweener.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

JumpTweener::JumpTweener(Getter getter, Setter setter, const Vector3& end, float height, int count,
                         float duration)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      end_(end),
      height_(std::isfinite(height) ? height : 0.0f),
      count_(count) {
    if (count_ < 1) {
        Log::Warning("Tween: a jump needs at least one hop, not " + std::to_string(count));
        count_ = 1;
    }
    SetDuration(duration);
}

void JumpTweener::Startup() {
    start_ = getter_();
    change_ = Relative() ? end_ : end_ - start_;
}

void JumpTweener::Render(int cycle, float position, int increment, TweenPass) {
    const float e = Progress(cycle, position);
    const auto loops = static_cast<float>(Increments(cycle, increment));
    // Each hop is a parabola: up with a decelerating square, down with an accelerating one.
    const float hops = e * static_cast<float>(count_);
    // The floor keeps this in [0, 1) even when an ease dips below 0. With two hops, e = 0.25 gives
    // 0.5, the peak, and e = 1 gives 0, a landing.
    const float hop = hops - std::floor(hops);
    Vector3 p = start_ + change_ * (e + loops);
    p.y += height_ * 4.0f * hop * (1.0f - hop);
    setter_(p);
}

}  // namespace Engine
