// The game binary: parses the command line, opens a window (or a headless surface), runs
// frames at the target rate and writes the requested screenshots.

#include <algorithm>
#include <memory>

#include "app/StartupScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/SdlWindowContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"

namespace {
using namespace Engine;

std::unique_ptr<GraphicsContext> OpenContext(const AppOptions& options) {
    if (options.headless)
        return HeadlessContext::Create(options.width, options.height);
    return SdlWindowContext::Create("Frosting", options.width, options.height);
}

void UpdateScreen(const GraphicsContext& context) {
    const Vector2Int size = context.DrawableSize();
    Screen::SetSurface({size.x, size.y, context.Dpi(), context.ScreenFramebuffer()});
}

bool IsScreenshotFrame(const AppOptions& options, std::uint64_t frame) {
    return !options.screenshotPath.empty() &&
           std::find(options.screenshotAt.begin(), options.screenshotAt.end(), frame) !=
               options.screenshotAt.end();
}
}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = AppOptions::Parse(argc, argv, options))
        return *exitCode;
    if (!options.dataDir.empty())
        DataFolder::SetPath(options.dataDir);
    if (!options.screenshotPath.empty() && options.screenshotAt.empty())
        options.screenshotAt.push_back(options.frames > 0 ? options.frames - 1 : 0);

    std::unique_ptr<GraphicsContext> context = OpenContext(options);
    if (!context) {
        Log::Error("frosting: no graphics context");
        return 1;
    }
    UpdateScreen(*context);
    Random::InitState(options.seed);

    World world;
    RenderSystem::Install(world);
    Frosting::StartupScene::Build();
    // The player's record and counters are read before the first frame.
    Tavi::Profile::Instance();
    Tavi::Statistics::Instance();

    FramePacer pacer(options.headless ? 0 : 60);
    double delta = options.fixedDt > 0 ? options.fixedDt : 1.0 / 60.0;
    int exitCode = 0;
    for (std::uint64_t frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (!context->PumpEvents())
            break;
        UpdateScreen(*context);
        world.Tick(static_cast<float>(delta));
        if (IsScreenshotFrame(options, frame) &&
            !RenderSystem::SaveScreenshot(options.screenshotPath))
            exitCode = 1;
        context->Present();
        const double measured = pacer.EndFrame(!context->HasVsync());
        if (options.fixedDt <= 0 && measured > 0)
            delta = measured;
    }
    if (!options.dumpStatePath.empty() && !StateDump::WriteTo(options.dumpStatePath))
        exitCode = 1;
    world.Quit();
    return exitCode;
}
