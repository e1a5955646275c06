#pragma once
// One phase of a level in the gameplay scene (setting up, playing, paused, won, boxing).

namespace Tavi {

class GameState {
public:
    virtual ~GameState() = default;

    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Execute() {}

    /// Short lower-case name for logs and the state dump ("play").
    virtual const char* Name() const = 0;
};

}  // namespace Tavi
