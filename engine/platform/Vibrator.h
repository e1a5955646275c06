#pragma once
// One-shot vibrations of a given length and strength. Every request is recorded (tests,
// `--dump-state`); on the desktop it rumbles attached game controllers.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace Engine {

class GamepadRumble;
class World;

struct VibrationRequest {
    int durationMs = 0;
    /// 1..255; 0 asks for nothing.
    int amplitude = 0;
    std::uint64_t frame = 0;
};

class Vibrator {
public:
    /// Length and strength of the plain device vibration.
    static constexpr int DEFAULT_DURATION_MS = 400;
    static constexpr int DEFAULT_AMPLITUDE = 255;
    /// Only the newest requests are kept; RequestCount() counts them all.
    static constexpr std::size_t KEPT_REQUESTS = 256;

    Vibrator();
    ~Vibrator();
    Vibrator(const Vibrator&) = delete;
    Vibrator& operator=(const Vibrator&) = delete;

    /// The vibrator of `world` (created on first use, main thread).
    static Vibrator& Of(World& world);
    static Vibrator& Current();

    /// Durations are clamped to 0..10000 ms and amplitudes to 0..255; a request with either
    /// at 0 is recorded but does not vibrate.
    void Vibrate(int durationMs, int amplitude);
    /// The plain device vibration.
    void Vibrate() { Vibrate(DEFAULT_DURATION_MS, DEFAULT_AMPLITUDE); }

    const std::deque<VibrationRequest>& Requests() const { return requests_; }
    std::uint64_t RequestCount() const { return requestCount_; }
    void ClearRequests();

private:
    std::unique_ptr<GamepadRumble> rumble_;
    std::deque<VibrationRequest> requests_;
    std::uint64_t requestCount_ = 0;
    World* world_ = nullptr;
    int dumpId_ = 0;
};

}  // namespace Engine
