/*
 * Keeps tweens and callbacks as items sorted by start time and plays them by moving a playhead
 * over them. The building calls work until the sequence starts, and each refreshes the cycle
 * length through Length. Render turns cycle and position into timeline times and splits the step
 * at loop borders; Move then sends each part to Forward or Backward. The shown cycle and position,
 * with includeStart_, carry the playhead from one frame to the next.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Loops skipped in one frame beyond this are not played one by one.
constexpr int MAX_LOOPS_PLAYED = 4;

bool ValidTime(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f)
        return true;
    Log::Warning("Tween: a time in a sequence must be a finite number of seconds, not below 0");
    return false;
}

}  // namespace

SequenceCore::SequenceCore() {
    // A sequence plays its timeline evenly unless told otherwise.
    SetEase(Ease::Linear);
}

// ---------------------------------------------------------------- building

bool SequenceCore::CanChange() const {
    if (!IsStarted() && !IsKilled())
        return true;
    Log::Warning("Tween: a sequence cannot change once it has started");
    return false;
}

// Null is tested first because the later tests dereference the tween. The Contains test refuses
// cycles, which would make the recursive walks over nested sequences endless.
bool SequenceCore::CanAdd(const std::shared_ptr<TweenCore>& tween) const {
    if (!CanChange())
        return false;
    const char* problem = nullptr;
    if (!tween)
        problem = "an empty tween cannot join a sequence";
    else if (tween.get() == this)
        problem = "a sequence cannot contain itself";
    else if (auto* sequence = dynamic_cast<const SequenceCore*>(tween.get());
             sequence && sequence->Contains(this))
        problem = "a sequence cannot contain itself";
    else if (tween->IsNested())
        problem = "this tween is already in a sequence";
    else if (tween->IsKilled())
        problem = "a killed tween cannot join a sequence";
    if (!problem)
        return true;
    Log::Warning(std::string("Tween: ") + problem);
    return false;
}

void SequenceCore::Add(Item item) {
    if (item.tween)
        item.tween->MarkNested();
    // upper_bound puts an item behind those with the same start, so equal times keep the order
    // they were added in. Forward relies on the sorting to stop early.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                                     [](float start, const Item& i) { return start < i.start; });
    items_.insert(at, std::move(item));
    Length();
}

// Moves the bookkeeping along with the items, so a later Join still meets the tween added last and
// a trailing interval keeps its length.
void SequenceCore::Shift(float seconds) {
    for (Item& item : items_)
        item.start += seconds;
    intervalEnd_ += seconds;
    lastStart_ += seconds;
}

float SequenceCore::Length() {
    // An interval has no item of its own, so without intervalEnd_ a wait at the end would be lost.
    float length = intervalEnd_;
    for (const Item& item : items_)
        length = std::max(length, item.start + (item.tween ? item.tween->FullDuration() : 0.0f));
    SetCycleDuration(length);
    return length;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    if (!CanAdd(tween))
        return false;
    // Measured afresh, since nested tweens may have changed since they were added. After a 0.5 s
    // tween and a 0.2 s interval this is 0.7.
    const float at = Length();
    if (!std::isfinite(at)) {
        Log::Warning("Tween: nothing can follow a tween that loops for ever");
        return false;
    }
    lastStart_ = at;
    Add({at, tween, nullptr});
    return true;
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
    if (!CanAdd(tween))
        return false;
    const float length = tween->FullDuration();
    if (!std::isfinite(length) && !items_.empty()) {
        Log::Warning("Tween: nothing can follow a tween that loops for ever");
        return false;
    }
    // Shifting comes before Add, so the new tween itself stays at 0. An endless tween gets here
    // only when there are no items, and must not push times to infinity.
    Shift(std::isfinite(length) ? length : 0.0f);
    lastStart_ = 0.0f;
    Add({0.0f, tween, nullptr});
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    if (!CanAdd(tween))
        return false;
    // lastStart_ is left alone, so several joins in a row share one start.
    Add({lastStart_, tween, nullptr});
    return true;
}

bool SequenceCore::Insert(float atSeconds, const std::shared_ptr<TweenCore>& tween) {
    if (!ValidTime(atSeconds) || !CanAdd(tween))
        return false;
    lastStart_ = atSeconds;
    Add({atSeconds, tween, nullptr});
    return true;
}

void SequenceCore::AppendInterval(float seconds) {
    if (!ValidTime(seconds) || !CanChange())
        return;
    intervalEnd_ = Length() + seconds;
    Length();
}

void SequenceCore::PrependInterval(float seconds) {
    if (!ValidTime(seconds) || !CanChange())
        return;
    Shift(seconds);
    Length();
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
    if (!CanChange())
        return;
    // Callbacks do not touch lastStart_: a Join after this still lines up with the last tween.
    Add({Length(), nullptr, std::move(callback)});
}

void SequenceCore::PrependCallback(std::function<void()> callback) {
    if (!CanChange())
        return;
    Add({0.0f, nullptr, std::move(callback)});
}

void SequenceCore::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (!ValidTime(atSeconds) || !CanChange())
        return;
    Add({atSeconds, nullptr, std::move(callback)});
}

bool SequenceCore::Contains(const TweenCore* tween) const {
    for (const Item& item : items_) {
        if (!item.tween)
            continue;
        if (item.tween.get() == tween)
            return true;
        auto* sequence = dynamic_cast<const SequenceCore*>(item.tween.get());
        if (sequence && sequence->Contains(tween))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- playing

void SequenceCore::Startup() {
    // Nested tweens may have been given loops or delays after they were added.
    Length();
}

void SequenceCore::OnKilled() {
    for (Item& item : items_) {
        if (item.tween)
            item.tween->Die();
    }
}

// Maps a position within a cycle to a time on the timeline, reversed in odd yoyo cycles and then
// eased. With length 2 and linear ease, position 0.5 of yoyo cycle 1 gives 1.5. An endless
// timeline cannot be normalized, so it is neither eased nor reversed.
float SequenceCore::Timeline(int cycle, float position) const {
    const float length = CycleDuration();
    if (!std::isfinite(length))
        return position;
    if (length <= 0.0f)
        return 0.0f;
    const bool back = Looping() == LoopType::Yoyo && (cycle & 1) != 0;
    return length * EaseAt((back ? length - position : position) / length);
}

void SequenceCore::Render(int cycle, float position, int increment, TweenPass pass) {
    const float length = CycleDuration();
    if (!shown_) {
        shown_ = true;
        shownCycle_ = 0;
        shownPosition_ = 0.0f;
        // Lets callbacks at time 0 run on the first step.
        includeStart_ = true;
    }
    const bool incremental = Looping() == LoopType::Incremental;
    // From cycle 0, cycle 4 is still played loop by loop, while cycle 5 takes this shortcut. The
    // sweep is silent, so the callbacks of the skipped loops do not run.
    if (cycle < shownCycle_ || cycle - shownCycle_ > MAX_LOOPS_PLAYED) {
        // Going back, or far ahead: sweep back to the start and forward again.
        const int target = IncrementOf(cycle, increment);
        Move(Timeline(shownCycle_, shownPosition_), 0.0f, target, TweenPass::Silent);
        shownCycle_ = cycle;
        shownPosition_ = 0.0f;
        if (IsKilled())
            return;
    }
    // Each unfinished cycle is played to its end first, so its last callbacks run and its tweens
    // get their final values. A callback may kill the sequence, hence the repeated checks.
    while (shownCycle_ < cycle && !IsKilled()) {
        Move(Timeline(shownCycle_, shownPosition_), Timeline(shownCycle_, length),
             IncrementOf(shownCycle_, increment), pass);
        ++shownCycle_;
        shownPosition_ = 0.0f;
        // Restart rewinds silently, and Backward then sets includeStart_. Incremental has no
        // rewind and sets it directly. Yoyo leaves it off, since its next cycle begins where this
        // one stopped.
        if (Looping() == LoopType::Restart)
            Move(Timeline(shownCycle_ - 1, length), 0.0f, increment, TweenPass::Silent);
        else if (incremental)
            includeStart_ = true;
    }
    if (IsKilled())
        return;
    Move(Timeline(shownCycle_, shownPosition_), Timeline(cycle, position),
         IncrementOf(cycle, increment), pass);
    shownPosition_ = position;
}

void SequenceCore::Move(float from, float to, int increment, TweenPass pass) {
    if (to >= from)
        Forward(from, to, increment, pass);
    else
        Backward(from, to, increment, pass);
}

void SequenceCore::Forward(float from, float to, int increment, TweenPass pass) {
    // The flag holds for one step, so it is taken and cleared before any callback runs.
    const bool includeFrom = includeStart_;
    includeStart_ = false;
    for (std::size_t i = 0; i < items_.size() && !IsKilled(); ++i) {
        Item& item = items_[i];
        if (item.start > to)
            break;
        if (item.callback) {
            // Usually the start is excluded and the end included. With steps 0 to 0.5 and 0.5 to
            // 1, a callback at 0.5 runs in the first step only.
            const bool reached = includeFrom ? item.start >= from : item.start > from;
            if (reached && pass == TweenPass::Play)
                item.callback();
            continue;
        }
        TweenCore& tween = *item.tween;
        const float end = item.start + tween.FullDuration();
        // Tweens that ended before this step are left alone. One that ends inside it is still
        // called, so it reaches its final value.
        if (end < from || (end == from && !includeFrom) || !tween.TargetsAlive())
            continue;
        tween.GotoLocal(to - item.start, increment, pass);
    }
}

void SequenceCore::Backward(float from, float to, int increment, TweenPass pass) {
    // Runs in reverse, so where two tweens write the same value the earlier one has the last word.
    for (std::size_t i = items_.size(); i-- > 0 && !IsKilled();) {
        Item& item = items_[i];
        if (item.start > from)
            continue;
        if (item.callback) {
            // The mirror of Forward: `to` is included and `from` is not, so a callback at a yoyo
            // turning point, already run on the way there, does not run again.
            if (item.start >= to && item.start < from && pass == TweenPass::Play)
                item.callback();
            continue;
        }
        TweenCore& tween = *item.tween;
        if (item.start + tween.FullDuration() < to || !tween.TargetsAlive())
            continue;
        // Negative when the step passes the tween's start: a tween at 1 swept back to 0 gets -1.
        tween.GotoLocal(to - item.start, increment, pass);
    }
    // Only a silent rewind to the start re-arms the callbacks at 0. A played yoyo return has just
    // run them.
    includeStart_ = pass == TweenPass::Silent && to <= 0.0f;
}

}  // namespace Engine
