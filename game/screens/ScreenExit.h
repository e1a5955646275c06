#pragma once
// The way every screen leaves for the next level: an interstitial when the ad service is
// there, then the loading shield, behind which the screens change. The popup shield the
// caller raised is taken down once the ad has ended.

#include <functional>

namespace Tavi {

class SceneManager;

class ScreenExit {
public:
    /// `change` runs behind the loading shield with the live scene manager; nothing runs when
    /// the manager is gone by then.
    static void ThroughInterstitial(std::function<void(SceneManager&)> change);
};

}  // namespace Tavi
