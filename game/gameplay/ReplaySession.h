#pragma once
// The replays of one world: the one asked for (by the command line or the result screen's
// button), which the next gameplay scene plays instead of the player's level, and the latest
// recording, which the result screen offers to watch.

#include <optional>

#include "game/gameplay/Replay.h"

namespace Tavi {

class ReplaySession {
public:
    /// Where a replay came from decides where it goes after the win.
    enum class Origin { CommandLine, ResultScreen };

    struct Request {
        Replay replay;
        Origin origin = Origin::ResultScreen;
    };

    /// The next gameplay scene plays `replay`.
    static void Ask(Replay replay, Origin origin);
    /// The request, taken away so that it is played once.
    static std::optional<Request> Take();
    static bool Asked();

    /// The recording of the level just won (or just watched), null when there is none.
    static const Replay* Latest();
    static void SetLatest(Replay replay);
    static void ClearLatest();
};

}  // namespace Tavi
