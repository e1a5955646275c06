#pragma once
// Time spent inside graphics driver calls on the main thread (draws, uploads, shader builds,
// read-backs). Frame statistics leave it out: it is the driver's work, not ours.

#include <cstdint>

namespace Engine {

class DriverTime {
public:
    /// Nanoseconds inside driver calls since the start, by CpuClock.
    static std::int64_t Total();

    /// Wraps one driver call or a short run of them.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::int64_t start_;
    };
};

}  // namespace Engine
