/*
 * Keeps a tween's clock and turns it into a loop number, a position in that loop and an eased
 * progress. A root tween is moved by time steps through Advance, a nested one by absolute times
 * through GotoLocal; both run Startup once before the first move and then pass the new place to
 * Render. Once killed_ is set, the playback methods return early. Callbacks may kill the tween, so
 * root playback tests killed_ again after running them.
 */
#include "engine/tween/TweenCore.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr float INFINITE_SECONDS = std::numeric_limits<float>::infinity();
// More loops than this in one jump are counted, not played one by one.
constexpr float MAX_CYCLE = 1.0e9f;

float ValidSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f)
        return seconds;
    Log::Warning(std::string("Tween: ") + what +
                 " must be a finite number of seconds, not below 0");
    return 0.0f;
}

}  // namespace

// Allocated with the first callback or custom curve, so a plain tween carries only the pointer.
// The array is indexed by the value of TweenEvent, so a new event needs a larger one.
struct TweenCore::Extras {
    std::array<std::function<void()>, 5> callbacks;
    EaseFunction customEase;
};

// Defined here because destroying the owned Extras needs its full type, which is known only from
// this point on.
TweenCore::TweenCore() = default;
TweenCore::~TweenCore() = default;

// ---------------------------------------------------------------- settings

void TweenCore::SetDuration(float seconds) {
    duration_ = ValidSeconds(seconds, "a duration");
}

void TweenCore::SetDelay(float seconds) {
    delay_ = ValidSeconds(seconds, "a delay");
}

void TweenCore::SetLoops(int loops, LoopType type) {
    // Any negative count is stored as -1 for endless, and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    if (type != LoopType::Restart && type != LoopType::Yoyo && type != LoopType::Incremental) {
        Log::Warning("Tween: unknown loop type " + std::to_string(static_cast<int>(type)) +
                     ", restarting instead");
        type = LoopType::Restart;
    }
    loopType_ = type;
}

void TweenCore::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (!Eases::IsKnown(ease)) {
        Log::Warning("Tween: unknown ease " + std::to_string(static_cast<int>(ease)) +
                     ", using the default");
        ease = Ease::Unset;
    }
    ease_ = ease;
    easeParameter_ = std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude : -1.0f;
    easePeriod_ = std::isfinite(period) ? period : 0.0f;
    // EaseAt prefers a custom curve, so it has to go for the chosen ease to take effect.
    if (extras_)
        extras_->customEase = nullptr;
}

void TweenCore::SetEase(EaseFunction ease) {
    if (!ease && !extras_)
        return;
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    extras_->customEase = std::move(ease);
}

void TweenCore::SetCallback(TweenEvent event, std::function<void()> callback) {
    if (!callback && !extras_)
        return;
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    extras_->callbacks[static_cast<std::size_t>(event)] = std::move(callback);
}

// ---------------------------------------------------------------- state

bool TweenCore::TargetsAlive() const {
    // Id 0 means none is set. The guard is looked up only when it differs from the target just
    // checked.
    if (target_ != 0 && !Object::IsAlive(target_))
        return false;
    return guard_ == 0 || guard_ == target_ || Object::IsAlive(guard_);
}

float TweenCore::Elapsed(bool includeLoops) const {
    if (!includeLoops)
        return position_;
    return static_cast<float>(cycle_) * duration_ + position_;
}

float TweenCore::Duration(bool includeLoops) const {
    if (!includeLoops)
        return duration_;
    return loops_ < 0 ? INFINITE_SECONDS : duration_ * static_cast<float>(loops_);
}

float TweenCore::FullDuration() const {
    // An endless tween of zero length finishes at once, so it is as long as its delay.
    if (loops_ < 0 && duration_ > 0.0f)
        return INFINITE_SECONDS;
    return delay_ + duration_ * static_cast<float>(std::max(loops_, 1));
}

float TweenCore::EaseAt(float t) const {
    if (extras_ && extras_->customEase)
        return extras_->customEase(t);
    return Eases::Evaluate(ease_, t, easeParameter_, easePeriod_);
}

