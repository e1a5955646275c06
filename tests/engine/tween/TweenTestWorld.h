#pragma once
// A world to tick in tests: steps are powers of two so that time adds up exactly.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

namespace Engine::Testing {

class TweenTestWorld : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 64.0f;

    /// Ticks frames of `step` seconds until `seconds` have passed.
    void Run(float seconds, float step = STEP) {
        const long frames = std::lround(seconds / step);
        for (long i = 0; i < frames; ++i)
            world.Tick(step);
    }

    World world;
};

}  // namespace Engine::Testing
