#pragma once
// A shake: the value swings about where it started along a random zigzag and comes back to
// it at the end. Positions add the offset; rotations turn by it (Euler degrees, own axes).

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

struct ShakeSettings {
    Vector3 strength{1.0f};
    /// Swings per second.
    int vibrato = 10;
    /// Degrees (0-180) by which each swing may leave the line of the previous one.
    float randomness = 90.0f;
    /// Swings shrink to nothing towards the end.
    bool fadeOut = true;
};

/// Offsets of the zigzag's corners, from 0 back to 0, drawn from the engine's Random.
std::vector<Vector3> ShakePath(float duration, const ShakeSettings& settings);

inline Vector3 ApplyShake(const Vector3& base, const Vector3& offset) {
    return base + offset;
}
inline Quaternion ApplyShake(const Quaternion& base, const Vector3& offset) {
    return base * Quaternions::Euler(offset);
}

template <class T>
class ShakeTweener final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ShakeTweener(Getter getter, Setter setter, float duration, const ShakeSettings& settings)
        : getter_(std::move(getter)), setter_(std::move(setter)), settings_(settings) {
        SetDuration(duration);
        SetEase(Ease::Linear);
    }

protected:
    void Startup() override {
        base_ = getter_();
        path_ = ShakePath(CycleDuration(), settings_);
    }

    void Render(int cycle, float position, int, TweenPass) override {
        const float segments = static_cast<float>(path_.size() - 1);
        const float along = std::clamp(Progress(cycle, position), 0.0f, 1.0f) * segments;
        const auto corner = static_cast<std::size_t>(std::min(std::floor(along), segments - 1.0f));
        const float f = along - static_cast<float>(corner);
        setter_(ApplyShake(base_, path_[corner] + (path_[corner + 1] - path_[corner]) * f));
    }

private:
    Getter getter_;
    Setter setter_;
    ShakeSettings settings_;
    T base_{};
    std::vector<Vector3> path_;
};

}  // namespace Engine
