/*
 * Holds the replay asked for and the latest recording as state of the current world, so each world
 * has its own pair. Without a current world, setters do nothing and queries answer empty.
 */
#include "game/gameplay/ReplaySession.h"

#include <utility>

#include "engine/core/World.h"

namespace Tavi {

namespace {

struct SessionState {
    std::optional<ReplaySession::Request> asked;
    std::optional<Replay> latest;
};

SessionState* Current() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? &world->StateOf<SessionState>() : nullptr;
}

}  // namespace

void ReplaySession::Ask(Replay replay, Origin origin) {
    // A second request before Take replaces the first.
    if (SessionState* state = Current())
        state->asked = Request{std::move(replay), origin};
}

std::optional<ReplaySession::Request> ReplaySession::Take() {
    SessionState* state = Current();
    if (!state)
        return std::nullopt;
    // Empties the slot while returning it, so a second Take finds nothing.
    return std::exchange(state->asked, std::nullopt);
}

bool ReplaySession::Asked() {
    const SessionState* state = Current();
    return state && state->asked;
}

// Points into the world's state: SetLatest or ClearLatest changes or ends what it refers to, so
// copy it to keep it.
const Replay* ReplaySession::Latest() {
    const SessionState* state = Current();
    return state && state->latest ? &*state->latest : nullptr;
}

void ReplaySession::SetLatest(Replay replay) {
    if (SessionState* state = Current())
        state->latest = std::move(replay);
}

void ReplaySession::ClearLatest() {
    if (SessionState* state = Current())
        state->latest.reset();
}

}  // namespace Tavi
