#include "sdk/DependencyChecker.h"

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
    Wait();
    worker_ = std::thread([outcome = outcome_, onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete(outcome);
    });
}

}  // namespace Sdk
