#pragma once
// The engine's seeded random source (main thread). The same seed gives the same run.

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    /// In [0, 1].
    static float Value();
    /// In [min, max].
    static float Range(float min, float max);
    /// In [min, max); min when max <= min.
    static int Range(int min, int max);
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static std::uint64_t NextBits();
};

}  // namespace Engine
