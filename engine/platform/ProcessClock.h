#pragma once
// Clocks of this process for frame statistics: the calling thread's CPU time, and the time
// since the process was started by the system (before the loader ran).

#include <cstdint>
#include <optional>

namespace Engine::ProcessClock {

/// CPU time of the calling thread in nanoseconds: time other processes take on a busy machine
/// does not count, nor time the thread sleeps or waits.
std::int64_t ThreadCpuNanoseconds();

/// Milliseconds of CPU time of the whole process, every thread (the driver's workers too) and
/// the loader before `main`: what a start costs, whatever else the machine is running.
double ProcessCpuMilliseconds();

/// Milliseconds of wall time since the kernel started this process, to the resolution of its
/// clock ticks (10 ms on most systems); none where the system does not tell.
std::optional<double> MillisecondsSinceStart();

}  // namespace Engine::ProcessClock
