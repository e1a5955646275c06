/*
 * Drives a rotation from the value read in Startup, in one of four modes. Fast interpolates
 * quaternions, while the other modes scale Euler angles and convert the result on each Render,
 * which keeps turns beyond 360 degrees. Completed incremental loops are added on top of the eased
 * progress.
 */
#include "engine/tween/RotationTweener.h"

#include <cmath>
#include <utility>

namespace Engine {
namespace {

// `q` applied `times` times, about the same axis.
Quaternion Power(const Quaternion& q, float times) {
    const Quaternion unit = glm::normalize(q);
    // Rounding can push w just past 1, where acos would return NaN.
    const float w = std::clamp(unit.w, -1.0f, 1.0f);
    const float angle = 2.0f * std::acos(w);
    const Vector3 axis(unit.x, unit.y, unit.z);
    const float length = glm::length(axis);
    // With almost no rotation there is no axis to divide out.
    if (length < 1e-6f)
        return Quaternions::Identity();
    return glm::angleAxis(angle * times, axis / length);
}

// Beyond t = 1 (Back, Elastic) it keeps turning the same way.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // glm::slerp does not clamp t and takes the shorter arc. It blends linearly when the ends
    // nearly coincide, hence the normalize.
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace

RotationTweener::RotationTweener(Getter getter, Setter setter, const Vector3& eulerDegrees,
                                 RotateMode mode, float duration)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      mode_(mode),
      euler_(eulerDegrees),
      target_(Quaternions::Euler(eulerDegrees)) {
    SetDuration(duration);
}

RotationTweener::RotationTweener(Getter getter, Setter setter, const Quaternion& target,
                                 float duration)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      mode_(RotateMode::Fast),
      euler_(Quaternions::EulerAngles(target)),
      target_(glm::normalize(target)) {
    SetDuration(duration);
}

void RotationTweener::Startup() {
    start_ = glm::normalize(getter_());
    startEuler_ = Quaternions::EulerAngles(start_);
    switch (mode_) {
        case RotateMode::Fast:
            // Multiplying on the right applies a relative target about the start's own axes.
            end_ = Relative() ? start_ * target_ : target_;
            break;
        case RotateMode::FastBeyond360:
            // The target keeps its full turns; relative adds them to the current angles.
            endEuler_ = Relative() ? startEuler_ + euler_ : euler_;
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            // Nothing to prepare: Render adds euler_ to start_ directly.
            break;
    }
}

void RotationTweener::Render(int cycle, float position, int increment, TweenPass) {
    const float e = Progress(cycle, position);
    const auto loops = static_cast<float>(Increments(cycle, increment));
    switch (mode_) {
        case RotateMode::Fast: {
            Quaternion q = SlerpUnclamped(start_, end_, e);
            // Each finished loop repeats the full turn from start to end. From identity to 90
            // degrees, two loops and e = 0.5 give 180 + 45 = 225 degrees.
            if (loops != 0.0f)
                q = Power(end_ * glm::inverse(start_), loops) * q;
            setter_(q);
            break;
        }
        case RotateMode::FastBeyond360:
            // Angles are scaled before conversion, so 0 to 720 passes 180 at a quarter of the way.
            setter_(Quaternions::Euler(startEuler_ + (endEuler_ - startEuler_) * (e + loops)));
            break;
        case RotateMode::WorldAxisAdd:
            // The added turn stands on the left for world axes; the local case below puts it on
            // the right.
            setter_(Quaternions::Euler(euler_ * (e + loops)) * start_);
            break;
        case RotateMode::LocalAxisAdd:
            setter_(start_ * Quaternions::Euler(euler_ * (e + loops)));
            break;
    }
}

}  // namespace Engine
