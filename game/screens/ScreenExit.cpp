/*
 * Chains two callbacks, ad end then loading shield, and looks the scene manager up afresh in each,
 * because it may have gone while either was pending.
 */
#include "game/screens/ScreenExit.h"

#include <utility>

#include "game/framework/SceneManager.h"
#include "game/services/Ads.h"

namespace Tavi {

void ScreenExit::ThroughInterstitial(std::function<void(SceneManager&)> change) {
    auto leave = [change = std::move(change)] {
        SceneManager* manager = SceneManager::Instance();
        if (!manager)
            return;
        manager->HidePopupShield();
        manager->ShowLoading(false, 1.0f, [change] {
            if (SceneManager* manager = SceneManager::Instance())
                change(*manager);
        });
    };
    // Without an ad service the exit starts within this call.
    if (Ads* ads = Ads::Instance())
        ads->ShowInterstitial(leave);
    else
        leave();
}

}  // namespace Tavi
