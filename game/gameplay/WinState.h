#pragma once
// The level is won: the progress is saved and the result screen opens (a replay's win only
// opens it). Left only by reloading the gameplay scene.

#include "game/gameplay/GameState.h"

namespace Tavi {

class Gameplay;

class WinState : public GameState {
public:
    explicit WinState(Gameplay& gameplay) : gameplay(gameplay) {}

    void Enter() override;
    const char* Name() const override { return "win"; }

private:
    static void OpenResult();

    Gameplay& gameplay;
};

}  // namespace Tavi
