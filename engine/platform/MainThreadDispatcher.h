#pragma once
// Hands work from worker threads (web requests, SDK callbacks) to the main thread. Tasks
// posted from any thread run in order at the start of a later frame, in the input phase of
// the world the dispatcher belongs to.
//
// Work given to another thread is a Job, begun by whoever starts the thread. Normally its
// completion lands in whichever frame the thread happens to finish by. In a world that runs
// deterministically (a fixed frame time) the input phase first waits for every job begun
// until then, so a completion always runs in the first frame after its job began, however
// long the thread takes.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class World;

class MainThreadDispatcher : public std::enable_shared_from_this<MainThreadDispatcher> {
public:
    using Task = std::function<void()>;

    /// Work under way on another thread; it ends when Complete posts its result, or when the
    /// job is dropped. Movable, safe to end from any thread.
    class Job {
    public:
        Job() = default;
        Job(Job&& other) noexcept;
        Job& operator=(Job&& other) noexcept;
        ~Job() { End(); }
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

        /// Posts the job's result to its dispatcher and ends the job (a later call only posts).
        void Complete(Task task);
        /// Ends the job without a result.
        void End();

    private:
        friend class MainThreadDispatcher;
        explicit Job(std::shared_ptr<MainThreadDispatcher> dispatcher);
        std::shared_ptr<MainThreadDispatcher> dispatcher_;
        bool open_ = false;
    };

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

    /// Marks work handed to another thread now (main thread; the dispatcher must be shared,
    /// as Of makes it). The job must end without the main thread's help: it is the thread's
    /// own work, whose completion is posted here.
    Job BeginJob();
    /// A job of the current world's dispatcher; without a world, one that waits for nothing.
    static Job BeginJobOfCurrentWorld();
    /// Blocks until every job begun so far has ended. Main thread only.
    void WaitForJobs();
    std::size_t OpenJobCount() const;

private:
    void EndJob();

    mutable std::mutex mutex_;
    std::condition_variable jobEnded_;
    std::vector<Task> queue_;
    std::size_t openJobs_ = 0;
    std::thread::id mainThread_;
};

}  // namespace Engine
