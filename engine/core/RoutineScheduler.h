#pragma once
// Keeps the started routines of one world and resumes them at their phase of the frame.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class Behaviour;

enum class RoutineWait { None, NextFrame, EndOfFrame, Seconds, Realtime, Until };

struct RoutineEntry {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    ObjectId ownerId = 0;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait ends
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;
    std::function<bool()> condition;
    std::uint64_t suspendedFrame = 0;
    bool stopped = false;
    bool running = false;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAllOwnedBy(const Behaviour* owner);
    bool IsRunning(std::uint64_t id) const;
    std::size_t Count() const;

    /// After Update: next-frame, timed and condition waits.
    void ResumeFrameWaits(std::uint64_t frame, double time, double realtime);
    /// After rendering.
    void ResumeEndOfFrame();

    // Called by the awaitables.
    void Suspend(RoutineEntry& entry, std::coroutine_handle<> leaf, RoutineWait wait,
                 double until = 0.0, std::function<bool()> condition = {});
    double Time() const { return time_; }
    double Realtime() const { return realtime_; }
    void SetClock(std::uint64_t frame, double time, double realtime);

private:
    void Resume(RoutineEntry& entry);
    void Sweep();
    bool Due(const RoutineEntry& entry) const;

    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;
    double time_ = 0.0;
    double realtime_ = 0.0;
    int resumeDepth_ = 0;
};

}  // namespace Engine
