#pragma once
// Handles to tweens. A handle is cheap to copy and stays valid after its tween has ended:
// it then reports IsActive() == false and tests false, so a handle kept in a field doubles
// as the flag that the animation is still running. An empty handle ignores every call.
//
//     moveAnim = Tweens::LocalMove(transform, target, 0.5f)
//                    .SetEase(Ease::OutBack)
//                    .OnComplete([this] { moveAnim = {}; });

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace Engine {

class TweenCore;

template <class Curve>
concept EaseCurve = requires(const Curve& curve, float t) {
    { curve.Evaluate(t) } -> std::convertible_to<float>;
};

/// The settings and controls of tweens and sequences; `Self` is the handle type returned
/// by the chained setters.
template <class Self>
class BasicTween {
public:
    Self& SetEase(Ease ease);
    /// The Back overshoot or the Elastic amplitude, and the Elastic period (a fraction of
    /// the duration).
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    /// A custom curve from progress 0..1 to eased progress.
    Self& SetEase(EaseFunction curve);
    /// Any keyframe curve with `float Evaluate(float) const`, read at progress 0..1.
    template <EaseCurve Curve>
    Self& SetEase(Curve curve) {
        return SetEase(EaseFunction(
            [c = std::move(curve)](float t) { return static_cast<float>(c.Evaluate(t)); }));
    }
    Self& SetDelay(float seconds);
    /// -1 loops for ever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// True: runs in real time, ignoring the time scale.
    Self& SetUpdate(bool unscaled);
    /// False keeps a finished tween (for Restart or Goto) until it is killed.
    Self& SetAutoKill(bool autoKill);
    /// The end value is an offset from the start value.
    Self& SetRelative(bool relative = true);
    /// Tweens::Kill(target) reaches the tween, and the tween dies quietly with its target.
    Self& SetTarget(const Object* target);
    /// A target that is already gone kills the tween before it moves anything.
    template <class T>
    Self& SetTarget(const Ref<T>& target) {
        return SetTargetId(target.Id());
    }
    Self& SetTargetId(ObjectId target);

    Self& OnStart(std::function<void()> callback);
    Self& OnUpdate(std::function<void()> callback);
    /// After every loop.
    Self& OnStepComplete(std::function<void()> callback);
    Self& OnComplete(std::function<void()> callback);
    Self& OnKill(std::function<void()> callback);

    Self& Play();
    Self& Pause();
    Self& TogglePause();
    /// From the start values again; the delay too unless `includeDelay` is false.
    Self& Restart(bool includeDelay = true);
    /// Back to the start values, paused.
    Self& Rewind();
    /// To `seconds` after the delay (loops included); paused unless `andPlay`.
    Self& Goto(float seconds, bool andPlay = false);
    /// To the end values at once; OnComplete runs.
    void Complete();
    void Kill(bool complete = false);

    /// Not yet killed, nor finished and gone.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Elapsed(bool includeLoops = true) const;
    /// Infinite for tweens that loop for ever.
    float Duration(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    float Delay() const;
    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const BasicTween& a, const BasicTween& b) { return a.core_ == b.core_; }

    const std::shared_ptr<TweenCore>& Core() const { return core_; }

protected:
    BasicTween() = default;
    explicit BasicTween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    std::shared_ptr<TweenCore> core_;

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public BasicTween<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : BasicTween(std::move(core)) {}
};

}  // namespace Engine
