// Presenting a headless frame: it waits until the frame is drawn, so neither queued frames nor
// a frame in flight hold their draws in the driver, and leaves what was drawn readable.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>

#include "engine/platform/HeadlessContext.h"
#include "engine/render/Color32.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestContext.h"

namespace Engine {
namespace {

struct PresentCase {
    int samples;
    int width, height;
    int resizedWidth, resizedHeight;
};

class HeadlessPresent : public ::testing::TestWithParam<PresentCase> {
protected:
    void TearDown() override { Testing::UseHeadlessScreen(64, 64); }

    // Many scissored clears, so that the frame takes the driver's threads a while to draw.
    static void Draw(HeadlessContext& context, Color32 color) {
        glBindFramebuffer(GL_FRAMEBUFFER, context.ScreenFramebuffer());
        const Vector2Int size = context.DrawableSize();
        glEnable(GL_SCISSOR_TEST);
        for (int layer = 0; layer < 64; ++layer) {
            const float shade = static_cast<float>(layer) / 64.0f;
            glClearColor(shade, 1.0f - shade, shade, 1.0f);
            glScissor(layer % 2, 0, size.x - 1, size.y);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f);
        glScissor(1, 0, size.x - 1, size.y);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

TEST_P(HeadlessPresent, EachFrameIsDrawnWhenPresentedAndTheLastReadsBackAsDrawn) {
    const PresentCase& c = GetParam();
    Testing::UseHeadlessScreen(c.width, c.height, c.samples);
    HeadlessContext& context = Testing::SharedHeadlessContext();
    const std::array<Color32, 4> frames{Color32{255, 0, 0, 255}, Color32{0, 255, 0, 255},
                                        Color32{0, 0, 255, 255}, Color32{255, 255, 0, 255}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Halfway through, the surface is reallocated between frames.
        if (i == frames.size() / 2)
            Testing::UseHeadlessScreen(c.resizedWidth, c.resizedHeight, c.samples);
        Draw(context, frames[i]);
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        context.Present();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << i;
        // Asked without waiting, and nothing was read back that would have waited.
        GLint status = GL_UNSIGNALED;
        glGetSynciv(drawn, GL_SYNC_STATUS, 1, nullptr, &status);
        EXPECT_EQ(status, GL_SIGNALED) << "frame " << i << " still being drawn";
        glDeleteSync(drawn);
    }
    const auto screen = RenderSystem::CaptureScreen();
    EXPECT_EQ(screen->GetPixel32(1, 0), frames.back());
    EXPECT_EQ(screen->GetPixel32(screen->Width() - 1, screen->Height() - 1), frames.back());
}

INSTANTIATE_TEST_SUITE_P(Surfaces, HeadlessPresent,
                         ::testing::Values(PresentCase{0, 64, 64, 32, 48},
                                           PresentCase{4, 64, 64, 96, 40},
                                           PresentCase{4, 540, 960, 540, 960}));

}  // namespace
}  // namespace Engine
