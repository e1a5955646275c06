/*
 * Draws the test ad network's state and passes the player's presses back to it. Create makes a
 * root object that outlives scene changes, and Build lays out its parts, hidden at first. On each
 * frame Update advances the network, then Mirror copies its state into the parts, so what is shown
 * is decided by the network alone. The network is reached through Network() at each use, because
 * it can go away or be replaced between two calls.
 */
#include "sdk/TestAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/LocalAds.h"

namespace Sdk {
namespace {

// The defaults stretch a part over its whole parent: the anchors span 0 to 1 and the size adds
// nothing to that span. Where both anchors meet on an axis, the size alone gives the extent.
struct Placement {
    Engine::Vector2 anchorMin{0.0f};
    Engine::Vector2 anchorMax{1.0f};
    Engine::Vector2 pivot{0.5f};
    Engine::Vector2 position{0.0f};
    Engine::Vector2 size{0.0f};
};

Engine::Image* NewImage(const char* name, Engine::Transform& parent, const Placement& at,
                        const Engine::Color& color) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name, &parent);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetAnchors(at.anchorMin, at.anchorMax);
    rect->SetPivot(at.pivot);
    rect->SetSizeDelta(at.size);
    rect->SetAnchoredPosition(at.position);
    auto* image = object->AddComponent<Engine::Image>();
    image->SetColor(color);
    return image;
}

Engine::Text* NewLabel(const char* name, Engine::Transform& parent, std::string text, int size,
                       const Engine::Color& color) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name, &parent);
    object->AddComponent<Engine::RectTransform>()->StretchToParent();
    auto* label = object->AddComponent<Engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    // Labels lie over pressable images, so they must let touches through to the image that carries
    // the button.
    label->SetRaycastTarget(false);
    return label;
}

template <class Action>
void OnClick(Engine::Image& image, Action action) {
    auto* button = image.GetSceneObject().AddComponent<Engine::Button>();
    button->SetTargetGraphic(&image);
    button->onClick.AddListener(image.GetSceneObject(), std::move(action));
}

// Shows or hides a part; a shown part's buttons take their normal tint in this very frame
// rather than keep the disabled one they got while hidden.
void SetShown(Engine::SceneObject& part, bool shown) {
    // Mirror calls this on every frame; the early return limits the work below to real changes.
    if (part.ActiveSelf() == shown)
        return;
    part.SetActive(shown);
    if (!shown)
        return;
    for (Engine::Button* button : part.GetComponentsInChildren<Engine::Button>())
        button->SetInteractable(button->Interactable());
}

// The banner strip's height: 50 density-independent pixels, like a phone's adaptive banner.
float BannerHeightPixels() {
    // At 160 dpi this gives 50 pixels, at 320 dpi 100.
    return static_cast<float>(Engine::Screen::Dpi()) / 160.0f * 50.0f;
}

}  // namespace

TestAdOverlay* TestAdOverlay::Create(std::weak_ptr<LocalAds*> network) {
    Engine::SceneObject* root = Engine::SceneObject::Create("Test Ads");
    Engine::KeepAlive(*root);
    auto* overlay = root->AddComponent<TestAdOverlay>();
    overlay->network = std::move(network);
    overlay->Build();
    return overlay;
}

LocalAds* TestAdOverlay::Network() const {
    // Null in two cases: the link has expired, or it is alive but holds a null pointer.
    const std::shared_ptr<LocalAds*> link = network.lock();
    return link ? *link : nullptr;
}

