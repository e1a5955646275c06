/*
 * Copies the toast service's current view onto a canvas strip in each late update. Awake builds
 * the strip with its text and leaves it hidden; LateUpdate then shows, refills and fades it
 * through the two references Awake stored. The component sits on the parent of the strip, so
 * hiding the strip does not stop the updates that show it again.
 */
#include "engine/ui/ToastOverlay.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/ToastService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

ToastOverlay& ToastOverlay::Install() {
    if (auto* existing = World::Current().FindObjectOfType<ToastOverlay>())
        return *existing;
    SceneObject* object = SceneObject::Create("ToastOverlay");
    object->AddComponent<RectTransform>();
    ToastOverlay* overlay = object->AddComponent<ToastOverlay>();
    KeepAlive(*object);
    return *overlay;
}

void ToastOverlay::Awake() {
    GetSceneObject().SetLayer(5);
    GetSceneObject().AddComponent<Canvas>()->SetSortingOrder(SORTING_ORDER);

    SceneObject* strip = SceneObject::Create("Toast", &GetTransform());
    strip->SetLayer(5);
    auto* rect = strip->AddComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // With the pivot at the bottom, the lower edge stays at 260 when FitStripToText changes the
    // height.
    rect->SetPivot({0.5f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 260.0f});
    rect->SetSizeDelta({STRIP_WIDTH, STRIP_MIN_HEIGHT});
    auto* background = strip->AddComponent<Image>();
    background->SetColor(Color(0.15f, 0.12f, 0.14f, 0.85f));
    background->SetRaycastTarget(false);
    group_ = strip->AddComponent<CanvasGroup>();
    group_->SetBlocksRaycasts(false);
    group_->SetInteractable(false);

    SceneObject* text = SceneObject::Create("Text", &strip->GetTransform());
    text->SetLayer(5);
    auto* textRect = text->AddComponent<RectTransform>();
    // A new rectangle keeps where its object was, which is the strip's bottom edge here.
    textRect->StretchToParent();
    // Takes the padding off both sides: 900 units of strip leave 860 for the text.
    textRect->SetSizeDelta({-2 * STRIP_PADDING, -2 * STRIP_PADDING});
    label_ = text->AddComponent<Text>();
    label_->SetFontSize(40);
    label_->SetAlignment(TextAnchor::MiddleCenter);
    label_->SetColor(Color::White());
    label_->SetRaycastTarget(false);
    strip->SetActive(false);
}

void ToastOverlay::LateUpdate() {
    if (!group_ || !label_)
        return;
    const ToastView view = ToastService::Of(GetSceneObject().GetWorld()).CurrentView();
    const bool showing = !view.text.empty() && view.alpha > 0.0f;
    group_->GetSceneObject().SetActive(showing);
    if (!showing)
        return;
    // Measuring the laid-out text is needed only when the words change; a fade changes the alpha
    // alone.
    if (label_->GetText() != view.text) {
        label_->SetText(view.text);
        FitStripToText();
    }
    group_->SetAlpha(view.alpha);
}

// A long message, a file path say, wraps: the strip grows upwards to hold every line.
void ToastOverlay::FitStripToText() {
    auto* strip = group_->GetSceneObject().GetComponent<RectTransform>();
    // The text plus 20 units above and below, but no less than the minimum: a text 50 high needs
    // 90 and gets 130, one 200 high gets 240.
    const float textHeight = label_->LaidOutSize().y + 2 * STRIP_PADDING;
    strip->SetSizeDelta({STRIP_WIDTH, std::max(STRIP_MIN_HEIGHT, textHeight)});
}

}  // namespace Engine
