#pragma once
// Setting up a level: the home screen over it, both copies of the cake, the banner rule.
// It waits there for the first tap.

#include "game/gameplay/GameState.h"

namespace Tavi {

class Gameplay;

class InitState : public GameState {
public:
    /// When the bottom banner is shown for a level: not below level 4, at once on level 4,
    /// 15 s after the level started from level 5 on.
    struct BannerPlan {
        bool show = false;
        float delay = 0.0f;
        friend bool operator==(const BannerPlan&, const BannerPlan&) = default;
    };
    static constexpr float BANNER_DELAY = 15.0f;
    static BannerPlan BannerFor(int level);

    explicit InitState(Gameplay& gameplay) : gameplay(gameplay) {}

    void Enter() override;
    const char* Name() const override { return "init"; }

private:
    static void StartBanner(int level);

    Gameplay& gameplay;
};

}  // namespace Tavi
