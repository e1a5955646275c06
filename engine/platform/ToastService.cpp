#include "engine/platform/ToastService.h"

#include <algorithm>

#include "engine/core/StateDump.h"
#include "engine/core/World.h"

namespace Engine {

ToastService::~ToastService() {
    if (dumpId_ != 0)
        StateDump::Remove(dumpId_);
}

ToastService& ToastService::Of(World& world) {
    ToastService& service = world.StateOf<ToastService>();
    if (!service.world_)
        service.Attach(world);
    return service;
}

ToastService& ToastService::Current() {
    return Of(World::Current());
}

void ToastService::Attach(World& world) {
    world_ = &world;
    // The world owns this service and its hooks, so `this` outlives both hooks.
    world.AddPhaseHook(FramePhase::Input, [this] { Advance(world_->Clock().unscaledDeltaTime); });
    // Late in the render phase: over everything the cameras drew.
    world.AddPhaseHook(
        FramePhase::Render, [this] { Present(); }, 1000);
    dumpId_ = StateDump::Register("toasts", [this] {
        return nlohmann::ordered_json{{"current", CurrentText()}, {"history", history_}};
    });
}

void ToastService::Show(std::string text, ToastLength length) {
    if (text.empty())
        return;
    history_.push_back(text);
    if (queue_.size() > MAX_WAITING)
        return;
    queue_.push_back({std::move(text), length == ToastLength::Long ? LONG_SECONDS : SHORT_SECONDS});
}

std::string ToastService::CurrentText() const {
    return queue_.empty() ? std::string() : queue_.front().text;
}

ToastView ToastService::CurrentView() const {
    if (queue_.empty())
        return {{}, 0.0f};
    const Entry& e = queue_.front();
    const float edge = std::min(e.elapsed, e.duration - e.elapsed);
    return {e.text, std::clamp(edge / FADE_SECONDS, 0.0f, 1.0f)};
}

void ToastService::Advance(float seconds) {
    if (queue_.empty())
        return;
    Entry& e = queue_.front();
    e.elapsed += std::max(0.0f, seconds);
    // The next toast starts fresh on the following frame, not part-way through a long one.
    if (e.elapsed >= e.duration)
        queue_.pop_front();
}

void ToastService::Present() const {
    if (presenter_ && !queue_.empty())
        presenter_(CurrentView());
}

}  // namespace Engine
