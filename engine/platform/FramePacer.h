#pragma once
// Keeps frames to the target frame rate: measures each frame and, when presenting does not
// already wait for the display, sleeps away the rest of the frame's time.

#include <chrono>

namespace Engine {

class FramePacer {
public:
    /// targetFrameRate <= 0 runs as fast as possible.
    explicit FramePacer(int targetFrameRate = 60) { SetTargetFrameRate(targetFrameRate); }

    void SetTargetFrameRate(int frameRate);
    int TargetFrameRate() const { return targetFrameRate_; }
    /// Seconds since the previous call (0 on the first), after waiting for the frame slot.
    double EndFrame(bool sleep);

private:
    using Clock = std::chrono::steady_clock;
    int targetFrameRate_ = 60;
    Clock::duration frameTime_{};
    Clock::time_point last_{};
    bool started_ = false;
};

}  // namespace Engine
