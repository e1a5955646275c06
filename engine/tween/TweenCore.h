#pragma once
// What every tween and sequence shares: timing, loops, ease, callbacks, target and play
// state. Game code holds it through the Tween and Sequence handles; the TweenManager
// advances root tweens and a sequence places the tweens nested in it.

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace Engine {

/// Play passes run callbacks; silent passes (rewinds, jumps, completing at once) only
/// move values.
enum class TweenPass { Play, Silent };

enum class TweenEvent { Start = 0, Update, StepComplete, Complete, Kill };

class TweenCore {
public:
    TweenCore();
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    void SetDuration(float seconds);
    float CycleDuration() const { return duration_; }
    void SetDelay(float seconds);
    float Delay() const { return delay_; }
    /// -1 loops for ever; 0 and 1 both play once.
    void SetLoops(int loops, LoopType type);
    int Loops() const { return loops_; }
    LoopType Looping() const { return loopType_; }
    void SetEase(Ease ease, float overshootOrAmplitude = -1.0f, float period = 0.0f);
    void SetEase(EaseFunction ease);
    void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
    bool Unscaled() const { return unscaled_; }
    void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
    void SetRelative(bool relative) { relative_ = relative; }
    bool Relative() const { return relative_; }
    void SetTarget(ObjectId target) { target_ = target; }
    ObjectId Target() const { return target_; }
    /// The object the getter and setter reach into; the tween dies with it.
    void SetGuard(ObjectId guard) { guard_ = guard; }
    void SetCallback(TweenEvent event, std::function<void()> callback);

    // State.
    bool IsKilled() const { return killed_; }
    bool IsComplete() const { return complete_; }
    bool IsPaused() const { return paused_; }
    bool IsStarted() const { return started_; }
    bool IsNested() const { return nested_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    /// False once the target or the guarded object has been destroyed.
    bool TargetsAlive() const;
    int CompletedLoops() const { return complete_ ? cycle_ + 1 : cycle_; }
    /// Seconds played after the delay, all loops or only the current one.
    float Elapsed(bool includeLoops) const;
    float Duration(bool includeLoops) const;
    /// Delay plus every loop; infinite when it loops for ever.
    float FullDuration() const;

    // Control of a root tween.
    /// Moves the tween on by `deltaTime` seconds (the manager calls it once a frame).
    void Advance(float deltaTime);
    void SetPaused(bool paused) { paused_ = paused; }
    void Restart(bool includeDelay);
    void Rewind();
    /// Jumps to `seconds` after the delay, loops included.
    void Goto(float seconds, bool andPlay);
    void Complete();
    void Kill(bool complete);
    /// Ends without a callback: the target is gone.
    void Die();

    // Nesting.
    void MarkNested() { nested_ = true; }
    /// Places a nested tween `localTime` seconds after its own start, delay included.
    void GotoLocal(float localTime, int increment, TweenPass pass);

protected:
    /// Captures start values; runs once, when the tween first plays past its delay.
    virtual void Startup() {}
    /// Shows the tween `position` seconds into loop `cycle`; `increment` counts the
    /// incremental loops of the sequences around it.
    virtual void Render(int cycle, float position, int increment, TweenPass pass) = 0;
    virtual void OnKilled() {}

    /// Eased progress within a loop, mirrored on the way back of a yoyo.
    float Progress(int cycle, float position) const;
    float EaseAt(float t) const;
    /// Whole changes to add: own incremental loops plus those of enclosing sequences.
    int Increments(int cycle, int increment) const {
        return increment + (loopType_ == LoopType::Incremental ? cycle : 0);
    }
    void Fire(TweenEvent event);
    /// Unchecked: a sequence holding a tween that loops for ever lasts for ever.
    void SetCycleDuration(float seconds) { duration_ = seconds; }

private:
    struct Extras;
    struct Place {
        int cycle;
        float position;
        bool finished;
    };

    void Begin(TweenPass pass);
    void Finish();
    Place Split(float seconds) const;
    Place Step(float deltaTime) const;

    // Hot fields first: the manager and the loop logic read them every frame.
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool relative_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool complete_ = false;
    bool started_ = false;
    bool nested_ = false;
    Ease ease_ = Eases::DEFAULT;
    LoopType loopType_ = LoopType::Restart;
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    float delayElapsed_ = 0.0f;
    float position_ = 0.0f;
    int loops_ = 1;
    int cycle_ = 0;
    ObjectId target_ = 0;
    ObjectId guard_ = 0;
    float easeParameter_ = -1.0f;
    float easePeriod_ = 0.0f;
    std::unique_ptr<Extras> extras_;
};

}  // namespace Engine
