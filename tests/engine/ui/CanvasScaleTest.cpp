// How many screen pixels a reference unit takes on the screens players have.

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

struct ScaleCase {
    float width, height;
    CanvasScreenMatch mode;
    float match;
    float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, MatchesWidthHeightOrWhicheverKeepsTheLayoutWhole) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(Canvas::ScaleFor(c.width, c.height, 1080, 1920, c.mode, c.match), c.expected,
                1e-4f);
}

constexpr auto BLEND = CanvasScreenMatch::MatchWidthOrHeight;
constexpr auto EXPAND = CanvasScreenMatch::Expand;

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScale,
    ::testing::Values(ScaleCase{540, 960, EXPAND, 0, 0.5f},             // 9:16: both agree
                      ScaleCase{1080, 2400, EXPAND, 0, 1.0f},           // 9:20: the width
                      ScaleCase{1536, 2048, EXPAND, 0, 2048 / 1920.f},  // 3:4: the height
                      ScaleCase{1080, 1920, BLEND, 0, 1.0f},
                      ScaleCase{1536, 2048, BLEND, 0, 1536 / 1080.f},  // width only, as before
                      ScaleCase{1536, 2048, BLEND, 1, 2048 / 1920.f},
                      // Halfway in log space: the geometric mean of 2 and 0.5.
                      ScaleCase{2160, 960, BLEND, 0.5f, 1.0f},
                      ScaleCase{2160, 960, BLEND, 7, 0.5f},      // clamped to the height
                      ScaleCase{0, 0, EXPAND, 0, 1 / 1920.f}));  // no zero scale

}  // namespace
}  // namespace Engine
