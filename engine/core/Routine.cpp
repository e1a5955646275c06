/*
 * Links nested coroutines into a chain and parks them with the scheduler. Awaiting a Routine
 * starts the child and makes it the entry's leaf; when it finishes, its parent becomes the leaf
 * again and runs on. Timed, frame and condition waits hand the suspended coroutine to the
 * scheduler through the entry it shares with its parents.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& promise = h.promise();
    if (promise.continuation) {
        if (promise.entry)
            promise.entry->leaf = promise.continuation;
        return promise.continuation;
    }
    // With no parent to resume, control goes back to whoever resumed this routine.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; the exception ends here and does not reach the code
        // that resumed the routine.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        // Emptying other keeps its destructor from destroying the same frame a second time.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    // Set before the child runs, since its own waits reach the scheduler through entry.
    child.entry = parent.promise().entry;
    child.continuation = parent;
    if (child.entry)
        child.entry->leaf = handle_;
    return handle_;
}

bool RoutineHandle::IsRunning() const {
    World* world = World::CurrentOrNull();
    return id_ != 0 && world && world->Routines().IsRunning(id_);
}

namespace {
RoutineScheduler& SchedulerOf(Routine::Handle h) {
    return *h.promise().entry->scheduler;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& scheduler = SchedulerOf(h);
    // The deadline is absolute: at time 10, a wait of 2.5 seconds is due at 12.5.
    scheduler.Suspend(*h.promise().entry, h, RoutineWait::Seconds, scheduler.Time() + seconds);
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& scheduler = SchedulerOf(h);
    scheduler.Suspend(*h.promise().entry, h, RoutineWait::Realtime, scheduler.Realtime() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).Suspend(*h.promise().entry, h, RoutineWait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).Suspend(*h.promise().entry, h, RoutineWait::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).Suspend(*h.promise().entry, h, RoutineWait::Until, 0.0, condition);
}

}  // namespace Engine
