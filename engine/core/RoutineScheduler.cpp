/*
 * Runs coroutines across frames. Start takes the frame out of a Routine, keeps it in an entry and
 * runs it to its first wait; awaitables call Suspend to record what ends that wait, and the two
 * resume passes continue the entries that are ready. Stopping a routine only sets a flag. Sweep
 * later destroys stopped and finished frames, but not while a routine is on the call stack.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace Engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_) {
        if (entry->root)
            entry->root.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Valid())
        return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->scheduler = this;
    entry->owner = owner;
    entry->ownerId = owner ? owner->InstanceId() : 0;
    // From here the entry owns the coroutine frame; Release leaves the parameter empty.
    entry->root = routine.Release();
    entry->root.promise().entry = entry.get();
    entry->leaf = entry->root;
    RoutineEntry& started = *entry;
    entries_.push_back(std::move(entry));
    // Built before Resume, because a routine that finishes without waiting is freed by Sweep and
    // started would then dangle.
    const RoutineHandle handle(started.id);
    Resume(started);  // runs at once up to its first wait
    Sweep();
    return handle;
}

void RoutineScheduler::Stop(std::uint64_t id) {
    for (auto& entry : entries_) {
        if (entry->id == id)
            entry->stopped = true;
    }
    Sweep();
}

// A null owner matches the routines that were started without one.
void RoutineScheduler::StopAllOwnedBy(const Behaviour* owner) {
    for (auto& entry : entries_) {
        if (entry->owner == owner)
            entry->stopped = true;
    }
    Sweep();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const auto& entry) {
        return entry->id == id && !entry->stopped && !entry->root.done();
    });
}

std::size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& entry) { return !entry->stopped && !entry->root.done(); });
}

void RoutineScheduler::SetClock(std::uint64_t frame, double time, double realtime) {
    frame_ = frame;
    time_ = time;
    realtime_ = realtime;
}

void RoutineScheduler::Suspend(RoutineEntry& entry, std::coroutine_handle<> leaf, RoutineWait wait,
                               double until, std::function<bool()> condition) {
    entry.leaf = leaf;
    entry.wait = wait;
    entry.until = until;
    entry.condition = std::move(condition);
    entry.suspendedFrame = frame_;
}

bool RoutineScheduler::Due(const RoutineEntry& entry) const {
    // A wait begun in frame 7 is refused while frame_ is 7 and can end from frame 8 on, so it
    // spans at least one frame change even for zero seconds.
    if (entry.stopped || entry.running || entry.suspendedFrame >= frame_)
        return false;
    switch (entry.wait) {
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::Seconds:
            return time_ >= entry.until;
        case RoutineWait::Realtime:
            return realtime_ >= entry.until;
        case RoutineWait::Until:
            return entry.condition && entry.condition();
        default:
            return false;
    }
}

void RoutineScheduler::ResumeFrameWaits(std::uint64_t frame, double time, double realtime) {
    SetClock(frame, time, realtime);
    // Routines started during the pass land beyond count and are left for a later one. Their
    // push_back may reallocate entries_, but entry stays valid because the vector holds pointers.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        RoutineEntry& entry = *entries_[i];
        if (Due(entry))
            Resume(entry);
    }
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        RoutineEntry& entry = *entries_[i];
        // No frame check is needed: a routine that waits for the end of the frame again has
        // already been passed by the index.
        if (!entry.stopped && !entry.running && entry.wait == RoutineWait::EndOfFrame) {
            Resume(entry);
        }
    }
    Sweep();
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
    // Liveness is tested by id because owner may point to an object that is gone.
    if (entry.owner && !Object::IsAlive(entry.ownerId)) {
        entry.stopped = true;
        return;
    }
    // Cleared before resuming, since the routine records its next wait through Suspend while
    // resume() runs; clearing afterwards would erase it.
    entry.wait = RoutineWait::None;
    entry.condition = nullptr;
    entry.running = true;
    ++resumeDepth_;
    entry.leaf.resume();
    --resumeDepth_;
    entry.running = false;
}

void RoutineScheduler::Sweep() {
    // A routine may stop itself or others while it runs: frames are freed only at the top.
    if (resumeDepth_ > 0)
        return;
    std::erase_if(entries_, [](std::unique_ptr<RoutineEntry>& entry) {
        const bool finished = entry->stopped || entry->root.done();
        if (finished && entry->root) {
            entry->root.destroy();
            entry->root = {};
        }
        return finished;
    });
}

}  // namespace Engine
