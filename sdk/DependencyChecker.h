#pragma once
// The remote services' check of the platform libraries they need. Completes on a worker thread,
// as a job of the current world's main-thread dispatcher (a deterministic run waits for it).

#include <functional>
#include <thread>

namespace Sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};

class DependencyChecker {
public:
    explicit DependencyChecker(DependencyStatus outcome = DependencyStatus::Available)
        : outcome_(outcome) {}
    ~DependencyChecker();
    DependencyChecker(const DependencyChecker&) = delete;
    DependencyChecker& operator=(const DependencyChecker&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);
    void SetOutcome(DependencyStatus outcome) { outcome_ = outcome; }
    void Wait();

private:
    DependencyStatus outcome_;
    std::thread worker_;
};

}  // namespace Sdk
