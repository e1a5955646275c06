#pragma once
// Decorating the cake box after every sixth level. The box and its surface arrive with the
// cake boxes; until then the state only marks that the box sequence was entered.

#include "game/gameplay/GameState.h"

namespace Tavi {

class BoxState : public GameState {
public:
    const char* Name() const override { return "box"; }
};

}  // namespace Tavi
