/*
 * Runs the completion callback on a worker thread, one check at a time.
 */
#include "sdk/DependencyChecker.h"

#include "engine/platform/MainThreadDispatcher.h"

namespace Sdk {

DependencyChecker::~DependencyChecker() {
    Wait();
}

void DependencyChecker::Wait() {
    if (worker_.joinable())
        worker_.join();
}

void DependencyChecker::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> onComplete) {
    // Assigning over a joinable std::thread terminates the process, so an earlier check is joined
    // first.
    Wait();
    // The outcome is copied, so a later SetOutcome leaves this check unchanged.
    worker_ = std::thread([outcome = outcome_,
                           job = Engine::MainThreadDispatcher::BeginJobOfCurrentWorld(),
                           onComplete = std::move(onComplete)]() mutable {
        if (onComplete)
            onComplete(outcome);
        job.End();
    });
}

}  // namespace Sdk
