#pragma once
// Paused: the level is simply not driven.

#include "game/gameplay/GameState.h"

namespace Tavi {

class PauseState : public GameState {
public:
    const char* Name() const override { return "pause"; }
};

}  // namespace Tavi