void TestAdOverlay::Build() {
    auto* canvas = GetSceneObject().AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(SORTING_ORDER);
    Engine::RectTransform& root = canvas->GetRectTransform();

    // The backdrop takes every touch while a full-screen ad is up, as a real ad's activity does.
    Engine::Image* backdrop = NewImage("Full Screen Ad", root, {}, {0.05f, 0.05f, 0.08f, 0.97f});
    fullScreen = &backdrop->GetSceneObject();
    Engine::Transform& page = backdrop->GetTransform();
    picture = NewImage("Picture", page, {.anchorMin = {0.08f, 0.22f}, .anchorMax = {0.92f, 0.78f}},
                       {0.98f, 0.74f, 0.35f, 1.0f});
    // Anchors and pivot share the top right corner, so the 120-unit square sits 40 units in from
    // both edges.
    closeButton = NewImage("Close", page,
                           {.anchorMin = {1.0f, 1.0f},
                            .anchorMax = {1.0f, 1.0f},
                            .pivot = {1.0f, 1.0f},
                            .position = {-40.0f, -40.0f},
                            .size = {120.0f, 120.0f}},
                           {0.9f, 0.9f, 0.9f, 1.0f});
    // Both anchors lie at 0.16 vertically, so the bar is 28 units high while its width follows the
    // page.
    countdown =
        NewImage("Countdown", page,
                 {.anchorMin = {0.08f, 0.16f}, .anchorMax = {0.92f, 0.16f}, .size = {0.0f, 28.0f}},
                 {0.35f, 0.8f, 0.45f, 1.0f});
    countdown->SetType(Engine::Image::Type::Filled);
    countdown->SetFillMethod(Engine::FillMethod::Horizontal);
    countdown->SetRaycastTarget(false);
    const Engine::Color ink{0.1f, 0.1f, 0.12f, 1.0f};
    title = NewLabel("Title", picture->GetTransform(), "", 72, ink);
    NewLabel("Cross", closeButton->GetTransform(), "X", 64, ink);
    seconds = NewLabel("Seconds", countdown->GetTransform(), "", 40, Engine::Color::White());
    // The label is stretched over the bar, which is lower than its text; the offset lifts the text
    // above it.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&seconds->GetTransform()))
        rect->SetAnchoredPosition({0.0f, 56.0f});
    // Spans the bottom edge with no height yet; SizeBanner sets that when the state is mirrored.
    banner = NewImage("Banner", root,
                      {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 0.0f}, .pivot = {0.5f, 0.0f}},
                      {0.2f, 0.45f, 0.85f, 1.0f});
    NewLabel("Caption", banner->GetTransform(), "Test banner", 40, Engine::Color::White());

    // The handlers capture a Ref rather than this, so a press after the overlay is gone finds it
    // empty and does nothing.
    Engine::Ref<TestAdOverlay> self = this;
    OnClick(*closeButton, [self] {
        if (LocalAds* ads = self ? self->Network() : nullptr)
            ads->CloseAd();
    });
    OnClick(*picture, [self] {
        if (LocalAds* ads = self ? self->Network() : nullptr)
            ads->ClickAd();
    });
    OnClick(*banner, [self] {
        if (LocalAds* ads = self ? self->Network() : nullptr)
            ads->ClickBanner();
    });
    // Both start hidden; Mirror shows them through SetShown once the network asks for it.
    fullScreen->SetActive(false);
    banner->GetSceneObject().SetActive(false);
}

bool TestAdOverlay::FullScreenVisible() const {
    return fullScreen && fullScreen->ActiveSelf();
}

void TestAdOverlay::Update() {
    LocalAds* ads = Network();
    if (!ads)
        return;
    // Unscaled time keeps an ad's countdown independent of the game's time scale.
    ads->Advance(GetSceneObject().GetWorld().Clock().unscaledDeltaTime);
    // The network may have been replaced by the call above.
    if ((ads = Network()))
        Mirror(*ads);
}

void TestAdOverlay::Mirror(LocalAds& ads) {
    const LocalAds::View view = ads.Showing();
    const bool rewarded = view == LocalAds::View::RewardedVideo;
    // Each part is tested on its own, so a missing one does not stop the others from being
    // updated.
    if (fullScreen)
        SetShown(*fullScreen, view != LocalAds::View::None);
    if (closeButton)
        SetShown(closeButton->GetSceneObject(), ads.CloseButtonVisible());
    if (picture)
        picture->SetColor(rewarded ? Engine::Color{0.55f, 0.85f, 0.95f, 1.0f}
                                   : Engine::Color{0.98f, 0.74f, 0.35f, 1.0f});
    if (title)
        title->SetText(rewarded ? "Test rewarded video" : "Test interstitial");
    if (countdown) {
        SetShown(countdown->GetSceneObject(), rewarded);
        const double total = ads.ActiveSettings().rewardedSeconds;
        const double left = ads.RewardedSecondsLeft();
        // The bar fills as time runs out: with 30 seconds in total and 12 left, 1 - 12/30 gives
        // 0.6. A total of zero shows a full bar instead of dividing by zero.
        countdown->SetFillAmount(
            total > 0 ? static_cast<float>(std::clamp(1.0 - left / total, 0.0, 1.0)) : 1.0f);
        if (seconds)
            seconds->SetText(left > 0.0 ? std::to_string(static_cast<int>(std::ceil(left)))
                                        : std::string("Reward earned"));
    }
    if (banner) {
        SetShown(banner->GetSceneObject(), ads.BannerVisible());
        // Repeated on every frame, so the height follows a change of screen density or canvas
        // scale.
        SizeBanner();
    }
}

void TestAdOverlay::SizeBanner() {
    auto* canvas = GetSceneObject().GetComponent<Engine::Canvas>();
    auto* rect = dynamic_cast<Engine::RectTransform*>(&banner->GetTransform());
    // The scale factor is a divisor below, so a canvas without a positive one leaves the size
    // alone.
    if (!canvas || !rect || canvas->ScaleFactor() <= 0.0f)
        return;
    // Converts pixels to canvas units: 100 pixels at a scale factor of 2 make 50 units.
    const float height = BannerHeightPixels() / canvas->ScaleFactor();
    // Written only on a change. Exact comparison works because unchanged inputs give the same
    // float again; the zero width keeps the strip as wide as its anchors.
    if (rect->SizeDelta().y != height)
        rect->SetSizeDelta({0.0f, height});
}

}  // namespace Sdk
