#include "engine/core/DriverTime.h"

#include "engine/core/CpuClock.h"

namespace Engine {
namespace {

// Graphics calls are made on the main thread only.
thread_local std::int64_t total = 0;

}  // namespace

std::int64_t DriverTime::Total() {
    return total;
}

DriverTime::Scope::Scope() : start_(CpuClock::Now()) {}

DriverTime::Scope::~Scope() {
    total += CpuClock::Now() - start_;
}

}  // namespace Engine
