/*
 * Plays the menus with injected touches and the Escape key, deciding once per late update. A
 * full-screen ad comes first, then the topmost popup; while either is up, nothing below it is
 * tapped or counted. Otherwise a result screen that has gone is counted, the end of the run is
 * checked, and the result and box screens are driven if active. Taps and the back key stamp the
 * same lastTapFrame, so all branches share one spacing.
 */
#include "game/screens/ScreensBot.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/SceneManager.h"
#include "game/screens/BoxCollection.h"
#include "game/screens/GameplayPort.h"
#include "game/screens/UIResult.h"
#include "sdk/LocalAds.h"
#include "sdk/Services.h"
#include "sdk/TestAdOverlay.h"

namespace Tavi {

namespace {
// The methods by which a popup lets the player go without answering it.
constexpr std::array<std::string_view, 2> WAY_OUT_METHODS = {"Close", "Back"};

bool LeavesPopup(const Engine::PersistentCall& call, const SceneBase& popup) {
    return call.target.Get() == &popup && std::find(WAY_OUT_METHODS.begin(), WAY_OUT_METHODS.end(),
                                                    call.method) != WAY_OUT_METHODS.end();
}
}  // namespace

void ScreensBot::RegisterBot() {
    Autoplay::Register("ScreensBot", [](Engine::SceneObject& bots, const Autoplay::Run& run) {
        ScreensBot* bot = bots.AddComponent<ScreensBot>();
        bot->mode = run.mode;
        bot->levels = run.levels;
    });
}

void ScreensBot::LateUpdate() {
    // Releases the Escape press that AnswerPopup injected in an earlier update. It stands before
    // the early returns, because a popup that is still up would otherwise keep the key held down.
    if (backKeyDown) {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        backKeyDown = false;
    }
    if (finished || CloseFullScreenAd() || AnswerPopup())
        return;
    CountLeftResult();
    QuitWhenSettled();
    if (finished)
        return;
    SceneManager* manager = SceneManager::Instance();
    auto* result =
        manager ? dynamic_cast<UIResult*>(manager->GetLoadedScene(SceneID::Result)) : nullptr;
    if (result && result->GetSceneObject().ActiveInHierarchy())
        Drive(*result);
    auto* collection =
        manager ? dynamic_cast<BoxCollection*>(manager->GetLoadedScene(SceneID::BoxCollection))
                : nullptr;
    if (collection && collection->GetSceneObject().ActiveInHierarchy())
        Drive(*collection);
}

void ScreensBot::Drive(BoxCollection& collection) {
    if (Engine::Time::FrameCount() < lastTapFrame + TAP_SPACING_FRAMES)
        return;
    const Engine::SceneObject* offer = collection.upgradeBoxUI.Get();
    if (offer && offer->ActiveInHierarchy()) {
        if (mode == Autoplay::Mode::Explore) {
            // Once the tap has landed askedVideo stays set, and the bot just waits here while the
            // offer is up.
            if (!askedVideo)
                askedVideo = TapObject(&collection.upgradeButton->GetSceneObject());
            return;
        }
        const Engine::Transform* decline = collection.noUpgrade.Get();
        // A decline button still scaled below 0.99 is left alone: at 0.5 the bot waits, at 1 it
        // taps.
        if (decline && decline->LocalScale().x >= 0.99f)
            TapObject(&decline->GetSceneObject());
        return;
    }
    TapObject(collection.nextButton.Get());
}

void ScreensBot::QuitWhenSettled() {
    if (!quitPending || finished)
        return;
    if (GameplayPort::Current().BoxSequenceRunning())
        return;
    const SceneManager* manager = SceneManager::Instance();
    for (SceneID screen :
         {SceneID::BoxCollection, SceneID::ChestRoom, SceneID::Gift, SceneID::Shop}) {
        const SceneBase* shown = manager ? manager->GetLoadedScene(screen) : nullptr;
        // IsOpening covers a screen that was asked for but is not active yet; without it the run
        // could end in that gap.
        if ((shown && shown->GetSceneObject().ActiveInHierarchy()) ||
            (manager && manager->IsOpening(screen)))
            return;
    }
    finished = true;
    Engine::Log::Info("autoplay: " + std::to_string(movedOn) +
                      " level(s) played on; ending the run");
    GetSceneObject().GetWorld().Quit();
}

// Unchecked() separates no result at all from one whose object was destroyed: seen tests false for
// both, but only the second has left. With levels at 2, a replayed result leaves movedOn at 0, and
// the next two that leave bring it to 2 and set quitPending.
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
    askedVideo = false;
    quitPending = levels > 0 && movedOn >= levels;
}

void ScreensBot::Drive(UIResult& result) {
    // These flags start afresh for each result screen, while replayed and watchedReplay last the
    // whole run.
    if (seen != &result) {
        seen = &result;
        askedVideo = false;
        keptPicture = false;
    }
    if (!result.SequenceDone() || result.RewardFlightRunning() || !result.CanClick())
        return;
    if (!TapSpaced())
        return;
    ChooseOnResult(result);
}

