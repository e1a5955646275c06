#pragma once
// Plays a recording back in the gameplay scene that has just started: puts the random source
// and the clock where the recording found them, ignores the player's and the bots' input and
// feeds the recorded events frame by frame, each frame as long as it was.

#include <cstdint>
#include <memory>

#include "game/gameplay/Replay.h"
#include "game/gameplay/ReplaySession.h"

namespace Engine {
class World;
}

namespace Tavi {

class ReplayPlayback {
public:
    /// Seconds of play past the recorded win after which a replay that has not won gives up.
    static constexpr float WIN_PATIENCE = 5.0f;

    ReplayPlayback(Engine::World& world, ReplaySession::Request request);
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;
    ~ReplayPlayback();

    /// Call in the frame the scene starts, before anything draws a random number.
    void Begin();
    /// The frame play began in the recording has come.
    bool PlayDue() const;
    /// Right before play begins.
    void BeforePlay() const;
    /// The recorded win is long past without a win here.
    bool Overdue() const;
    /// Gives the input back to the player; the fingers the recording left down are lifted.
    void End();
    bool Ended() const { return ended_; }

    const Replay& Recording() const { return request_.replay; }
    ReplaySession::Origin Origin() const { return request_.origin; }
    /// Frames since the start, counted as the recording counts them.
    std::uint64_t Frame() const;

private:
    Engine::World& world_;
    ReplaySession::Request request_;
    std::shared_ptr<const Replay> frames_;
    std::uint64_t firstFrame_ = 0;
    int scriptHook_ = -1;
    bool ended_ = false;
};

}  // namespace Tavi
