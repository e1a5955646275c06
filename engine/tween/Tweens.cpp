/*
 * Builds tweens from getters, setters and end values and hands them to the current world's
 * manager. Where a factory needs caller functions to move a value, it checks them first; if one is
 * missing it logs a warning and returns an empty handle, with nothing registered. Otherwise the
 * returned handle shares its core with the manager, so ease, loops and callbacks can still be set
 * before the first advance. Plain values go through ValueTween, while rotations, text, shakes and
 * jumps have tweeners of their own. Kill and IsTweening look tweens up by the target's instance
 * id.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/tween/IntervalTweener.h"
#include "engine/tween/JumpTweener.h"
#include "engine/tween/RotationTweener.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ShakeTweener.h"
#include "engine/tween/TextTweener.h"
#include "engine/tween/TweenLaunch.h"
#include "engine/tween/ValueTweener.h"

namespace Engine::Tweens {
namespace {

// T is deduced from `end` alone, because the getter and setter types depend on it. That is what
// lets Value and Fade pass lambdas here, which convert to std::function.
template <class T>
Tween ValueTween(typename ValueTweener<T>::Getter getter, typename ValueTweener<T>::Setter setter,
                 const T& end, float duration) {
    if (!HasAll("a value tween", getter, setter))
        return {};
    return Launch<ValueTweener<T>>(std::move(getter), std::move(setter), end, duration);
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration) {
    return ValueTween(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
         const Vector2& end, float duration) {
    return ValueTween(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
         const Vector3& end, float duration) {
    return ValueTween(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
         const Vector4& end, float duration) {
    return ValueTween(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end,
         float duration) {
    return ValueTween(std::move(getter), std::move(setter), end, duration);
}

// Kept apart from ValueTween, whose start + change * k would not keep a quaternion at unit length
// along the way.
Tween To(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
         const Quaternion& end, float duration) {
    if (!HasAll("a rotation tween", getter, setter))
        return {};
    return Launch<RotationTweener>(std::move(getter), std::move(setter), end, duration);
}

// Passes the angles on as degrees, since a quaternion cannot tell a full turn of 360 degrees from
// no turn at all.
Tween Rotation(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
               const Vector3& degrees, float duration, RotateMode mode) {
    if (!HasAll("a rotation tween", getter, setter))
        return {};
    return Launch<RotationTweener>(std::move(getter), std::move(setter), degrees, mode, duration);
}

// The getter returns the fixed `from`, so that is the start value whenever the tween first plays.
// From 2 to 10, an eased progress of 0.5 hands 6 to `onValue`; if made relative, the tween ends at
// 12 instead.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return ValueTween([from] { return from; }, std::move(onValue), to, duration);
}

Tween Fade(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha,
           float duration) {
    // Must come before the wrapping below: a lambda around an empty function counts as present, so
    // the check in ValueTween would pass and the first call would throw.
    if (!HasAll("a fade", getter, setter))
        return {};
    auto read = [getter] { return getter().a; };
    auto write = [getter, setter = std::move(setter)](float a) {
        // Reads the whole colour again at every step, so changes made to red, green or blue
        // meanwhile are kept instead of being overwritten with old values.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return ValueTween(std::move(read), std::move(write), alpha, duration);
}

Tween Type(std::function<void(const std::string&)> setter, std::string text, float duration) {
    if (!HasAll("a text tween", setter))
        return {};
    return Launch<TextTweener>(std::move(setter), std::move(text), duration);
}

Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
            float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    if (!HasAll("a shake", getter, setter))
        return {};
    const ShakeSettings settings{strength, vibrato, randomness, fadeOut};
    return Launch<ShakeTweener<Vector3>>(std::move(getter), std::move(setter), duration, settings);
}

Tween Jump(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
           const Vector3& end, float height, int count, float duration) {
    if (!HasAll("a jump", getter, setter))
        return {};
    return Launch<JumpTweener>(std::move(getter), std::move(setter), end, height, count, duration);
}

Tween DelayedCall(float delay, std::function<void()> callback) {
    // The interval itself has no length; the whole wait is in the delay, and completion runs the
    // callback. No target is set here, so Kill by target misses the timer unless the caller sets
    // one on the handle.
    Tween timer = Launch<IntervalTweener>(0.0f);
    timer.SetDelay(delay).OnComplete(std::move(callback));
    return timer;
}

Engine::Sequence Sequence() {
    auto core = std::make_shared<SequenceCore>();
    // Registered while still empty. It is not advanced before the next Update, which gives the
    // caller time to fill it.
    TweenManager::Current().Add(core);
    return Engine::Sequence(std::move(core));
}

int Kill(const Object* target, bool complete) {
    // Null answers 0 without creating a manager. Any other pointer must be to a live object, as
    // its id is read through it.
    return target ? TweenManager::Current().Kill(target->InstanceId(), complete) : 0;
}

int KillAll(bool complete) {
    return TweenManager::Current().KillAll(complete);
}

bool IsTweening(const Object* target) {
    return target && TweenManager::Current().IsTweening(target->InstanceId());
}

}  // namespace Engine::Tweens
