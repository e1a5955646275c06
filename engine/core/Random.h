#pragma once
// The engine's seeded random source (main thread). The same seed gives the same run.

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class Random {
public:
    /// The generator's whole state: saved and restored, it repeats the same draws.
    using Words = std::array<std::uint64_t, 4>;

    static void InitState(std::uint64_t seed);
    /// The seed of the last InitState.
    static std::uint64_t Seed();
    /// The state InitState(seed) would set, leaving the current one alone.
    static Words StateOfSeed(std::uint64_t seed);
    static Words GetState();
    static void SetState(const Words& words);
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
