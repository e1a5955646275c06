/*
 * Drives a world from a recording. Begin restores the random source and clock, then installs a
 * frame-time source and a script of the recorded events; End takes both out again and returns the
 * input. In between, the owner polls PlayDue, calls BeforePlay as play starts, and watches
 * Overdue.
 */
#include "game/gameplay/ReplayPlayback.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Tavi {

ReplayPlayback::ReplayPlayback(Engine::World& world, ReplaySession::Request request)
    : world_(world), request_(std::move(request)) {}

ReplayPlayback::~ReplayPlayback() = default;

void ReplayPlayback::Begin() {
    const Replay& replay = request_.replay;
    Engine::Random::SetState(replay.randomAtStart);
    Engine::FrameClock& clock = world_.Clock();
    // The fixed steps fall between the same frames as they did.
    clock.fixedTime = clock.time - replay.fixedLag;
    clock.smoothDeltaTime = replay.smoothDeltaTime;
    clock.timeScale = replay.timeScale;
    firstFrame_ = clock.frameCount + 1;

    // Shared with the source below, which may outlive this object; only the fields FrameTime reads
    // are copied.
    auto frames = std::make_shared<Replay>();
    frames->fixedDt = replay.fixedDt;
    frames->frameTimes = replay.frameTimes;
    frames_ = frames;
    const std::uint64_t first = firstFrame_;
    Engine::World* world = &world_;
    world_.SetFrameTimeSource([frames, first, world](float) {
        // Asked for the coming frame, hence the + 1: begun at frame 100, `first` is 101 and the
        // first answer is for recorded frame 0.
        const std::uint64_t frame = world->Clock().frameCount + 1;
        return frames->FrameTime(frame >= first ? frame - first : 0);
    });

    Engine::InputSystem& input = Engine::InputSystem::Of(world_);
    input.SetLiveInputIgnored(true);
    input.SetObserver(nullptr);
    scriptHook_ = Engine::InputScript::FromEvents(replay.events).Play(world_);
}

std::uint64_t ReplayPlayback::Frame() const {
    const std::uint64_t now = world_.Clock().frameCount;
    return now >= firstFrame_ ? now - firstFrame_ : 0;
}

bool ReplayPlayback::PlayDue() const {
    return !ended_ && Frame() >= request_.replay.playFrame;
}

void ReplayPlayback::BeforePlay() const {
    Engine::Random::SetState(request_.replay.randomAtPlay);
}

bool ReplayPlayback::Overdue() const {
    const Replay& replay = request_.replay;
    const float frame = replay.FrameTime(replay.winFrame);
    // At 60 frames a second this is about 300 frames. The floor of a millisecond avoids dividing
    // by zero and caps the wait near 5000.
    const auto patience = static_cast<std::uint64_t>(WIN_PATIENCE / std::max(frame, 1e-3f));
    return !ended_ && Frame() > replay.winFrame + patience;
}

void ReplayPlayback::End() {
    if (std::exchange(ended_, true))
        return;
    world_.SetFrameTimeSource(nullptr);
    world_.RemovePhaseHook(scriptHook_);
    Engine::InputSystem& input = Engine::InputSystem::Of(world_);
    input.SetLiveInputIgnored(false);
    input.QueueReleaseAll();
}

}  // namespace Tavi
