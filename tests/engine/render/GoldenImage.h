#pragma once
// Compares a rendered image with a checked-in golden PNG of tests/engine/render/golden.
// On a mismatch the actual image is written to the build folder for inspection; with
// FROSTING_UPDATE_GOLDENS=1 in the environment the golden is (re)written instead.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture2D.h"

namespace Engine::Testing {

struct GoldenTolerance {
    /// Largest per-channel difference (0-255) a pixel may have and still match.
    int channel = 8;
    /// Share of pixels allowed beyond it (rasterisation differences at edges).
    double outlierFraction = 0.002;
};

::testing::AssertionResult MatchesGolden(const Texture2D& actual, const std::string& name,
                                         GoldenTolerance tolerance = {});

}  // namespace Engine::Testing
