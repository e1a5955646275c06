#pragma once
// Decorating the cake box after every sixth level: the box carries its own lid surface and
// pencil; the state drives the lid one frame at a time and, once it is done, swings the box
// and offers the upgrade.

#include "game/gameplay/GameState.h"

namespace Tavi {

class Gameplay;

class BoxState : public GameState {
public:
    explicit BoxState(Gameplay& gameplay) : gameplay(gameplay) {}

    void Enter() override;
    void Execute() override;
    const char* Name() const override { return "box"; }

private:
    void FinishBox();

    Gameplay& gameplay;
};

}  // namespace Tavi
