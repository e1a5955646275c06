#pragma once
// Records the level being played, from the frame its gameplay scene starts to the win: the
// random source and the clock at the start, the input events as they reach the input, and
// each frame's length when frames are not of a fixed length. Dropped unkept if the scene goes
// before the win.

#include <cstdint>
#include <memory>
#include <string>

#include "game/gameplay/Replay.h"

namespace Engine {
class World;
}

namespace Tavi {

class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;
    ~ReplayRecorder();

    /// Call in the frame the scene starts, before anything draws a random number.
    void Begin(Engine::World& world, int level);
    void SetLevel(std::string entry, std::string templateName);
    /// The first call marks where play began; input before it (the home screen's) is left out.
    void MarkPlay();
    /// The recording of the win, null when nothing was recorded.
    std::optional<Replay> Finish(const LevelRecord& won);
    bool Recording() const { return state_ != nullptr; }

private:
    struct State;

    std::shared_ptr<State> state_;
};

}  // namespace Tavi
