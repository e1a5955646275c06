/*
 * Records vibration requests per world and passes each one on to the game controllers. Vibrate()
 * clamps the values first, so the record and the rumble get the same numbers.
 */
#include "engine/platform/Vibrator.h"

#include <algorithm>

#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/GamepadRumble.h"

namespace Engine {

namespace {
constexpr int MAX_DURATION_MS = 10000;
}

// Defined here, like the destructor, because the unique_ptr needs the complete GamepadRumble,
// which the header only declares.
Vibrator::Vibrator() : rumble_(std::make_unique<GamepadRumble>()) {}

Vibrator::~Vibrator() {
    if (dumpId_ != 0)
        StateDump::Remove(dumpId_);
}

Vibrator& Vibrator::Of(World& world) {
    Vibrator& vibrator = world.StateOf<Vibrator>();
    // An unset world_ marks the first use, so the dump is registered once.
    if (!vibrator.world_) {
        vibrator.world_ = &world;
        vibrator.dumpId_ = StateDump::Register("vibrations", [&vibrator] {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const VibrationRequest& r : vibrator.requests_)
                list.push_back(
                    {{"durationMs", r.durationMs}, {"amplitude", r.amplitude}, {"frame", r.frame}});
            return nlohmann::ordered_json{{"count", vibrator.requestCount_}, {"recent", list}};
        });
    }
    return vibrator;
}

Vibrator& Vibrator::Current() {
    return Of(World::Current());
}

void Vibrator::Vibrate(int durationMs, int amplitude) {
    VibrationRequest request;
    request.durationMs = std::clamp(durationMs, 0, MAX_DURATION_MS);
    request.amplitude = std::clamp(amplitude, 0, 255);
    request.frame = world_ ? world_->Clock().frameCount : 0;
    requests_.push_back(request);
    // One request enters per call, so dropping one is enough: after 300 calls the newest 256
    // remain and the count is 300.
    if (requests_.size() > KEPT_REQUESTS)
        requests_.pop_front();
    ++requestCount_;
    rumble_->Rumble(request.durationMs, request.amplitude);
}

void Vibrator::ClearRequests() {
    requests_.clear();
    requestCount_ = 0;
}

}  // namespace Engine
