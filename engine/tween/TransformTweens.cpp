// The transform helpers of Tweens.h. Each tween reaches into its transform through a raw
// pointer, which is safe because the transform is the tween's guard: the tween dies before
// it could touch a destroyed transform.

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/JumpTweener.h"
#include "engine/tween/RotationTweener.h"
#include "engine/tween/ShakeTweener.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenLaunch.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTweener.h"

namespace Engine::Tweens {
namespace {

// Ties the tween to its transform twice: the guard covers the raw pointer, and the target is what
// Tweens::Kill looks for. A later SetTarget on the handle replaces only the target, so
// TargetsAlive still checks the transform. An empty handle passes through unchanged.
Tween Guarded(Tween tween, const Transform& transform) {
    if (const auto& core = tween.Core()) {
        core->SetGuard(transform.InstanceId());
        core->SetTarget(transform.InstanceId());
    }
    return tween;
}

// The helpers below launch through this function; one that called Launch directly would leave its
// captured pointer without a guard.
template <class Core, class... Args>
Tween LaunchOn(Transform& transform, Args&&... args) {
    return Guarded(Launch<Core>(std::forward<Args>(args)...), transform);
}

enum class Frame { World, Local };

// Nothing is read here. The transform is read when the tween calls the function, which for a shake
// is in Startup, after any delay.
std::function<Vector3()> PositionGetter(Transform* t, Frame frame) {
    if (frame == Frame::World)
        return [t] { return t->Position(); };
    return [t] { return t->LocalPosition(); };
}

// Must be given the same frame as the matching getter, or a value read in one space would be
// written in the other.
std::function<void(const Vector3&)> PositionSetter(Transform* t, Frame frame) {
    if (frame == Frame::World)
        return [t](const Vector3& p) { t->SetPosition(p); };
    return [t](const Vector3& p) { t->SetLocalPosition(p); };
}

std::function<Quaternion()> RotationGetter(Transform* t, Frame frame) {
    if (frame == Frame::World)
        return [t] { return t->Rotation(); };
    return [t] { return t->LocalRotation(); };
}

std::function<void(const Quaternion&)> RotationSetter(Transform* t, Frame frame) {
    if (frame == Frame::World)
        return [t](const Quaternion& q) { t->SetRotation(q); };
    return [t](const Quaternion& q) { t->SetLocalRotation(q); };
}

Tween MoveTo(Transform& transform, const Vector3& position, float duration, Frame frame) {
    return LaunchOn<ValueTweener<Vector3>>(transform, PositionGetter(&transform, frame),
                                           PositionSetter(&transform, frame), position, duration);
}

// One axis moves; the others stay wherever anything else puts them.
Tween MoveAxis(Transform& transform, int axis, float value, float duration, Frame frame) {
    auto get = PositionGetter(&transform, frame);
    auto set = PositionSetter(&transform, frame);
    // The axis indexes Vector3: 0, 1 and 2 for x, y and z. The lambdas hold copies of get and set
    // because they outlive this call.
    auto read = [get, axis] { return get()[axis]; };
    auto write = [get, set, axis](float v) {
        // The whole position is read afresh for each write. With MoveX and MoveY running together,
        // writing x = 3 over (1, 5, 0) gives (3, 5, 0) and keeps the y the other tween just set.
        Vector3 p = get();
        p[axis] = v;
        set(p);
    };
    return LaunchOn<ValueTweener<float>>(transform, std::move(read), std::move(write), value,
                                         duration);
}

// The degrees are passed on as they are, because as a plain orientation 360 degrees would be the
// same as 0.
Tween RotateTo(Transform& transform, const Vector3& degrees, float duration, RotateMode mode,
               Frame frame) {
    return LaunchOn<RotationTweener>(transform, RotationGetter(&transform, frame),
                                     RotationSetter(&transform, frame), degrees, mode, duration);
}

// A quaternion gives only the final orientation, so there is no RotateMode to choose.
Tween RotateTo(Transform& transform, const Quaternion& rotation, float duration, Frame frame) {
    return LaunchOn<RotationTweener>(transform, RotationGetter(&transform, frame),
                                     RotationSetter(&transform, frame), rotation, duration);
}

Tween JumpTo(Transform& transform, const Vector3& position, float height, int count, float duration,
             Frame frame) {
    return LaunchOn<JumpTweener>(transform, PositionGetter(&transform, frame),
                                 PositionSetter(&transform, frame), position, height, count,
                                 duration);
}

}  // namespace

// The world and local helpers differ only in the frame, which settles both the space of the end
// value and the space the transform is read in.
Tween Move(Transform& transform, const Vector3& position, float duration) {
    return MoveTo(transform, position, duration, Frame::World);
}
Tween MoveX(Transform& transform, float x, float duration) {
    return MoveAxis(transform, 0, x, duration, Frame::World);
}
Tween MoveY(Transform& transform, float y, float duration) {
    return MoveAxis(transform, 1, y, duration, Frame::World);
}
Tween MoveZ(Transform& transform, float z, float duration) {
    return MoveAxis(transform, 2, z, duration, Frame::World);
}
Tween LocalMove(Transform& transform, const Vector3& position, float duration) {
    return MoveTo(transform, position, duration, Frame::Local);
}
Tween LocalMoveX(Transform& transform, float x, float duration) {
    return MoveAxis(transform, 0, x, duration, Frame::Local);
}
Tween LocalMoveY(Transform& transform, float y, float duration) {
    return MoveAxis(transform, 1, y, duration, Frame::Local);
}
Tween LocalMoveZ(Transform& transform, float z, float duration) {
    return MoveAxis(transform, 2, z, duration, Frame::Local);
}

Tween Rotate(Transform& transform, const Vector3& degrees, float duration, RotateMode mode) {
    return RotateTo(transform, degrees, duration, mode, Frame::World);
}
Tween LocalRotate(Transform& transform, const Vector3& degrees, float duration, RotateMode mode) {
    return RotateTo(transform, degrees, duration, mode, Frame::Local);
}
Tween Rotate(Transform& transform, const Quaternion& rotation, float duration) {
    return RotateTo(transform, rotation, duration, Frame::World);
}
Tween LocalRotate(Transform& transform, const Quaternion& rotation, float duration) {
    return RotateTo(transform, rotation, duration, Frame::Local);
}

Tween Scale(Transform& transform, const Vector3& scale, float duration) {
    Transform* t = &transform;
    return LaunchOn<ValueTweener<Vector3>>(
        transform, [t] { return t->LocalScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); },
        scale, duration);
}
// Sets all three axes to one value and does not keep proportions: for 2, a transform at (1, 3, 1)
// is sent to (2, 2, 2), not (2, 6, 2).
Tween Scale(Transform& transform, float scale, float duration) {
    return Scale(transform, Vector3(scale), duration);
}

Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                    float randomness, bool fadeOut) {
    // The conversion to Vector3 selects the other overload; passing the float on would call this
    // one again.
    return ShakePosition(transform, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato,
                    float randomness, bool fadeOut) {
    // Filled by position, so the order must match the fields of ShakeSettings. ShakePath later
    // raises vibrato to at least 1 and clamps randomness to 0-180.
    const ShakeSettings settings{strength, vibrato, randomness, fadeOut};
    // The shake writes the position it read at its start plus an offset. Another tween moving the
    // same transform meanwhile is overwritten at each render, not added to.
    return LaunchOn<ShakeTweener<Vector3>>(transform, PositionGetter(&transform, Frame::Local),
                                           PositionSetter(&transform, Frame::Local), duration,
                                           settings);
}

Tween ShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                    float randomness, bool fadeOut) {
    return ShakeRotation(transform, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
// Strength scales the Euler offset per axis, in degrees: (0, 0, 10) leaves x and y at zero and
// shakes about z only.
Tween ShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato,
                    float randomness, bool fadeOut) {
    const ShakeSettings settings{strength, vibrato, randomness, fadeOut};
    // The Quaternion argument selects the ApplyShake that multiplies by the offset's rotation
    // instead of adding a vector.
    return LaunchOn<ShakeTweener<Quaternion>>(transform, RotationGetter(&transform, Frame::Local),
                                              RotationSetter(&transform, Frame::Local), duration,
                                              settings);
}

Tween Jump(Transform& transform, const Vector3& position, float height, int count, float duration) {
    return JumpTo(transform, position, height, count, duration, Frame::World);
}
Tween LocalJump(Transform& transform, const Vector3& position, float height, int count,
                float duration) {
    return JumpTo(transform, position, height, count, duration, Frame::Local);
}

}  // namespace Engine::Tweens
