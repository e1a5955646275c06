// Where the portrait game sits in windows of every shape, and how it is drawn there.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Pillarbox.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/engine/render/TestScenes.h"

namespace Engine {
namespace {

// Checks the game's rectangle as plain arithmetic for a table of window sizes, then draws a
// triangle through a pillarbox in a landscape window and inspects the result. The drawing half
// depends on its order: Prepare with the window's surface, tick the world, Compose, then make the
// window the current surface again before capturing.
struct AreaCase {
    int width, height;
    PillarboxArea expected;
};

class PillarboxAreas : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PillarboxAreas, PortraitWindowsAreTheGameWiderOnesCentreAPhoneShape) {
    const AreaCase& c = GetParam();
    EXPECT_EQ(Pillarbox::GameArea(c.width, c.height), c.expected);
}

// Windows wider than 3:4 get a 9:16 area of full height. For 1920 x 1080 the width is 607.5,
// rounded to 608, and the left edge (1920 - 608) / 2 = 656. For 1537 x 2048 the width is 1152 and
// the left edge 192.5, rounded down to 192.
INSTANTIATE_TEST_SUITE_P(
    Windows, PillarboxAreas,
    ::testing::Values(AreaCase{540, 960, {0, 0, 540, 960}},
                      AreaCase{1080, 2400, {0, 0, 1080, 2400}},
                      AreaCase{1536, 2048, {0, 0, 1536, 2048}},  // 3:4 is still a portrait screen
                      AreaCase{1537, 2048, {192, 0, 1152, 2048}},
                      AreaCase{1920, 1080, {656, 0, 608, 1080}},
                      AreaCase{1000, 1000, {218, 0, 563, 1000}},
                      AreaCase{0, 0, {0, 0, 1, 1}}));  // a minimised window

TEST(PillarboxDrawing, ALandscapeWindowShowsTheGameAsSmoothAsTheWindowItself) {
    constexpr int WIDTH = 200, HEIGHT = 100;
    struct Case {
        int samples;
        bool blendedEdges;
    };
    const Vector3 vertices[] = {{-0.5f, -0.9f, 0}, {0.1f, 0.9f, 0}, {0.5f, -0.9f, 0}};
    for (const Case& c : {Case{0, false}, Case{4, true}}) {
        SCOPED_TRACE(c.samples);
        World world;
        RenderSystem::Install(world);
        Testing::UseHeadlessScreen(WIDTH, HEIGHT, c.samples);
        const ScreenSurface window = Screen::Surface();
        Pillarbox pillarbox;
        pillarbox.Prepare({WIDTH, HEIGHT}, window.dpi, window.framebuffer,
                          window.resolveFramebuffer);
        ASSERT_TRUE(pillarbox.Active());
        EXPECT_EQ(pillarbox.Samples(), c.samples);
        Testing::AddOrthoCamera(1.0f);
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetTriangles(std::vector<int>{0, 1, 2});
        Testing::AddUnlitObject(mesh, Color::Green(), {0, 0, 0});
        world.Tick(1.0f / 60.0f);
        pillarbox.Compose();
        // CaptureScreen has to read the composed window, so its surface is put back first.
        Screen::SetSurface(window);
        const auto picture = RenderSystem::CaptureScreen();

        const PillarboxArea& area = pillarbox.Area();
        int between = 0;
        for (int y = 0; y < area.height; ++y) {
            for (int x = area.x; x < area.x + area.width; ++x) {
                const Color32 p = picture->GetPixel32(x, y);
                // Counts pixels of partly covered green, neither background nor full colour.
                // Without samples hardly any may appear; with four, more than 30 must.
                between += p.g > 0 && p.g < 255 && p.r == 0 ? 1 : 0;
            }
        }
        // The slanted edges cross some two hundred pixels; with samples the covered parts mix.
        EXPECT_EQ(between > 30, c.blendedEdges) << between;
        EXPECT_EQ(picture->GetPixel32(area.x + area.width / 2, area.height / 2),
                  Color32(0, 255, 0, 255));
    }
    // The headless screen is shared between tests, so it goes back to 64 x 64.
    Testing::UseHeadlessScreen(64, 64);
}

}  // namespace
}  // namespace Engine
