#pragma once
// A tween of a rotation: the shortest way to a target, Euler angles turned as given (full
// turns beyond 360 degrees), or angles added about the world or the object's own axes.

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

class RotationTweener final : public TweenCore {
public:
    using Getter = std::function<Quaternion()>;
    using Setter = std::function<void(const Quaternion&)>;

    /// `eulerDegrees` is the target, or the angles to add in the two Add modes.
    RotationTweener(Getter getter, Setter setter, const Vector3& eulerDegrees, RotateMode mode,
                    float duration);
    /// The shortest way to `target`.
    RotationTweener(Getter getter, Setter setter, const Quaternion& target, float duration);

protected:
    void Startup() override;
    void Render(int cycle, float position, int increment, TweenPass pass) override;

private:
    Getter getter_;
    Setter setter_;
    RotateMode mode_;
    Vector3 euler_;
    Quaternion target_;
    Quaternion start_{1, 0, 0, 0};
    Quaternion end_{1, 0, 0, 0};
    Vector3 startEuler_{0};
    Vector3 endEuler_{0};
};

}  // namespace Engine
