/*
 * Plays the chest room like a player. LateUpdate waits until the room is loaded, shown and
 * undisturbed and the last tap is old enough; Drive then makes at most one tap, chosen by which
 * group of the room is showing. Taps go through the bot's own Tap, which notes the frame that
 * spaces the next one.
 */
#include "game/screens/ChestRoomBot.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PersistentCall.h"
#include "game/framework/SceneManager.h"
#include "game/screens/ChestItemView.h"
#include "game/screens/ScreensBot.h"
#include "game/screens/UIChestRoom.h"
#include "game/services/Ads.h"

namespace Tavi {

namespace {
bool Shown(const Engine::Ref<Engine::SceneObject>& group) {
    return group && group->ActiveInHierarchy();
}
}  // namespace

void ChestRoomBot::RegisterBot() {
    Autoplay::Register("ChestRoomBot", [](Engine::SceneObject& bots, const Autoplay::Run& run) {
        bots.AddComponent<ChestRoomBot>()->mode = run.mode;
    });
}

Engine::SceneObject* ChestRoomBot::ButtonCalling(const Engine::SceneObject& group,
                                                 const UIChestRoom& room, std::string_view method) {
    for (Engine::Button* button : group.GetComponentsInChildren<Engine::Button>()) {
        const auto& calls = button->onClick.persistentCalls;
        // Buttons are found by the call wired to their click, so their names and places in the
        // scene do not matter.
        if (std::any_of(calls.begin(), calls.end(), [&](const Engine::PersistentCall& call) {
                return call.target.Get() == &room && call.method == method;
            }))
            return &button->GetSceneObject();
    }
    return nullptr;
}

void ChestRoomBot::LateUpdate() {
    const SceneManager* manager = SceneManager::Instance();
    auto* room =
        manager ? dynamic_cast<UIChestRoom*>(manager->GetLoadedScene(SceneID::ChestRoom)) : nullptr;
    if (!room || !room->GetSceneObject().ActiveInHierarchy() || room->Closing())
        return;
    if (manager->IsBusy() || ScreensBot::FullScreenAdShown(GetSceneObject().GetWorld()))
        return;
    const Ads* ads = Ads::Instance();
    // The bot does nothing while a video is pending, yet the patience counted from `askedAt` runs
    // on.
    if (ads && ads->RewardedVideoPending())
        return;
    // A tap in frame 200 holds the next one back until frame 210.
    if (Engine::Time::FrameCount() < lastTapFrame + TAP_SPACING_FRAMES)
        return;
    Drive(*room);
}

void ChestRoomBot::Drive(UIChestRoom& room) {
    // Keys come before the offer and the offer before leaving, so chests are opened as long as the
    // key group shows.
    if (Shown(room.keyGroup)) {
        OpenNextChest(room);
        return;
    }
    if (Shown(room.watchAdsGroup)) {
        AnswerKeyOffer(room);
        return;
    }
    if (Shown(room.closeGroup))
        Tap(ButtonCalling(*room.closeGroup, room, "Close"));
}

void ChestRoomBot::OpenNextChest(UIChestRoom& room) {
    for (const Engine::Ref<ChestItemView>& chest : room.chestArray) {
        if (chest && !chest->Opened()) {
            // One chest a call, even if the tap fails; a chest that is still closed is simply
            // tried again later.
            if (Tap(&chest->GetSceneObject()))
                ++chestsTapped;
            return;
        }
    }
}

void ChestRoomBot::AnswerKeyOffer(UIChestRoom& room) {
    const double now = Engine::Time::RealtimeSinceStartup();
    // An ask belongs to one open count: once the count has moved on, the next offer may be asked
    // for again.
    const bool asked = askedAtOpenCount == room.openCount;
    // Without a video to watch, the keys never come: leave as a player would.
    const bool videoWanted =
        mode == Autoplay::Mode::Explore && (!asked || now < askedAt + VIDEO_PATIENCE);
    // In Explore, an ask at 20 s is waited for until 23 s, after which the bot leaves; the other
    // modes leave at once.
    if (!videoWanted) {
        Tap(ButtonCalling(*room.watchAdsGroup, room, "Close"));
        return;
    }
    if (asked)
        return;
    // Only a tap that went through is remembered, so a failed one can be repeated.
    if (Tap(ButtonCalling(*room.watchAdsGroup, room, "GetKey"))) {
        ++videosAsked;
        askedAtOpenCount = room.openCount;
        askedAt = now;
    }
}

bool ChestRoomBot::Tap(const Engine::SceneObject* object) {
    if (!ScreensBot::Tap(object))
        return false;
    lastTapFrame = Engine::Time::FrameCount();
    return true;
}

}  // namespace Tavi