float TweenCore::Progress(int cycle, float position) const {
    // Zero length counts as the end. Odd Yoyo loops are mirrored before easing, so the curve
    // itself runs backwards: a quarter into loop 1 gives EaseAt(0.75), and two loops end on the
    // start value.
    float t = duration_ > 0.0f ? position / duration_ : 1.0f;
    if (loopType_ == LoopType::Yoyo && (cycle & 1) != 0)
        t = 1.0f - t;
    return EaseAt(t);
}

void TweenCore::Fire(TweenEvent event) {
    if (!extras_)
        return;
    std::function<void()>& slot = extras_->callbacks[static_cast<std::size_t>(event)];
    if (!slot)
        return;
    // Moved out while it runs, so that a callback may replace itself safely.
    std::function<void()> callback = std::move(slot);
    // A moved-from std::function has unspecified content, so the slot is emptied explicitly for
    // the test below. The old callback goes back only into an empty slot, so one set during the
    // call is kept.
    slot = nullptr;
    callback();
    if (extras_ && !extras_->callbacks[static_cast<std::size_t>(event)])
        extras_->callbacks[static_cast<std::size_t>(event)] = std::move(callback);
}

// Maps time since the delay to a place, counting loops from 0. With 3 loops of 2 s, 5 s is loop 2
// at 1 s; 6 s is the finished end of loop 2, not the start of a loop 3.
TweenCore::Place TweenCore::Split(float seconds) const {
    if (duration_ <= 0.0f)
        return {std::max(loops_, 1) - 1, 0.0f, true};
    if (!std::isfinite(duration_))
        return {0, seconds, false};
    if (loops_ >= 0 && seconds >= duration_ * static_cast<float>(loops_))
        return {loops_ - 1, duration_, true};
    // The cap keeps the value within int range for the cast.
    const float cycles = std::min(std::floor(seconds / duration_), MAX_CYCLE);
    const int cycle = std::max(0, static_cast<int>(cycles));
    const float position = std::clamp(seconds - cycles * duration_, 0.0f, duration_);
    return {cycle, position, false};
}

TweenCore::Place TweenCore::Step(float deltaTime) const {
    // Relative to the current loop, so that a tween looping for hours keeps its precision.
    if (duration_ <= 0.0f)
        return {std::max(loops_, 1) - 1, 0.0f, true};
    // For example, 2 s loops at 1.5 s with a step of 5 s: 6.5 s makes 3 whole loops and leaves 0.5
    // s in the new one.
    const float position = position_ + deltaTime;
    if (position < duration_)
        return {cycle_, position, false};
    const float steps = std::min(std::floor(position / duration_), MAX_CYCLE);
    const long long next = static_cast<long long>(cycle_) + static_cast<long long>(steps);
    if (loops_ >= 0 && next >= loops_)
        return {loops_ - 1, duration_, true};
    const int cycle =
        static_cast<int>(std::min<long long>(next, static_cast<long long>(MAX_CYCLE)));
    return {cycle, std::clamp(position - steps * duration_, 0.0f, duration_), false};
}

// ---------------------------------------------------------------- root playback

void TweenCore::Begin(TweenPass pass) {
    // Set before the callback runs, so a control called from it does not start the tween a second
    // time. A silent pass skips the Start callback.
    started_ = true;
    Startup();
    if (pass == TweenPass::Play)
        Fire(TweenEvent::Start);
}

void TweenCore::Finish() {
    complete_ = true;
    Fire(TweenEvent::StepComplete);
    if (killed_)
        return;
    Fire(TweenEvent::Complete);
    if (autoKill_ && !killed_)
        Kill(false);
}

