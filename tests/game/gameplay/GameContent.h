#pragma once
// Every content type of the game registered once, as the app does at start, and a world that
// draws into the shared headless screen and builds scenes from their files.

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/ui/UIComponents.h"
#include "game/audio/SoundComponents.h"
#include "game/economy/EconomyComponents.h"
#include "game/framework/FrameworkComponents.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/render/CakeComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/tools/fill/FillComponents.h"
#include "game/tools/piping/PipingComponents.h"
#include "game/tools/sprinkles/SprinklesComponents.h"
#include "tests/engine/render/RenderTestContext.h"

namespace Testing {

inline void RegisterGameContent() {
    Engine::RegisterRenderContent();
    Engine::RegisterUIComponents();
    Engine::RegisterPhysicsComponents();
    Engine::RegisterAudioComponents();
    Engine::RegisterAnimationComponents();
    Tavi::RegisterFrameworkComponents();
    Tavi::RegisterServicesComponents();
    Tavi::RegisterEconomyComponents();
    Tavi::RegisterScreensComponents();
    Tavi::RegisterSoundComponents();
    Tavi::RegisterCakeComponents();
    Tavi::RegisterPipingComponents();
    Tavi::RegisterFillComponents();
    Tavi::RegisterSprinklesComponents();
    Tavi::RegisterGameplayComponents();
}

/// The portrait screen of the game, drawn headless.
inline void UseGameScreen(Engine::World& world) {
    Engine::Testing::UseHeadlessScreen(540, 960);
    Engine::RenderSystem::Install(world);
    Engine::InstallSceneFiles(world);
}

}  // namespace Testing
