#pragma once
// The easing curves of the tween library. Each maps progress t in [0, 1] to eased progress,
// 0 at t = 0 and 1 at t = 1; Back and Elastic overshoot on the way.

#include <functional>

namespace Engine {

// Values are stable: authored components store them as integers.
enum class Ease : unsigned char {
    Unset = 0,  // the library's default
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// A custom curve: progress in [0, 1] to eased progress.
using EaseFunction = std::function<float(float)>;

namespace Eases {
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;
inline constexpr float DEFAULT_AMPLITUDE = 1.0f;
/// Elastic period as a fraction of the duration; InOutElastic stretches it by 1.5.
inline constexpr float DEFAULT_PERIOD = 0.3f;
inline constexpr Ease DEFAULT = Ease::OutQuad;

/// `overshootOrAmplitude` is the Back overshoot or the Elastic amplitude (negative: default);
/// `period` is the Elastic period (not positive: default). Unset evaluates as DEFAULT.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = -1.0f, float period = 0.0f);
/// Whether the value names one of the curves above (authored integers may not).
bool IsKnown(Ease ease);
}  // namespace Eases

}  // namespace Engine
