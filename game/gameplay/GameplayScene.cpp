/*
 * Moves play from level to level by reloading the gameplay scene. Restart is the only method here
 * that changes the profile's level; Next and Prev replay whatever level the profile holds at that
 * moment. Skip reaches Next through a rewarded video, and the screenshot tool reaches Restart
 * through a routine that waits a frame.
 */
#include "game/gameplay/GameplayScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflector.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Profile.h"
#include "game/framework/AssetManager.h"
#include "game/framework/SceneManager.h"
#include "game/gameplay/Gameplay.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"

namespace Tavi {

void GameplayScene::Reflect(Engine::Reflector& r) {
    SceneBase::Reflect(r);
    r.Field("gameplay", gameplay);
}

// Reload passes no data along, so there is nothing to read; the level comes from the profile.
void GameplayScene::Init(const std::any&) {}

void GameplayScene::OnBackButtonPressed() {}

void GameplayScene::Reload() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->ReloadScene(SceneID::Gameplay, {});
}

// A negative amount goes back, and 0 replays the same level. The level is stored before the reload
// so that the fresh scene finds the new one. Without profile data the scene is still reloaded, at
// an unchanged level.
void GameplayScene::Restart(int i) {
    if (Profile* profile = Profile::Instance(); profile && profile->Data()) {
        profile->SetLevel(Engine::Mathf::AddSaturated(profile->Level(), i));
        profile->RequestSave();
    }
    if (Ads* ads = Ads::Instance())
        ads->SetInterstitialAllowed(true);
    Reload();
}

void GameplayScene::Next() {
    Reload();
}

void GameplayScene::Prev() {
    Reload();
}

void GameplayScene::Skip() {
    const Profile* profile = Profile::Instance();
    // Logged before the video is offered, so it counts requests to skip, not completed ones. Level
    // 7 gives "level_7_skip"; without a profile the number is 1.
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent("level_" + std::to_string(profile ? profile->Level() : 1) + "_skip");
    Ads* ads = Ads::Instance();
    if (!ads)
        return;
    // The result arrives later, when this scene may be gone, so the callback holds a Ref and tests
    // it. Any result but Watched leaves the level as it is.
    ads->ShowRewardedVideo("gameplay_skip",
                           [self = Engine::Ref<GameplayScene>(this)](RewardedVideoState result) {
                               if (result == RewardedVideoState::Watched && self)
                                   self->Next();
                           });
}

void GameplayScene::AutoScreenShot() {
    const Profile* profile = Profile::Instance();
    if (!profile)
        return;
    // With 10 levels in the list, level 11 still advances, to 12, and a call at level 12 stops.
    const int level = profile->Level();
    // One picture per level of the list (and one past it), then the tool stops.
    if (level > static_cast<int>(AssetManager::LevelList().size()) + 1)
        return;
    Engine::Log::Error(std::to_string(level));
    if (level == 1) {
        Engine::Tweens::DelayedCall(0.5f, [self = Engine::Ref<GameplayScene>(this)] {
            if (self)
                self->StartRoutine(self->AdvanceByReload());
        }).SetTarget(this);
        return;
    }
    StartRoutine(AdvanceByReload());
}

// Waiting a frame lets the caller finish its own frame before the scene is replaced.
Engine::Routine GameplayScene::AdvanceByReload() {
    co_await Engine::NextFrame{};
    Restart(1);
}

}  // namespace Tavi
