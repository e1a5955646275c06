#pragma once
// Holds the current phase of a level; the controller drives it once per frame.

namespace Tavi {

class GameState;

class GameStateManager {
public:
    GameState* CurrentState() const { return currentState; }

    /// Re-entering the current state is ignored; otherwise the old state exits first.
    void ChangeState(GameState* nextState);
    /// Runs the current state's per-frame step, if there is one.
    void Execute();

private:
    GameState* currentState = nullptr;
};

}  // namespace Tavi
