/*
 * Collects tasks from any thread under a mutex and runs them on the thread that made the
 * dispatcher. Of keeps one dispatcher in each world's state and hooks it into the input phase,
 * where Drain takes the whole queue. Jobs only count work under way: BeginJob raises the count and
 * ending the job lowers it, which lets the hook wait for zero in a deterministic world.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <cassert>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// Per-world slot; the hook is installed once, the first time the world's dispatcher is asked for.
struct DispatcherSlot {
    std::shared_ptr<MainThreadDispatcher> dispatcher;
};

}  // namespace

MainThreadDispatcher::Job::Job(std::shared_ptr<MainThreadDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)), open_(dispatcher_ != nullptr) {}

MainThreadDispatcher::Job::Job(Job&& other) noexcept
    : dispatcher_(std::move(other.dispatcher_)), open_(std::exchange(other.open_, false)) {}

MainThreadDispatcher::Job& MainThreadDispatcher::Job::operator=(Job&& other) noexcept {
    if (this != &other) {
        // The job held so far is ended first; otherwise its count would never drop and WaitForJobs
        // would block for good.
        End();
        dispatcher_ = std::move(other.dispatcher_);
        open_ = std::exchange(other.open_, false);
    }
    return *this;
}

void MainThreadDispatcher::Job::Complete(Task task) {
    // Posting comes before ending: once WaitForJobs sees the count at zero, the task must already
    // be queued for the Drain that follows.
    if (dispatcher_)
        dispatcher_->Post(std::move(task));
    End();
}

void MainThreadDispatcher::Job::End() {
    // The flag is cleared as it is read, so Complete followed by the destructor lowers the count
    // once.
    if (!std::exchange(open_, false) || !dispatcher_)
        return;
    dispatcher_->EndJob();
}

MainThreadDispatcher::MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {}

std::shared_ptr<MainThreadDispatcher> MainThreadDispatcher::Of(World& world) {
    DispatcherSlot& slot = world.StateOf<DispatcherSlot>();
    if (!slot.dispatcher) {
        slot.dispatcher = std::make_shared<MainThreadDispatcher>();
        // The world owns both the slot and the hook, so the raw pointers cannot outlive it.
        MainThreadDispatcher* dispatcher = slot.dispatcher.get();
        World* owner = &world;
        world.AddPhaseHook(
            FramePhase::Input,
            [dispatcher, owner] {
                if (owner->Clock().deterministic)
                    dispatcher->WaitForJobs();
                dispatcher->Drain();
            },
            -1000);
    }
    return slot.dispatcher;
}

std::shared_ptr<MainThreadDispatcher> MainThreadDispatcher::Current() {
    return Of(World::Current());
}

void MainThreadDispatcher::Post(Task task) {
    if (!task)
        return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
}

std::size_t MainThreadDispatcher::Drain() {
    assert(IsMainThread() && "MainThreadDispatcher::Drain off the main thread");
    std::vector<Task> due;
    {
        std::lock_guard lock(mutex_);
        // Taking the queue in one swap lets the tasks run without the lock, so they can call Post
        // themselves.
        due.swap(queue_);
    }
    for (Task& task : due) {
        // One faulty completion must not take the remaining ones (or the frame) down.
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread task failed: ") + e.what());
        }
    }
    return due.size();
}

std::size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

MainThreadDispatcher::Job MainThreadDispatcher::BeginJob() {
    // Throws if no shared pointer owns the dispatcher, and does so before the count is raised.
    std::shared_ptr<MainThreadDispatcher> self = shared_from_this();
    {
        std::lock_guard lock(mutex_);
        ++openJobs_;
    }
    return Job(std::move(self));
}

MainThreadDispatcher::Job MainThreadDispatcher::BeginJobOfCurrentWorld() {
    World* world = World::CurrentOrNull();
    return world ? Of(*world)->BeginJob() : Job{};
}

void MainThreadDispatcher::EndJob() {
    {
        std::lock_guard lock(mutex_);
        assert(openJobs_ > 0);
        --openJobs_;
    }
    jobEnded_.notify_all();
}

void MainThreadDispatcher::WaitForJobs() {
    assert(IsMainThread() && "MainThreadDispatcher::WaitForJobs off the main thread");
    std::unique_lock lock(mutex_);
    // The condition is checked under the lock, so a job that ended before the wait began is not
    // missed.
    jobEnded_.wait(lock, [this] { return openJobs_ == 0; });
}

std::size_t MainThreadDispatcher::OpenJobCount() const {
    std::lock_guard lock(mutex_);
    return openJobs_;
}

}  // namespace Engine
