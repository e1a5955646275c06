/*
 * Reads each value from the clock of the current world at the moment of the call, so results
 * follow a change of the current world. Nothing is cached, and there are no fallback values for
 * the time before a world exists.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace Engine {

float Time::DeltaTime() {
    return World::Current().Clock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return World::Current().Clock().unscaledDeltaTime;
}
float Time::SmoothDeltaTime() {
    return World::Current().Clock().smoothDeltaTime;
}
float Time::FixedDeltaTime() {
    return World::Current().Clock().fixedDeltaTime;
}
double Time::TimeSinceStart() {
    return World::Current().Clock().time;
}
double Time::UnscaledTime() {
    return World::Current().Clock().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return World::Current().Clock().realtime;
}
float Time::TimeScale() {
    return World::Current().Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales are stored as 0.
    World::Current().Clock().timeScale = scale < 0 ? 0 : scale;
}
std::uint64_t Time::FrameCount() {
    return World::Current().Clock().frameCount;
}

}  // namespace Engine
