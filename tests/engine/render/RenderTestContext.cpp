/*
 * Creates one headless GL context on first use and publishes its framebuffers as the engine's
 * screen. RenderTest::SetUp resets that shared screen to 64 by 64 without multisampling before it
 * installs rendering on the test's world, so sizes left by an earlier test do not carry over.
 */
#include "tests/engine/render/RenderTestContext.h"

#include "engine/platform/HeadlessContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace Engine::Testing {

HeadlessContext& SharedHeadlessContext() {
    // Initialised once: if Create returns null, the null is kept and later calls throw again
    // without retrying.
    static std::unique_ptr<HeadlessContext> context = HeadlessContext::Create(64, 64);
    if (!context)
        throw std::runtime_error("no headless GL context");
    return *context;
}

void UseHeadlessScreen(int width, int height, int samples) {
    HeadlessContext& context = SharedHeadlessContext();
    if (context.DrawableSize() != Vector2Int(width, height))
        context.Resize(width, height);
    if (context.Samples() != samples)
        context.SetSamples(samples);
    // The framebuffers are read after any resize or sample change, so the screen gets the current
    // ones.
    Screen::SetSurface(
        {width, height, context.Dpi(), context.ScreenFramebuffer(), context.ResolveFramebuffer()});
}

void RenderTest::SetUp() {
    UseHeadlessScreen(64, 64);
    RenderSystem::Install(world);
}

std::shared_ptr<Texture2D> RenderTest::RenderScreen() {
    world.Tick(1.0f / 60.0f);
    return RenderSystem::CaptureScreen();
}

}  // namespace Engine::Testing
