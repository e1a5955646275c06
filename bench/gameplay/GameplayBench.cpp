// CPU time per frame of piping levels played headless at phone size, as the game runs them:
// the boot scene's services and screens, the gameplay scene with its UI, the cake, the guide
// line, the growing cream and the bag, driven by the perfect bot through the on-screen
// buttons. Each iteration is one frame; after each win the bot moves on to the next level.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/ui/UIComponents.h"
#include "game/audio/SoundComponents.h"
#include "game/economy/EconomyComponents.h"
#include "game/framework/Autoplay.h"
#include "game/framework/FrameworkComponents.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/gameplay/LevelHistory.h"
#include "game/render/CakeComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/tools/piping/PipingComponents.h"

namespace {
using namespace Engine;

void RegisterContent() {
    RegisterRenderContent();
    RegisterUIComponents();
    RegisterPhysicsComponents();
    RegisterAudioComponents();
    RegisterAnimationComponents();
    Tavi::RegisterFrameworkComponents();
    Tavi::RegisterServicesComponents();
    Tavi::RegisterEconomyComponents();
    Tavi::RegisterScreensComponents();
    Tavi::RegisterSoundComponents();
    Tavi::RegisterCakeComponents();
    Tavi::RegisterPipingComponents();
    Tavi::RegisterGameplayComponents();
}

void BM_PipingLevelFrame(benchmark::State& state) {
    // One context for the process: cached pictures and meshes keep their GL objects across runs.
    static const std::unique_ptr<HeadlessContext> context = HeadlessContext::Create(540, 960);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Screen::SetSurface({540, 960, context->Dpi(), context->ScreenFramebuffer()});
    Log::SetPrintLevel(LogLevel::Error);
    RegisterContent();
    Tavi::Autoplay::SetCommandLine("perfect", 0);
    const auto data = std::filesystem::temp_directory_path() / "frosting-bench-gameplay";
    std::filesystem::remove_all(data);
    DataFolder::SetPath(data);
    {
        World world;
        RenderSystem::Install(world);
        InstallSceneFiles(world);
        world.LoadSceneNow("GameManager");
        for (auto _ : state) {
            world.Tick(1.0f / 60.0f);
            context->Present();
        }
        state.counters["levels"] = static_cast<double>(Tavi::LevelHistory::Records().size());
        world.Quit();
    }
    std::filesystem::remove_all(data);
    DataFolder::ResetPath();
}
BENCHMARK(BM_PipingLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(20.0);

}  // namespace

BENCHMARK_MAIN();
