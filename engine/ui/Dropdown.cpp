/*
 * Keeps a chosen index into a list of options and builds the open list on demand. A click runs
 * Show, which puts a blocker and a panel under the outermost canvas, with one BuildItem call per
 * option; a click on an item runs Choose, which sets the value and hides the list. Set and
 * SetOptions keep the index in range and refresh the caption. Hide destroys both objects, so
 * nothing of the list is reused.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

constexpr float LABEL_MARGIN = 20.0f;
constexpr int DEFAULT_FONT_SIZE = 40;

Canvas* RootCanvasOf(const Transform& node) {
    Canvas* found = nullptr;
    // Keeps climbing after a match, so the outermost enabled canvas wins and the list is not
    // confined to a nested one.
    for (const Transform* t = &node; t; t = t->Parent()) {
        for (Canvas* c : t->GetSceneObject().GetComponents<Canvas>()) {
            if (c->IsActiveAndEnabled())
                found = c;
        }
    }
    return found;
}

RectTransform& NewRect(const std::string& name, Transform& parent) {
    return *SceneObject::Create(name, &parent)->AddComponent<RectTransform>();
}

void DropObject(const Ref<SceneObject>& object) {
    if (SceneObject* target = object.Get()) {
        // Hit testing skips inactive objects, so the list stops taking touches here, whenever the
        // destruction takes effect.
        target->SetActive(false);
        Destroy(target);
    }
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // With three options left a value of 4 becomes 2, and with none it becomes 0. onValueChanged
    // stays silent here.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    std::vector<std::string> all = options_;
    all.insert(all.end(), options.begin(), options.end());
    SetOptions(std::move(all));
}

void Dropdown::ClearOptions() {
    SetOptions({});
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::SetCaptionText(Text* caption) {
    captionText_ = caption;
    RefreshCaption();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable())
        return;
    Canvas* canvas = RootCanvasOf(GetTransform());
    if (!canvas)
        return;
    RectTransform& root = canvas->GetRectTransform();
    // A transparent sheet over everything else: touching it closes the list.
    RectTransform& blocker = NewRect("Blocker", root);
    blocker.StretchToParent();
    // Hit tests look for graphics, so the sheet needs an Image even though it shows nothing.
    blocker.GetSceneObject().AddComponent<Image>()->SetColor(Color::Clear());
    blocker.GetSceneObject().AddComponent<Button>()->onClick.AddListener(*this, [this] { Hide(); });
    blocker_ = &blocker.GetSceneObject();
    // After the blocker: later siblings are hit first, so the items get their touches before the
    // sheet does.
    list_ = &BuildPanel(root).GetSceneObject();
}

void Dropdown::Hide() {
    // Also runs when nothing is open, as from OnDisable; empty handles are skipped.
    DropObject(list_);
    DropObject(blocker_);
    list_.Reset();
    blocker_.Reset();
    items_.clear();
}

RectTransform* Dropdown::ItemOf(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return nullptr;
    return items_[static_cast<std::size_t>(index)].Get();
}

bool Dropdown::ListensTo(PointerEvent event) const {
    return event == PointerEvent::Click || Selectable::ListensTo(event);
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (IsInteractable() && JustReleasedBy(data.pointerId))
        Show();
}

void Dropdown::Start() {
    RefreshCaption();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("options", options_);
    r.Field("value", value_);
    r.Field("captionText", captionText_);
    r.Field("itemHeight", itemHeight_);
    r.Field("listHeight", listHeight_);
    r.Field("listColor", listColor_);
    r.Field("itemColor", itemColor_);
    r.Field("selectedColor", selectedColor_);
    r.Field("itemTextColor", itemTextColor_);
    r.Field("onValueChanged", onValueChanged);
    if (r.IsLoading()) {
        SetItemHeight(itemHeight_);
        SetOptions(std::move(options_));
    }
}

void Dropdown::Set(int index, bool notify) {
    const int last = std::max(0, static_cast<int>(options_.size()) - 1);
    // Clamps before comparing: with three options and a value of 2, SetValue(10) changes nothing
    // and notifies no one.
    index = std::clamp(index, 0, last);
    if (index == value_)
        return;
    // The value and caption are settled before the event, so a listener reads the new state.
    value_ = index;
    RefreshCaption();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Dropdown::RefreshCaption() {
    Text* caption = captionText_.Get();
    if (!caption)
        return;
    caption->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

// Below the drop-down when the list fits there, else above it; as wide as the drop-down.
RectTransform& Dropdown::BuildPanel(RectTransform& root) {
    const RectTransform& self = GetRectTransform();
    const auto corners = self.WorldCorners();
    const auto count = static_cast<float>(options_.size());
    // At the default sizes 4 options need 360 units, while 10 need 900 and get 600 with scrolling.
    const float height = std::min(listHeight_, count * itemHeight_);
    const Vector3 below = root.InverseTransformPoint((corners[0] + corners[3]) * 0.5f);
    const Vector3 above = root.InverseTransformPoint((corners[1] + corners[2]) * 0.5f);
    // In the root's units: with its bottom edge at -960 and the drop-down's at -500, a height of
    // 360 ends at -860 and fits, while 600 would reach -1100 and goes above.
    const bool fitsBelow = below.y - height >= root.GetRect().y;

    RectTransform& panel = NewRect("Dropdown List", root);
    // The pivot lies on the edge that touches the drop-down, so the panel grows away from it.
    panel.SetPivot({0.5f, fitsBelow ? 1.0f : 0.0f});
    panel.SetSizeDelta({self.Size().x, height});
    const Vector3 place = fitsBelow ? below : above;
    panel.SetLocalPosition({place.x, place.y, 0});
    SceneObject& object = panel.GetSceneObject();
    object.AddComponent<Image>()->SetColor(listColor_);
    object.AddComponent<RectMask>();
    auto* scroll = object.AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);

    RectTransform& content = NewRect("Content", panel);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, count * itemHeight_});
    content.SetAnchoredPosition({0, 0});
    scroll->SetContent(&content);
    for (int i = 0; i < static_cast<int>(options_.size()); ++i)
        BuildItem(content, i);
    // Scrolls towards the chosen option, 1 being the top: index 3 of 10 gives 1 - 3/9 = 0.667. A
    // single option is left out, as it would divide by zero.
    if (options_.size() > 1 && count * itemHeight_ > height)
        scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(value_) / (count - 1.0f));
    return panel;
}

void Dropdown::BuildItem(RectTransform& content, int index) {
    const auto slot = static_cast<std::size_t>(index);
    RectTransform& item = NewRect(options_[slot], content);
    item.SetAnchors({0, 1}, {1, 1});
    item.SetPivot({0.5f, 1});
    item.SetSizeDelta({0, itemHeight_});
    item.SetAnchoredPosition({0, -static_cast<float>(index) * itemHeight_});
    SceneObject& object = item.GetSceneObject();
    object.AddComponent<Image>()->SetColor(index == value_ ? selectedColor_ : itemColor_);
    object.AddComponent<Button>()->onClick.AddListener(*this, [this, index] { Choose(index); });

    RectTransform& labelRect = NewRect("Label", item);
    labelRect.StretchToParent();
    labelRect.SetOffsetMin({LABEL_MARGIN, 0});
    labelRect.SetOffsetMax({-LABEL_MARGIN, 0});
    auto* label = labelRect.GetSceneObject().AddComponent<Text>();
    const Text* caption = captionText_.Get();
    label->SetFont(caption ? caption->Font() : nullptr);
    label->SetFontSize(caption ? caption->FontSize() : DEFAULT_FONT_SIZE);
    label->SetAlignment(TextAnchor::MiddleLeft);
    label->SetWrap(false);
    label->SetColor(itemTextColor_);
    // Lets a touch on the label fall through to the row's Image.
    label->SetRaycastTarget(false);
    label->SetText(options_[slot]);
    items_.emplace_back(&item);
}

void Dropdown::Choose(int index) {
    // Listeners run while the list is still open; picking the current option notifies no one but
    // still closes it.
    Set(index, true);
    Hide();
}

}  // namespace Engine
