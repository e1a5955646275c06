#include "engine/platform/MainThreadDispatcher.h"

#include <cassert>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// Per-world slot; the hook is installed once, the first time the world's dispatcher is asked for.
struct DispatcherSlot {
    std::shared_ptr<MainThreadDispatcher> dispatcher;
};

}  // namespace

MainThreadDispatcher::MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {}

std::shared_ptr<MainThreadDispatcher> MainThreadDispatcher::Of(World& world) {
    DispatcherSlot& slot = world.StateOf<DispatcherSlot>();
    if (!slot.dispatcher) {
        slot.dispatcher = std::make_shared<MainThreadDispatcher>();
        // The world owns both the slot and the hook, so the raw pointer cannot outlive it.
        MainThreadDispatcher* dispatcher = slot.dispatcher.get();
        world.AddPhaseHook(
            FramePhase::Input, [dispatcher] { dispatcher->Drain(); }, -1000);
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

}  // namespace Engine
