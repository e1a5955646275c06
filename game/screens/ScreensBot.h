#pragma once
// The bot's hands on the screens around a level, through the real input path: on the result
// screen it presses "next" once the buttons are up ("rewards" mode: it replays the first
// level once, then asks for the doubled reward and watches the test video to its end;
// "explore" keeps the cake's picture first and watches the first won level's replay once), it
// closes the test network's full-screen ads when their close button shows, it leaves every
// popup by the popup's own way out (the rate popup without rating, the exit popup without
// quitting), and it ends the run once the result screens have moved on the number of levels
// asked for. Starting a level from the home screen and playing the steps are the gameplay
// bot's.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/framework/Autoplay.h"

namespace Engine {
class Button;
class World;
}  // namespace Engine

namespace Tavi {

class BoxCollection;
class SceneBase;
class UIResult;

class ScreensBot : public Engine::Behaviour {
public:
    static constexpr int TAP_FINGER = 98;
    /// Frames between two taps of the bot.
    static constexpr std::uint64_t TAP_SPACING_FRAMES = 10;
    /// Seconds a result screen waits for the doubled reward before the bot presses "next".
    static constexpr float VIDEO_PATIENCE = 3.0f;

    /// Joins every run played by a bot.
    static void RegisterBot();
    /// The button of a popup that leaves it (bound to the popup's own Close or Back), or null.
    static Engine::Button* WayOut(const SceneBase& popup);
    /// A tap in the middle of an active UI object, through the input path; false when there
    /// is nothing to tap.
    static bool Tap(const Engine::SceneObject* object);
    /// The test network's interstitial or video covers the screen.
    static bool FullScreenAdShown(Engine::World& world);

    /// "rewards" takes the replay and the video too; the other modes press "next".
    Autoplay::Mode mode = Autoplay::Mode::Perfect;
    /// Levels after which the run ends; 0 plays on.
    int levels = 0;

    /// Result screens that moved on to the next level (coins paid).
    int MovedOn() const { return movedOn; }
    bool Replayed() const { return replayed; }

    void LateUpdate() override;

private:
    void Drive(UIResult& result);
    void Drive(BoxCollection& collection);
    /// The run ends once the levels asked for have moved on and no box sequence or economy
    /// screen is still on its way (so that what they pay is saved).
    void QuitWhenSettled();
    void ChooseOnResult(UIResult& result);
    bool CloseFullScreenAd();
    /// True while a popup is up; it is left once the screen stack has settled.
    bool AnswerPopup();
    bool TapSpaced() const;
    void CountLeftResult();
    bool TapObject(const Engine::SceneObject* object);

    Engine::Ref<UIResult> seen;
    std::uint64_t lastTapFrame = 0;
    bool askedVideo = false;
    bool keptPicture = false;
    bool replayed = false;
    bool replayingSeen = false;
    bool watchedReplay = false;
    double videoAskedAt = 0.0;
    int movedOn = 0;
    bool backKeyDown = false;
    bool finished = false;
    bool quitPending = false;
};

}  // namespace Tavi
