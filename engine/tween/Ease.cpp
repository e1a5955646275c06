/*
 * Computes the easing curves: Evaluate picks the formula for an Ease and hands the longer families
 * to the helpers above it. Power, Back and the elastic functions each cover in, out and in-out
 * forms, while the bounce forms are all mirrored from OutBounce. Everything is a pure function of
 * its arguments, with no state kept between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Eases {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float HALF_PI = PI * 0.5f;

// Four parabolas that meet at height 1. As n equals d squared, the first reaches 1 at t = 1/d,
// about 0.364; the later ones dip to 0.75, 0.9375 and 0.984375. At t = 1 the last gives 0.015625 +
// 0.984375 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct ElasticShape {
    float amplitude;
    float period;
    float phase;
};

ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
    const float p = period > 0.0f ? period : defaultPeriod;
    // Written as a negation so that NaN also lands here.
    if (!(amplitude >= 1.0f))  // a smaller amplitude could not reach 1 at the peaks
        return {1.0f, p, p / 4.0f};
    // This phase makes the sine equal -1/amplitude at time 0, so OutElastic starts at exactly 0.
    // Amplitude 2 with period 0.3 gives 0.3 / 12 = 0.025; amplitude 1 would give the quarter
    // period used above.
    return {amplitude, p, p / (2.0f * PI) * std::asin(1.0f / amplitude)};
}

float InElastic(float t, const ElasticShape& s) {
    // The decaying term is still up to amplitude / 1024 at the far end, so both ends are returned
    // exactly.
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    t -= 1.0f;
    return -(s.amplitude * std::exp2(10.0f * t) * std::sin((t - s.phase) * 2.0f * PI / s.period));
}

float OutElastic(float t, const ElasticShape& s) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    return s.amplitude * std::exp2(-10.0f * t) * std::sin((t - s.phase) * 2.0f * PI / s.period) +
           1.0f;
}

float InOutElastic(float t, const ElasticShape& s) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    t = t * 2.0f - 1.0f;
    const float wave = std::sin((t - s.phase) * 2.0f * PI / s.period);
    // Both halves give 0.5 at the middle, where the wave is -1/amplitude.
    if (t < 0.0f)
        return -0.5f * s.amplitude * std::exp2(10.0f * t) * wave;
    return 0.5f * s.amplitude * std::exp2(-10.0f * t) * wave + 1.0f;
}

float Back(Ease ease, float t, float s) {
    switch (ease) {
        case Ease::InBack:
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack:
            t -= 1.0f;
            return t * t * ((s + 1.0f) * t + s) + 1.0f;
        // Reached for InOutBack, the one other value Evaluate passes. Each half runs on its own
        // doubled time, and they meet at 0.5.
        default: {
            s *= 1.525f;
            t *= 2.0f;
            if (t < 1.0f)
                return 0.5f * (t * t * ((s + 1.0f) * t - s));
            t -= 2.0f;
            return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
        }
    }
}

// Needs an exponent of at least 1; 1 returns x itself.
float IntPow(float x, int exponent) {
    float result = x;
    for (int i = 1; i < exponent; ++i)
        result *= x;
    return result;
}

// In, Out and InOut of t^exponent; `in` is the In member of the family.
float Power(Ease in, Ease ease, float t, int exponent) {
    // Relies on In, Out and InOut being consecutive in the enum: OutCubic minus InCubic is 1. For
    // InOutCubic, t = 0.25 gives 0.5 * 0.125 = 0.0625 and t = 0.75 gives 0.9375.
    const int kind = static_cast<int>(ease) - static_cast<int>(in);
    if (kind == 0)
        return IntPow(t, exponent);
    if (kind == 1)
        return 1.0f - IntPow(1.0f - t, exponent);
    if (t < 0.5f)
        return 0.5f * IntPow(2.0f * t, exponent);
    return 1.0f - 0.5f * IntPow(2.0f - 2.0f * t, exponent);
}

}  // namespace

// A range check, so the enum must stay without gaps. Unset counts as known.
bool IsKnown(Ease ease) {
    return ease >= Ease::Unset && ease <= Ease::InOutBounce;
}

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // One argument serves two families. A negative value or NaN picks the default, while 0 is
    // kept: it means no overshoot for Back, and Elastic raises it to 1.
    const float overshoot = overshootOrAmplitude >= 0.0f ? overshootOrAmplitude : DEFAULT_OVERSHOOT;
    const float amplitude = overshootOrAmplitude >= 0.0f ? overshootOrAmplitude : DEFAULT_AMPLITUDE;
    switch (ease) {
        case Ease::Unset:
            // Drops the two extra arguments, which the OutQuad default does not read.
            return Evaluate(DEFAULT, t);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad:
        case Ease::OutQuad:
        case Ease::InOutQuad:
            return Power(Ease::InQuad, ease, t, 2);
        case Ease::InCubic:
        case Ease::OutCubic:
        case Ease::InOutCubic:
            return Power(Ease::InCubic, ease, t, 3);
        case Ease::InQuart:
        case Ease::OutQuart:
        case Ease::InOutQuart:
            return Power(Ease::InQuart, ease, t, 4);
        case Ease::InQuint:
        case Ease::OutQuint:
        case Ease::InOutQuint:
            return Power(Ease::InQuint, ease, t, 5);
        case Ease::InExpo:
            // 2^-10 is not 0, so the start is pinned; OutExpo pins its end for the same reason.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f)
                return t <= 0.0f ? 0.0f : 1.0f;
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        case Ease::InCirc:
            // The max keeps the root real when t lies outside [0, 1]; t = 1.1 would otherwise give
            // NaN.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            if (t < 0.5f)
                return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)));
            return 0.5f *
                   (std::sqrt(std::max(0.0f, 1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f))) + 1.0f);
        case Ease::InElastic:
            return InElastic(t, Elastic(amplitude, period, DEFAULT_PERIOD));
        case Ease::OutElastic:
            return OutElastic(t, Elastic(amplitude, period, DEFAULT_PERIOD));
        case Ease::InOutElastic:
            // Only the default period is stretched, to 0.45; a given period is used as it is.
            return InOutElastic(t, Elastic(amplitude, period, DEFAULT_PERIOD * 1.5f));
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return Back(ease, t, overshoot);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Values outside the enum fall through to here and behave as Linear.
    return t;
}

}  // namespace Engine::Eases
