#include "game/gameplay/ReplayRecorder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Tavi {

struct ReplayRecorder::State {
    Engine::World* world = nullptr;
    Replay replay;
    /// The frame that is frame 0 of the recording.
    std::uint64_t firstFrame = 0;
    bool played = false;
    bool overflowed = false;

    std::uint64_t Frame() const {
        const std::uint64_t now = world->Clock().frameCount;
        return now >= firstFrame ? now - firstFrame : 0;
    }

    void Overflow() {
        if (!std::exchange(overflowed, true))
            Engine::Log::Warning("Replay: the level runs too long to be recorded");
    }

    void See(const Engine::InputEvent& event) {
        if (overflowed)
            return;
        // Before play only the current frame's events are kept: those of the fingers that
        // begin play belong to it.
        if (!played && !replay.events.empty() && replay.events.back().frame != Frame())
            replay.events.clear();
        if (replay.events.size() >= Replay::MAX_EVENTS) {
            Overflow();
            return;
        }
        replay.events.push_back({Frame(), event});
    }

    void TimeFrame() {
        if (overflowed)
            return;
        if (replay.frameTimes.size() >= Replay::MAX_FRAMES) {
            Overflow();
            return;
        }
        replay.frameTimes.push_back(world->Clock().unscaledDeltaTime);
    }
};

ReplayRecorder::~ReplayRecorder() = default;

void ReplayRecorder::Begin(Engine::World& world, int level) {
    state_ = std::make_shared<State>();
    State& state = *state_;
    state.world = &world;
    const Engine::FrameClock& clock = world.Clock();
    state.firstFrame = clock.frameCount + 1;
    Replay& replay = state.replay;
    replay.seed = Engine::Random::Seed();
    replay.level = level;
    replay.randomAtStart = Engine::Random::GetState();
    replay.fixedLag = clock.time - clock.fixedTime;
    replay.smoothDeltaTime = clock.smoothDeltaTime;
    replay.timeScale = clock.timeScale;
    // A run of fixed frames is replayed with that frame; otherwise every frame's length is
    // kept, since the sprinkles' physics steps follow the frames.
    if (clock.deterministic)
        replay.fixedDt = clock.unscaledDeltaTime;

    // Weak: a recording dropped with its scene leaves the hooks idle until the next one.
    const std::weak_ptr<State> weak = state_;
    Engine::InputSystem::Of(world).SetObserver([weak](const Engine::InputEvent& event) {
        if (const auto alive = weak.lock())
            alive->See(event);
    });
    if (replay.fixedDt <= 0.0) {
        auto hook = std::make_shared<int>(0);
        *hook = world.AddPhaseHook(
            Engine::FramePhase::Input,
            [weak, hook, &world] {
                if (const auto alive = weak.lock())
                    alive->TimeFrame();
                else
                    world.RemovePhaseHook(*hook);
            },
            Engine::InputSystem::PHASE_ORDER - 20);
    }
}

void ReplayRecorder::SetLevel(std::string entry, std::string templateName) {
    if (!state_)
        return;
    state_->replay.levelEntry = std::move(entry);
    state_->replay.templateName = std::move(templateName);
}

void ReplayRecorder::MarkPlay() {
    if (!state_ || state_->played)
        return;
    State& state = *state_;
    state.played = true;
    state.replay.playFrame = state.Frame();
    state.replay.randomAtPlay = Engine::Random::GetState();
    // This frame's events, which took effect before play began, stay: a press on a colour
    // button starts play with its own touch.
    std::erase_if(state.replay.events, [&state](const Engine::ScriptedEvent& e) {
        return e.frame != state.replay.playFrame;
    });
}

std::optional<Replay> ReplayRecorder::Finish(const LevelRecord& won) {
    const std::shared_ptr<State> state = std::move(state_);
    if (!state || !state->played || state->overflowed || state->replay.levelEntry.empty())
        return std::nullopt;
    Replay replay = std::move(state->replay);
    replay.winFrame = state->Frame();
    replay.match = won.match;
    replay.steps = won.steps;
    return replay;
}

}  // namespace Tavi
