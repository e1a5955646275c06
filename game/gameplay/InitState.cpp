#include "game/gameplay/InitState.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "game/economy/Profile.h"
#include "game/framework/SceneManager.h"
#include "game/gameplay/Gameplay.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"

namespace Tavi {

InitState::BannerPlan InitState::BannerFor(int level) {
    if (level < 4)
        return {};
    if (level == 4)
        return {.show = true, .delay = 0.0f};
    return {.show = true, .delay = BANNER_DELAY};
}

void InitState::Enter() {
    if (SceneManager* manager = SceneManager::Instance()) {
        manager->HideSplash();
        manager->HideLoading();
    }
    UIGlobal::HideCoinInfo();
    // A replay starts play by itself, at the frame its recording did, with no home screen
    // whose buttons its touches could press.
    if (gameplay.IsReplay()) {
        gameplay.Init();
        return;
    }
    if (SceneManager* manager = SceneManager::Instance()) {
        manager->OpenScene(SceneID::Home, {}, SceneOpenType::Additive);
    }
    gameplay.Init();
    const Profile* profile = Profile::Instance();
    const int level = profile ? profile->Level() : 1;
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent("level_" + std::to_string(level) + "_start");
    if (Ads* ads = Ads::Instance())
        ads->LoadBanner();
    StartBanner(level);
}

void InitState::StartBanner(int level) {
    const BannerPlan plan = BannerFor(level);
    if (!plan.show)
        return;
    auto show = [] {
        if (Ads* ads = Ads::Instance())
            ads->ShowBanner();
    };
    if (plan.delay <= 0.0f) {
        show();
        return;
    }
    // A timer of its own, not tied to this state or scene: it fires even after the level.
    Engine::Tweens::DelayedCall(plan.delay, show);
}

}  // namespace Tavi
