/*
 * Switches between borrowed state pointers, running Exit on the old one before Enter on the new
 * one; null means no state.
 */
#include "game/gameplay/GameStateManager.h"

#include "game/gameplay/GameState.h"

namespace Tavi {

void GameStateManager::ChangeState(GameState* nextState) {
    if (nextState == currentState)
        return;
    if (currentState)
        currentState->Exit();
    // Stored before Enter runs, so code called from Enter already sees the new state as current.
    currentState = nextState;
    if (currentState)
        currentState->Enter();
}

void GameStateManager::Execute() {
    if (currentState)
        currentState->Execute();
}

}  // namespace Tavi