// Each call makes at most one successful tap, and the order of the tests is the order of the
// choices over several updates. In rewards mode that is replay, doubled reward, next; in explore
// mode it is watch, keep, next; other modes go straight to next.
void ScreensBot::ChooseOnResult(UIResult& result) {
    if (mode == Autoplay::Mode::Rewards && !replayed) {
        // A tap that found no target leaves both flags false, so it is tried again; replayingSeen
        // keeps CountLeftResult from counting this exit as a new level.
        replayed = replayingSeen = TapObject(result.restartButton.Get());
        return;
    }
    const Engine::SceneObject* watch = result.watchButton.Get();
    if (mode == Autoplay::Mode::Explore && !watchedReplay && watch && watch->ActiveInHierarchy()) {
        watchedReplay = replayingSeen = TapObject(watch);
        return;
    }
    if (mode == Autoplay::Mode::Rewards && !askedVideo) {
        askedVideo = TapObject(result.xcoinButton.Get());
        // Asked at 40.0, next is held back until 43.0. This clock also runs while LateUpdate is
        // busy with the ad, so after a longer video no wait is left.
        videoAskedAt = Engine::Time::RealtimeSinceStartup();
        return;
    }
    if (mode == Autoplay::Mode::Explore && !keptPicture) {
        keptPicture = TapObject(result.keepButton.Get());
        if (keptPicture)
            return;
        keptPicture = true;  // a screen without the button goes on without a picture
    }
    // Without a video to watch, the doubled reward never comes: move on with the plain one.
    if (askedVideo && Engine::Time::RealtimeSinceStartup() < videoAskedAt + VIDEO_PATIENCE)
        return;
    TapObject(result.nextButton.Get());
}

// Returns true for as long as an ad covers the screen, tapped or not, which is what stops
// LateUpdate from going on to the screens beneath.
bool ScreensBot::CloseFullScreenAd() {
    if (!FullScreenAdShown(GetSceneObject().GetWorld()))
        return false;
    auto* overlay = GetSceneObject().GetWorld().FindObjectOfType<Sdk::TestAdOverlay>();
    const Sdk::LocalAds* network = Sdk::Services::Get().ads.get();
    // A rewarded video is watched to its end, so that it pays.
    if (network && network->RewardedSecondsLeft() > 0.0)
        return true;
    Engine::Image* close = overlay->CloseButton();
    if (close && close->GetSceneObject().ActiveInHierarchy() && TapSpaced())
        TapObject(&close->GetSceneObject());
    return true;
}

bool ScreensBot::AnswerPopup() {
    const SceneManager* manager = SceneManager::Instance();
    if (!manager)
        return false;
    const std::vector<SceneBase*> popups = manager->VisiblePopups();
    if (popups.empty())
        return false;
    const SceneBase& top = *popups.back();
    // A popup still popping in, or one under a newer one, is not answered yet.
    if (manager->IsBusy() || !top.GetSceneObject().ActiveInHierarchy() || !TapSpaced())
        return true;
    if (Engine::Button* way = WayOut(top)) {
        TapObject(&way->GetSceneObject());
        return true;
    }
    // Without a button the back key still leaves every popup that listens to it.
    Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
    backKeyDown = true;
    lastTapFrame = Engine::Time::FrameCount();
    return true;
}

// Goes by what a button is bound to, so one bound only to Rate or Exit is passed over. The first
// interactable match wins.
Engine::Button* ScreensBot::WayOut(const SceneBase& popup) {
    for (Engine::Button* button : popup.GetComponentsInChildren<Engine::Button>()) {
        if (!button->IsInteractable())
            continue;
        const auto& calls = button->onClick.persistentCalls;
        if (std::any_of(calls.begin(), calls.end(),
                        [&](const auto& call) { return LeavesPopup(call, popup); }))
            return button;
    }
    return nullptr;
}

bool ScreensBot::TapSpaced() const {
    // One tap at a time: the last one is given a few frames to land.
    return Engine::Time::FrameCount() >= lastTapFrame + TAP_SPACING_FRAMES;
}

bool ScreensBot::TapObject(const Engine::SceneObject* object) {
    if (!Tap(object))
        return false;
    lastTapFrame = Engine::Time::FrameCount();
    return true;
}

// The touch is aimed at a screen position, not at the object, which is why ads and popups are
// dealt with before the screens under them.
bool ScreensBot::Tap(const Engine::SceneObject* object) {
    if (!object || !object->ActiveInHierarchy())
        return false;
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&object->GetTransform());
    if (!rect)
        return false;
    const Engine::Vector2 at = rect->ScreenRect().Center();
    Engine::Input::InjectTouch(TAP_FINGER, Engine::TouchPhase::Began, at);
    Engine::Input::InjectTouch(TAP_FINGER, Engine::TouchPhase::Ended, at);
    return true;
}

bool ScreensBot::FullScreenAdShown(Engine::World& world) {
    const auto* overlay = world.FindObjectOfType<Sdk::TestAdOverlay>();
    return overlay && overlay->FullScreenVisible();
}

}  // namespace Tavi
