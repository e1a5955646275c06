#pragma once
// A world that draws into the shared headless screen and builds scenes from their files, for
// tests that register the game's types with Tavi::RegisterGameContent as the app does.

#include "engine/render/RenderSystem.h"
#include "engine/serialize/SceneFiles.h"
#include "game/gameplay/GameContent.h"
#include "tests/engine/render/RenderTestContext.h"

namespace Testing {

/// The portrait screen of the game, drawn headless.
inline void UseGameScreen(Engine::World& world) {
    Engine::Testing::UseHeadlessScreen(540, 960);
    Engine::RenderSystem::Install(world);
    Engine::InstallSceneFiles(world);
}

}  // namespace Testing
