#pragma once
// The "explore" bot's errand in the shop: once per level, when the home screen waits and the
// player's coins pay for a character not yet owned, it taps the shop button, buys one random
// character with the unlock button, and leaves the shop by its back button. The gameplay bot
// holds its start tap while this errand wants the home screen.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Tavi {

class UIHome;
class UIShop;

class ShopBot : public Engine::Behaviour {
public:
    static constexpr int TAP_FINGER = 96;
    static constexpr std::uint64_t TAP_SPACING_FRAMES = 10;
    /// Seconds a tap on the shop button is given to bring the shop up before the bot gives up
    /// on this level's visit.
    static constexpr double OPEN_PATIENCE = 5.0;

    /// Joins runs in the "explore" mode.
    static void RegisterBot();
    /// True while the world's shop bot wants the home screen for its errand, so that nothing
    /// else should start the level yet.
    static bool HoldsStart();

    void LateUpdate() override;

private:
    bool WantsShop() const;
    bool Pending() const;
    void Drive(UIHome& home);
    void Drive(UIShop& shop);
    bool Tap(const Engine::SceneObject* object);

    int visitedLevel = 0;
    double shopTappedAt = -1.0;
    bool buying = false;
    bool leaving = false;
    std::uint64_t lastTapFrame = 0;
    Engine::Ref<UIShop> visiting;
};

}  // namespace Tavi
