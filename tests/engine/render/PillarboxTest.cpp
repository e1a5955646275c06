// Where the portrait game sits in windows of every shape.

#include <gtest/gtest.h>

#include "engine/render/Pillarbox.h"

namespace Engine {
namespace {

struct AreaCase {
    int width, height;
    PillarboxArea expected;
};

class PillarboxAreas : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PillarboxAreas, PortraitWindowsAreTheGameWiderOnesCentreAPhoneShape) {
    const AreaCase& c = GetParam();
    EXPECT_EQ(Pillarbox::GameArea(c.width, c.height), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PillarboxAreas,
    ::testing::Values(AreaCase{540, 960, {0, 0, 540, 960}},
                      AreaCase{1080, 2400, {0, 0, 1080, 2400}},
                      AreaCase{1536, 2048, {0, 0, 1536, 2048}},  // 3:4 is still a portrait screen
                      AreaCase{1537, 2048, {192, 0, 1152, 2048}},
                      AreaCase{1920, 1080, {656, 0, 608, 1080}},
                      AreaCase{1000, 1000, {218, 0, 563, 1000}},
                      AreaCase{0, 0, {0, 0, 1, 1}}));  // a minimised window

}  // namespace
}  // namespace Engine
