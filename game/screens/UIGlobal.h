#pragma once
// The coin balance over every screen, in a panel that slides in from the top. Screens only
// state a wish (panel shown or hidden) and the overlay moves towards it by itself; the first
// wish opens the overlay.

#include <any>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/framework/SceneBase.h"

namespace Engine {
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Tavi {

class UIGlobal : public Scene {
public:
    static constexpr float SLIDE_TIME = 0.3f;
    static constexpr float HIDDEN_Y = 150.0f;

    static void ShowCoinInfo();
    static void HideCoinInfo();
    static void s() { ShowCoinInfo(); }
    static void Hide() { HideCoinInfo(); }
    static void CheckInit();
    /// Writes n into the counter of the open overlay (a reward counting up).
    static void ShowCoinAmount(int n);
    /// Where flying coins aim, in the overlay's reference units.
    static Engine::Vector3 CoinAnimationTarget();
    /// Where flying coins aim, in screen pixels.
    static Engine::Vector3 CoinAnimationTargetOnScreen();
    /// The open overlay, or null.
    static UIGlobal* Current();
    static bool CoinInfoWished();

    bool CoinInfoVisible() const { return coinInfoVisible; }
    bool AnimatingCoinInfo() const { return animatingCoinInfo; }

    void AnimateIn() override;
    void AnimateOut() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Text> coinText;
    Engine::Ref<Engine::Text> coinTextShadow;
    Engine::Ref<Engine::RectTransform> coinTransform;
    Engine::Ref<Engine::Transform> coinAnimTarget;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void RefreshLabels(const std::any& data);
    void WriteLabels(int amount);
    void Slide(bool shown);

    bool coinInfoVisible = false;
    bool animatingCoinInfo = false;
};

}  // namespace Tavi
