#pragma once
// The shop: the catalogue as pages of cards, a button that buys a random character not yet
// owned at the current price, a video for coins, and the selected character piping a sample
// stroke along a guide path. Leaving goes back to the level; when the character changed (or
// the opener asked for it) the level is rebuilt behind the loading screen.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "game/framework/SceneBase.h"
#include "game/geometry/PolylinePosition.h"

namespace Engine {
class Button;
class Image;
class Material;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace Engine

namespace Tavi {

class Brush;
class PastryBag;
class Path;
class Polyline;
class ShopItemView;
class StrokeDisplay;

class UIShop : public Scene {
public:
    static constexpr const char* PASTRY_BAG = "PastryBag";
    static constexpr const char* VIDEO_PLACE = "Shop";
    static constexpr int VIDEO_COINS = 100;
    /// Width of one page of cards in canvas units.
    static constexpr float PAGE_WIDTH = 1080.0f;
    static constexpr float SCROLL_SECONDS = 0.5f;
    static constexpr float BUY_DELAY = 0.3f;
    static constexpr float SLIDE_SECONDS = 0.3f;

    /// The open shop, or null.
    static UIShop* Instance();

    // Authored.
    std::vector<Engine::Ref<ShopItemView>> characterItems;
    Engine::Ref<Engine::RectTransform> animation;
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<Engine::Button> unlockRandomButton;
    Engine::Ref<Engine::ScrollRect> scroll;
    std::vector<Engine::Ref<Engine::Image>> dots;
    /// The preview bag; without one the shop makes its own from the bag template.
    Engine::Ref<PastryBag> pastryBag;
    Engine::Ref<Brush> brush;
    std::shared_ptr<Engine::Material> strokeMaterial;
    Engine::Ref<Path> path;

    /// `data` holds true when the level is to be rebuilt on leaving whatever happens.
    void Init(const std::any& data) override;
    void RefreshUnlockButton();
    /// `item` became the selected character: the card selected before shows its button again.
    void ChangeSkin(ShopItemView* item);
    void OnScroll(Engine::Vector2 position);
    void UnlockRandom();
    void WatchAd();
    void Close();
    void PlaySample();
    void AnimateIn() override;
    void AnimateOut() override;
    void OnBackButtonPressed() override { Close(); }

    int Page() const { return _page; }
    ShopItemView* SelectedSkin() const { return selectedSkin.Get(); }
    StrokeDisplay* Stroke() const { return stroke.Get(); }
    const PolylinePosition& CurrentPosition() const { return currentPosition; }
    /// A random purchase is scrolling to its card.
    bool Unlocking() const { return static_cast<bool>(unlockAnim); }
    bool ReloadOnClose() const { return reloadOnClose; }

    void Reflect(Engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindItems();
    void PlaceBag(PastryBag& bag);
    void BuyDrawn(int index);
    void Report(bool in);

    std::shared_ptr<Polyline> poly;
    PolylinePosition currentPosition;
    Engine::Ref<StrokeDisplay> stroke;
    Engine::Ref<Engine::SceneObject> display;
    bool reloadOnClose = false;
    bool sampleEnded = false;
    bool closing = false;
    std::string previousSkin;
    int _page = -1;
    Engine::Ref<ShopItemView> selectedSkin;
    int scrollListener = 0;
    Engine::Sequence unlockAnim;
};

}  // namespace Tavi
