/*
 * Builds the random zigzag a shake follows, turning each swing back and tilting it to get the
 * next; every corner is worked out before the shake moves.
 */
#include "engine/tween/ShakeTweener.h"

#include <cmath>

#include "engine/core/Random.h"

namespace Engine {
namespace {

// The previous swing turned back, then tilted by up to `randomness` degrees about a
// random axis across it.
Vector3 NextSwing(const Vector3& previous, float randomness) {
    Vector3 axis = glm::cross(previous, Random::OnUnitSphere());
    // A random vector nearly parallel to the swing gives no usable axis, so a fixed one not
    // parallel to it is crossed instead.
    if (glm::dot(axis, axis) < 1e-8f)
        axis = glm::cross(previous, std::fabs(previous.y) < 0.9f ? Vectors::Up : Vectors::Right);
    const float tilt = Random::Range(-randomness, randomness);
    return Quaternions::AngleAxis(tilt, axis) * -previous;
}

}  // namespace

std::vector<Vector3> ShakePath(float duration, const ShakeSettings& settings) {
    const int vibrato = std::max(settings.vibrato, 1);
    const float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    const int segments = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    // The loop leaves both end corners at zero. With vibrato 10 and 0.5 s there are 5 segments, 6
    // points and fades of 0.8, 0.6, 0.4 and 0.2.
    std::vector<Vector3> path(static_cast<std::size_t>(segments) + 1, Vector3(0.0f));
    Vector3 swing = Random::OnUnitSphere();
    for (int i = 1; i < segments; ++i) {
        const float fade =
            settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
        path[static_cast<std::size_t>(i)] = swing * settings.strength * fade;
        swing = NextSwing(swing, randomness);
    }
    return path;
}

}  // namespace Engine
