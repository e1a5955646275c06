#pragma once
// The screen at the root of the engine scene "Gameplay". Every level is played in a fresh
// copy of the scene: moving on reloads it through the scene manager.

#include "engine/core/Ref.h"
#include "game/framework/SceneBase.h"

namespace Tavi {

class Gameplay;

class GameplayScene : public Scene {
public:
    GameplayScene() { aliveAfterClose = false; }

    void Init(const std::any& data) override;
    /// The back key does nothing during play.
    void OnBackButtonPressed() override;

    /// Moves the profile's level by `i` and plays it in a fresh scene.
    void Restart(int i);
    void Next();
    void Prev();
    /// Offers a rewarded video that reloads the level when watched.
    void Skip();
    /// A tool: plays each level of the list once, one reload after another.
    void AutoScreenShot();

    Tavi::Gameplay* Gameplay() const { return gameplay.Get(); }
    void Reflect(Engine::Reflector& r) override;

    // Authored.
    Engine::Ref<Tavi::Gameplay> gameplay;

private:
    Engine::Routine AdvanceByReload();
    static void Reload();
};

}  // namespace Tavi
