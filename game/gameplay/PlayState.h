#pragma once
// Playing: the level is driven one frame at a time; no interstitial may interrupt.

#include "game/gameplay/GameState.h"

namespace Tavi {

class Gameplay;

class PlayState : public GameState {
public:
    explicit PlayState(Gameplay& gameplay) : gameplay(gameplay) {}

    void Enter() override;
    void Execute() override;
    void Exit() override;
    const char* Name() const override { return "play"; }

private:
    void DriveLevel();

    Gameplay& gameplay;
};

}  // namespace Tavi
