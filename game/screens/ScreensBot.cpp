#include "game/screens/ScreensBot.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AppOptions.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/SceneManager.h"
#include "game/screens/UIResult.h"
#include "sdk/LocalAds.h"
#include "sdk/Services.h"
#include "sdk/TestAdOverlay.h"

namespace Tavi {

namespace {
struct BotSlot {
    bool asked = false;
    Engine::Ref<ScreensBot> bot;
};
}  // namespace

std::optional<ScreensBot::Mode> ScreensBot::ModeFor(std::string_view autoplay) {
    if (autoplay == "perfect" || autoplay == "random")
        return Mode::Next;
    if (autoplay == "rewards")
        return Mode::Rewards;
    return std::nullopt;
}

ScreensBot* ScreensBot::EnsureFromOptions() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world)
        return nullptr;
    BotSlot& slot = world->StateOf<BotSlot>();
    if (slot.asked)
        return slot.bot.Get();
    slot.asked = true;
    const Engine::AppOptions& options = Engine::AppOptions::Active();
    const std::optional<Mode> mode = ModeFor(options.autoplay);
    if (!mode)
        return nullptr;
    Engine::SceneObject* object = Engine::SceneObject::Create("ScreensBot");
    Engine::KeepAlive(*object);
    ScreensBot* bot = object->AddComponent<ScreensBot>();
    bot->mode = *mode;
    bot->levels = std::max(options.levels, 0);
    slot.bot = bot;
    return bot;
}

ScreensBot* ScreensBot::Current() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->StateOf<BotSlot>().bot.Get() : nullptr;
}

void ScreensBot::LateUpdate() {
    if (finished || CloseFullScreenAd())
        return;
    CountLeftResult();
    if (finished)
        return;
    SceneManager* manager = SceneManager::Instance();
    auto* result =
        manager ? dynamic_cast<UIResult*>(manager->GetLoadedScene(SceneID::Result)) : nullptr;
    if (result && result->GetSceneObject().ActiveInHierarchy())
        Drive(*result);
}

void ScreensBot::CountLeftResult() {
    // A result screen that was sent on has closed: the next level is on its way.
    if (!seen.Unchecked() || (seen && seen->GetSceneObject().ActiveInHierarchy()))
        return;
    seen.Reset();
    if (replayingSeen) {
        replayingSeen = false;
        return;
    }
    ++movedOn;
    if (levels > 0 && movedOn >= levels) {
        finished = true;
        Engine::Log::Info("autoplay: " + std::to_string(movedOn) +
                          " level(s) played on; ending the run");
        GetSceneObject().GetWorld().Quit();
    }
}

void ScreensBot::Drive(UIResult& result) {
    if (seen != &result) {
        seen = &result;
        askedVideo = false;
    }
    if (!result.SequenceDone() || result.RewardFlightRunning() || !result.CanClick())
        return;
    // One tap at a time: the last one is given a few frames to land.
    if (Engine::Time::FrameCount() < lastTapFrame + TAP_SPACING_FRAMES)
        return;
    ChooseOnResult(result);
}

void ScreensBot::ChooseOnResult(UIResult& result) {
    if (mode == Mode::Rewards && !replayed) {
        replayed = replayingSeen = TapObject(result.restartButton.Get());
        return;
    }
    if (mode == Mode::Rewards && !askedVideo) {
        askedVideo = TapObject(result.xcoinButton.Get());
        videoAskedAt = Engine::Time::RealtimeSinceStartup();
        return;
    }
    // Without a video to watch, the doubled reward never comes: move on with the plain one.
    if (askedVideo && Engine::Time::RealtimeSinceStartup() < videoAskedAt + VIDEO_PATIENCE)
        return;
    TapObject(result.nextButton.Get());
}

bool ScreensBot::CloseFullScreenAd() {
    auto* overlay = GetSceneObject().GetWorld().FindObjectOfType<Sdk::TestAdOverlay>();
    if (!overlay || !overlay->FullScreenVisible())
        return false;
    const Sdk::LocalAds* network = Sdk::Services::Get().ads.get();
    // A rewarded video is watched to its end, so that it pays.
    if (network && network->RewardedSecondsLeft() > 0.0)
        return true;
    Engine::Image* close = overlay->CloseButton();
    if (close && close->GetSceneObject().ActiveInHierarchy() &&
        Engine::Time::FrameCount() >= lastTapFrame + TAP_SPACING_FRAMES)
        TapObject(&close->GetSceneObject());
    return true;
}

bool ScreensBot::TapObject(const Engine::SceneObject* object) {
    if (!object || !object->ActiveInHierarchy())
        return false;
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&object->GetTransform());
    if (!rect)
        return false;
    const Engine::Vector2 at = rect->ScreenRect().Center();
    Engine::Input::InjectTouch(TAP_FINGER, Engine::TouchPhase::Began, at);
    Engine::Input::InjectTouch(TAP_FINGER, Engine::TouchPhase::Ended, at);
    lastTapFrame = Engine::Time::FrameCount();
    return true;
}

}  // namespace Tavi
