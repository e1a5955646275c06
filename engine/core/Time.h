#pragma once
// Frame time of the current world. Inside FixedUpdate, DeltaTime is the fixed step.

#include <cstdint>

namespace Engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// A smoothed delta, steadier than DeltaTime for motion.
    static float SmoothDeltaTime();
    static float FixedDeltaTime();
    /// Scaled time since start.
    static double TimeSinceStart();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();
};

}  // namespace Engine
