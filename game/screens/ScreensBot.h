#pragma once
// The bot's hands on the screens around a level, through the real input path: on the result
// screen it presses "next" once the buttons are up ("rewards" mode: it replays the first
// level once, then asks for the doubled reward and watches the test video to its end), it
// closes the test network's full-screen ads when their close button shows, and it ends the
// run once the result screens have moved on the number of levels asked for. Starting a level
// from the home screen and playing the steps are the gameplay bot's.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Tavi {

class UIResult;

class ScreensBot : public Engine::Behaviour {
public:
    enum class Mode { Next, Rewards };
    static constexpr int TAP_FINGER = 98;
    /// Frames between two taps of the bot.
    static constexpr std::uint64_t TAP_SPACING_FRAMES = 10;
    /// Seconds a result screen waits for the doubled reward before the bot presses "next".
    static constexpr float VIDEO_PATIENCE = 3.0f;

    /// "perfect" and "random" press next; "rewards" takes the video and the replay too.
    static std::optional<Mode> ModeFor(std::string_view autoplay);
    /// The bot the running game's options ask for, made once per world and kept across
    /// scenes; null without --autoplay or for a mode it does not know.
    static ScreensBot* EnsureFromOptions();
    static ScreensBot* Current();

    Mode mode = Mode::Next;
    /// Levels after which the run ends; 0 plays on.
    int levels = 0;

    /// Result screens that moved on to the next level (coins paid).
    int MovedOn() const { return movedOn; }
    bool Replayed() const { return replayed; }

    void LateUpdate() override;

private:
    void Drive(UIResult& result);
    void ChooseOnResult(UIResult& result);
    bool CloseFullScreenAd();
    void CountLeftResult();
    bool TapObject(const Engine::SceneObject* object);

    Engine::Ref<UIResult> seen;
    std::uint64_t lastTapFrame = 0;
    bool askedVideo = false;
    bool replayed = false;
    bool replayingSeen = false;
    double videoAskedAt = 0.0;
    int movedOn = 0;
    bool finished = false;
};

}  // namespace Tavi
