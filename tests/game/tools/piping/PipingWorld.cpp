/*
 * Prepares the surroundings that the piping tests share: a temporary data folder, a small headless
 * screen, registered components and fresh brush settings. Derived fixtures call this SetUp first
 * and then build their bag and steps, and they advance time through Run or by ticking the world.
 */
#include "tests/game/tools/piping/PipingWorld.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/ui/UIComponents.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/render/CakeComponents.h"
#include "game/decoration/BrushConfig.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PipingComponents.h"
#include "tests/engine/render/RenderTestContext.h"

namespace Tavi::Testing {

void PipingWorld::SetUp() {
    Engine::DataFolder::SetPath(folder.Path());
    Engine::Testing::UseHeadlessScreen(64, 64);
    Engine::RenderSystem::Install(world);
    Engine::RegisterRenderContent();
    Engine::RegisterPhysicsComponents();
    Engine::RegisterUIComponents();
    RegisterCakeComponents();
    RegisterPipingComponents();
    RegisterGameplayComponents();
    BrushConfig::SetInstance(nullptr);
}

void PipingWorld::TearDown() {
    // The path is set globally, so it is put back before the fixture's temporary folder goes away.
    Engine::DataFolder::ResetPath();
}

PastryBag* PipingWorld::MakeBag() {
    auto* bag =
        Engine::Instantiate<PastryBag>(Engine::Resources::Load<Engine::Template>("PastryBag"));
    // A failed load is returned as null, so callers have to check the result.
    if (bag)
        bag->Init(PastryBag::DEFAULT_SKIN);
    return bag;
}

void PipingWorld::Run(float total, float frame) {
    // The small margin stops rounding from adding a frame: 0.1 s gives six frames, not seven. A
    // total that is not a whole number of frames is rounded up, so 0.02 s runs two.
    for (float t = 0; t < total - 1e-6f; t += frame)
        world.Tick(frame);
}

}  // namespace Tavi::Testing
