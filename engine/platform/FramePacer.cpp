/*
 * Measures the time from one frame end to the next on a steady clock, sleeping first when asked
 * and the frame was short.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace Engine {

void FramePacer::SetTargetFrameRate(int frameRate) {
    targetFrameRate_ = frameRate;
    // A rate of 60 gives about 16.67 ms; zero turns the wait off.
    frameTime_ = frameRate > 0 ? std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(1.0 / frameRate))
                               : Clock::duration::zero();
}

double FramePacer::EndFrame(bool sleep) {
    Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0.0;
    }
    if (sleep && frameTime_ > Clock::duration::zero() && now - last_ < frameTime_) {
        std::this_thread::sleep_until(last_ + frameTime_);
        now = Clock::now();
    }
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    // Counted from the real end, so a late frame is not made up by shorter ones.
    last_ = now;
    return elapsed;
}

}  // namespace Engine
