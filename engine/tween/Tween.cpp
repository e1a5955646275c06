/*
 * Forwards the calls made on a handle to the shared TweenCore behind it. On an empty handle the
 * setters and controls do nothing, and the queries answer false or 0; chained calls return the
 * handle either way. The state lives in the core, so copies of a handle act on the same tween.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
    if (core_)
        core_->SetEase(ease);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (core_)
        core_->SetEase(ease, overshootOrAmplitude, period);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::SetEase(EaseFunction curve) {
    if (core_)
        core_->SetEase(std::move(curve));
    return Me();
}

template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
    if (core_)
        core_->SetDelay(seconds);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::SetLoops(int loops, LoopType type) {
    if (core_)
        core_->SetLoops(loops, type);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(bool unscaled) {
    if (core_)
        core_->SetUnscaled(unscaled);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::SetAutoKill(bool autoKill) {
    if (core_)
        core_->SetAutoKill(autoKill);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::SetRelative(bool relative) {
    if (core_)
        core_->SetRelative(relative);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::SetTarget(const Object* target) {
    // Null becomes id 0, which TweenCore::TargetsAlive takes as no target; a guard, if there is
    // one, still counts.
    if (core_)
        core_->SetTarget(target ? target->InstanceId() : 0);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::SetTargetId(ObjectId target) {
    if (core_)
        core_->SetTarget(target);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::OnStart(std::function<void()> callback) {
    // There is one callback per event, so setting it again replaces the earlier one.
    if (core_)
        core_->SetCallback(TweenEvent::Start, std::move(callback));
    return Me();
}

template <class Self>
Self& BasicTween<Self>::OnUpdate(std::function<void()> callback) {
    if (core_)
        core_->SetCallback(TweenEvent::Update, std::move(callback));
    return Me();
}

template <class Self>
Self& BasicTween<Self>::OnStepComplete(std::function<void()> callback) {
    if (core_)
        core_->SetCallback(TweenEvent::StepComplete, std::move(callback));
    return Me();
}

template <class Self>
Self& BasicTween<Self>::OnComplete(std::function<void()> callback) {
    if (core_)
        core_->SetCallback(TweenEvent::Complete, std::move(callback));
    return Me();
}

template <class Self>
Self& BasicTween<Self>::OnKill(std::function<void()> callback) {
    if (core_)
        core_->SetCallback(TweenEvent::Kill, std::move(callback));
    return Me();
}

template <class Self>
Self& BasicTween<Self>::Play() {
    if (core_)
        core_->SetPaused(false);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::Pause() {
    if (core_)
        core_->SetPaused(true);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::TogglePause() {
    if (core_)
        core_->SetPaused(!core_->IsPaused());
    return Me();
}

// The controls below run callbacks that may reset the very handle they were called on;
// a local copy keeps the tween alive until they return.

template <class Self>
Self& BasicTween<Self>::Restart(bool includeDelay) {
    // Also works on a finished tween that was not killed, which is what SetAutoKill(false) allows.
    if (const std::shared_ptr<TweenCore> core = core_)
        core->Restart(includeDelay);
    return Me();
}

template <class Self>
Self& BasicTween<Self>::Rewind() {
    if (const std::shared_ptr<TweenCore> core = core_)
        core->Rewind();
    return Me();
}

template <class Self>
Self& BasicTween<Self>::Goto(float seconds, bool andPlay) {
    // Going to the end or past it finishes the tween, with its completion callbacks and, if set,
    // the automatic kill.
    if (const std::shared_ptr<TweenCore> core = core_)
        core->Goto(seconds, andPlay);
    return Me();
}

template <class Self>
void BasicTween<Self>::Complete() {
    if (const std::shared_ptr<TweenCore> core = core_)
        core->Complete();
}

template <class Self>
void BasicTween<Self>::Kill(bool complete) {
    // With `complete` set, an unfinished tween first goes to its end values and fires the
    // completion callbacks, and only then the kill callback. The handle keeps its pointer; it is
    // IsActive that turns false.
    if (const std::shared_ptr<TweenCore> core = core_)
        core->Kill(complete);
}

template <class Self>
bool BasicTween<Self>::IsActive() const {
    // A finished tween with auto-kill off still counts as active, since only the kill is tested.
    return core_ && !core_->IsKilled();
}

template <class Self>
bool BasicTween<Self>::IsPlaying() const {
    return core_ && core_->IsPlaying();
}

template <class Self>
bool BasicTween<Self>::IsComplete() const {
    return core_ && core_->IsComplete();
}

template <class Self>
float BasicTween<Self>::Elapsed(bool includeLoops) const {
    return core_ ? core_->Elapsed(includeLoops) : 0.0f;
}

template <class Self>
float BasicTween<Self>::Duration(bool includeLoops) const {
    return core_ ? core_->Duration(includeLoops) : 0.0f;
}

template <class Self>
float BasicTween<Self>::ElapsedPercentage(bool includeLoops) const {
    // Without a finite length above 0 there is nothing to divide by, so the answer is 1 when
    // complete and 0 otherwise; endless tweens end up there unless includeLoops is false. For 3
    // loops of 2 s, being 1 s into the second gives 3 / 6 = 0.5.
    const float duration = Duration(includeLoops);
    if (!core_ || !(duration > 0.0f) || !std::isfinite(duration))
        return core_ && core_->IsComplete() ? 1.0f : 0.0f;
    return Elapsed(includeLoops) / duration;
}

template <class Self>
int BasicTween<Self>::CompletedLoops() const {
    return core_ ? core_->CompletedLoops() : 0;
}

template <class Self>
float BasicTween<Self>::Delay() const {
    return core_ ? core_->Delay() : 0.0f;
}

// The members are defined in this .cpp, so each handle type must be instantiated here or its calls
// would not link. Me() casts to Self, which therefore has to be a complete type.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

}  // namespace Engine
