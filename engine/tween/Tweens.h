#pragma once
// Starting tweens. Every function here creates a tween in the current world that starts on
// its next tween phase, reads its start value when it first plays (after any delay) and is
// killed when it ends. Tweens of a transform have the transform as their target: they die
// quietly with it, and Tweens::Kill(transform) stops them.
//
//     Tweens::Scale(transform, 1, 0.3f).SetEase(Ease::OutBack).OnComplete(done);
//     Tweens::LocalRotate(icon, {0, 0, 360}, 1, RotateMode::LocalAxisAdd)
//         .SetEase(Ease::Linear).SetLoops(-1);
//     Tweens::DelayedCall(1, [this] { falling = false; }).SetUpdate(true);

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"

namespace Engine {

class Transform;

namespace Tweens {

// Any value through a getter and a setter (the default ease is OutQuad).
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration);
Tween To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
         const Vector2& end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
         const Vector3& end, float duration);
Tween To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
         const Vector4& end, float duration);
Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end,
         float duration);
/// The shortest way to `end`.
Tween To(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
         const Quaternion& end, float duration);
/// To Euler angles `degrees` (or by them, in the Add modes).
Tween Rotation(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
               const Vector3& degrees, float duration, RotateMode mode = RotateMode::Fast);
/// A value that exists only in the tween, handed to `onValue` every frame.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
/// The alpha of a colour, its red, green and blue left as they are at every step.
Tween Fade(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha,
           float duration);
/// Types `text` out, character by character.
Tween Type(std::function<void(const std::string&)> setter, std::string text, float duration);
/// Swings about the start value and comes back to it; strength per axis, vibrato in swings
/// per second, randomness in degrees (0-180).
Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
            float duration, const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
            bool fadeOut = true);
/// Moves to `end` while hopping `count` times, `height` above the straight line.
Tween Jump(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
           const Vector3& end, float height, int count, float duration);
/// A timer: `callback` runs once after `delay` seconds.
Tween DelayedCall(float delay, std::function<void()> callback);
/// An empty sequence to fill (its ease is Linear).
Engine::Sequence Sequence();

// Transforms.
Tween Move(Transform& transform, const Vector3& position, float duration);
Tween MoveX(Transform& transform, float x, float duration);
Tween MoveY(Transform& transform, float y, float duration);
Tween MoveZ(Transform& transform, float z, float duration);
Tween LocalMove(Transform& transform, const Vector3& position, float duration);
Tween LocalMoveX(Transform& transform, float x, float duration);
Tween LocalMoveY(Transform& transform, float y, float duration);
Tween LocalMoveZ(Transform& transform, float z, float duration);
/// To Euler angles in degrees: the shortest way (Fast), turning through every degree as
/// given (FastBeyond360), or by the angles about the world or own axes (the Add modes).
Tween Rotate(Transform& transform, const Vector3& degrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const Vector3& degrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& transform, const Quaternion& rotation, float duration);
Tween LocalRotate(Transform& transform, const Quaternion& rotation, float duration);
Tween Scale(Transform& transform, const Vector3& scale, float duration);
Tween Scale(Transform& transform, float scale, float duration);
/// Local position shakes.
Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
/// Local rotation shakes; strength in degrees about each own axis.
Tween ShakeRotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween Jump(Transform& transform, const Vector3& position, float height, int count, float duration);
Tween LocalJump(Transform& transform, const Vector3& position, float height, int count,
                float duration);

// Tweens by target.
/// Kills the root tweens whose target is `target`; returns how many.
int Kill(const Object* target, bool complete = false);
template <class T>
int Kill(const Ref<T>& target, bool complete = false) {
    return Kill(static_cast<const Object*>(target.Get()), complete);
}
int KillAll(bool complete = false);
/// Whether a root tween with this target is playing.
bool IsTweening(const Object* target);

}  // namespace Tweens
}  // namespace Engine