void TweenCore::Advance(float deltaTime) {
    if (killed_ || complete_ || paused_)
        return;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += deltaTime;
        if (delayElapsed_ < delay_)
            return;
        // Time beyond the delay goes to the tween: with a delay of 1 s, 0.9 s waited and a step of
        // 0.3 s, 0.2 s is left.
        deltaTime = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    if (!started_) {
        Begin(TweenPass::Play);
        if (killed_)
            return;
    }
    const int before = cycle_;
    const Place place = Step(deltaTime);
    cycle_ = place.cycle;
    position_ = place.position;
    Render(cycle_, position_, 0, TweenPass::Play);
    if (killed_)
        return;
    Fire(TweenEvent::Update);
    // Fires once for each loop boundary crossed. Step stops at loops_ - 1, so the last loop is not
    // counted here and Finish fires its StepComplete.
    for (int i = before; i < cycle_ && !killed_; ++i)
        Fire(TweenEvent::StepComplete);
    if (place.finished && !killed_)
        Finish();
}

void TweenCore::Restart(bool includeDelay) {
    if (killed_)
        return;
    // Only a started tween has start values to return to. started_ stays set, so Startup does not
    // read them anew.
    if (started_)
        Render(0, 0.0f, 0, TweenPass::Silent);
    cycle_ = 0;
    position_ = 0.0f;
    complete_ = false;
    paused_ = false;
    delayElapsed_ = includeDelay ? 0.0f : delay_;
}

void TweenCore::Rewind() {
    Restart(true);
    // Has to follow Restart, which clears paused_.
    paused_ = true;
}

void TweenCore::Goto(float seconds, bool andPlay) {
    if (killed_)
        return;
    delayElapsed_ = delay_;
    if (!started_)
        Begin(TweenPass::Silent);
    const Place place = Split(std::max(0.0f, std::isfinite(seconds) ? seconds : 0.0f));
    cycle_ = place.cycle;
    position_ = place.position;
    complete_ = false;
    paused_ = !andPlay;
    Render(cycle_, position_, 0, TweenPass::Silent);
    // The jump itself is silent, yet reaching the end still fires the completion callbacks.
    if (place.finished && !killed_)
        Finish();
}

void TweenCore::Complete() {
    if (killed_ || complete_)
        return;
    delayElapsed_ = delay_;
    if (!started_)
        Begin(TweenPass::Silent);
    // A tween that loops for ever completes at the end of the loop it is in.
    if (loops_ >= 0)
        cycle_ = std::max(loops_, 1) - 1;
    position_ = duration_;
    Render(cycle_, position_, 0, TweenPass::Silent);
    if (!killed_)
        Finish();
}

void TweenCore::Kill(bool complete) {
    if (killed_)
        return;
    if (complete)
        Complete();
    // Complete may already have killed the tween through auto-kill; without this test OnKilled and
    // the Kill callback would run twice.
    if (killed_)
        return;
    killed_ = true;
    OnKilled();
    Fire(TweenEvent::Kill);
}

// Ends the tween without completing it or firing the Kill callback; OnKilled still runs.
void TweenCore::Die() {
    if (killed_)
        return;
    killed_ = true;
    OnKilled();
}

// ---------------------------------------------------------------- nested playback

void TweenCore::GotoLocal(float localTime, int increment, TweenPass pass) {
    if (killed_)
        return;
    // localTime includes the delay. Before the delay ends, a started tween is put back to its
    // start values, while one not yet started renders nothing and does not run Startup.
    if (localTime < delay_) {
        if (started_)
            Render(0, 0.0f, increment, pass);
        cycle_ = 0;
        position_ = 0.0f;
        complete_ = false;
        return;
    }
    if (!started_)
        Begin(pass);
    const Place place = Split(localTime - delay_);
    cycle_ = place.cycle;
    position_ = place.position;
    Render(cycle_, position_, increment, pass);
    if (pass == TweenPass::Play)
        Fire(TweenEvent::Update);
    // Completion fires only on the change from unfinished to finished; moving back clears
    // complete_, so it can fire again. Unlike Finish, this does not auto-kill, so the tween
    // remains for rewinds and further loops.
    if (!place.finished) {
        complete_ = false;
    } else if (!complete_) {
        complete_ = true;
        if (pass == TweenPass::Play) {
            Fire(TweenEvent::StepComplete);
            Fire(TweenEvent::Complete);
        }
    }
}

}  // namespace Engine
