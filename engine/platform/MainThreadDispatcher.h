#pragma once
// Hands work from worker threads (web requests, SDK callbacks) to the main thread. Tasks
// posted from any thread run in order at the start of a later frame, in the input phase of
// the world the dispatcher belongs to.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class World;

class MainThreadDispatcher {
public:
    using Task = std::function<void()>;

    MainThreadDispatcher();

    /// The dispatcher of `world`, drained in its input phase (created on first use; call on
    /// the main thread). Workers keep the shared pointer, so posting stays safe even after
    /// the world is gone (the task then simply never runs).
    static std::shared_ptr<MainThreadDispatcher> Of(World& world);
    /// The dispatcher of the current world.
    static std::shared_ptr<MainThreadDispatcher> Current();

    /// Queues a task; safe from any thread.
    void Post(Task task);
    /// Runs every task queued so far; tasks they post wait for the next drain. Returns how
    /// many ran. Main thread only.
    std::size_t Drain();
    std::size_t PendingCount() const;
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

private:
    mutable std::mutex mutex_;
    std::vector<Task> queue_;
    std::thread::id mainThread_;
};

}  // namespace Engine
