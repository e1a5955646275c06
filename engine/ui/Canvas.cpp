/*
 * Fits canvases to the screen and keeps, per world, a registry of the enabled ones. OnEnable
 * registers a canvas and OnDisable takes it out; RootCanvases filters and sorts that registry into
 * drawing order. ForceUpdateCanvases fits the roots, then the nested canvases, then rebuilds
 * layouts, as the later steps read sizes and scales set by the earlier ones. The pixel scale is
 * computed afresh on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKinds.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

namespace {

struct CanvasRegistry {
    std::vector<Ref<Canvas>> canvases;
    unsigned long long nextSerial = 1;
};

// Compares per component, so rounding in the scale and position maths does not make FitToScreen
// write the transform again.
bool Near(const Vector3& a, const Vector3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-4f)));
}

}  // namespace

void Canvas::SetReferenceWidth(float width) {
    referenceWidth_ = width > 0.0f ? width : REFERENCE_WIDTH;
}

void Canvas::SetReferenceHeight(float height) {
    referenceHeight_ = height > 0.0f ? height : REFERENCE_HEIGHT;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::ScaleFor(float width, float height, float referenceWidth, float referenceHeight,
                       CanvasScreenMatch mode, float match) {
    // The lower limit of 1 keeps a zero size out of the division and the logarithm. For 1080x2400
    // against 1080x1920 the scales are 1 and 1.25: Expand takes 1, while a match of 0.5 gives
    // about 1.118, the square root of their product.
    const float byWidth = std::max(width, 1.0f) / std::max(referenceWidth, 1.0f);
    const float byHeight = std::max(height, 1.0f) / std::max(referenceHeight, 1.0f);
    if (mode == CanvasScreenMatch::Expand)
        return std::min(byWidth, byHeight);
    // In log space a blend of 0.5 treats doubling the width like doubling the height.
    const float t = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), t));
}

float Canvas::ScaleFactor() const {
    return ScaleFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()),
                    referenceWidth_, referenceHeight_, screenMatch_, match_);
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself. Disabling an outer canvas can make
    // this one a root.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        for (const auto& component : t->GetSceneObject().Components()) {
            const auto* c = UIKinds::As<Canvas>(component.get(), UIKinds::Canvas);
            if (c && c->IsActiveAndEnabled())
                return false;
        }
    }
    return true;
}

bool Canvas::CoversScreen() const {
    return IsRootCanvas() || !UIKinds::As<RectTransform>(GetTransform().Parent(), UIKinds::Rect);
}

RectTransform& Canvas::GetRectTransform() const {
    return *GetSceneObject().AddComponent<RectTransform>();
}

void Canvas::FitToScreen() {
    if (!CoversScreen())
        return;
    // At 1440x2560 with the default settings the scale is 1440 / 1080 = 1.333, the size 1080x1920
    // and the centre (720, 1280).
    const float scale = ScaleFactor();
    RectTransform& rect = GetRectTransform();
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const Vector2 size = screen / scale;
    if (rect.AnchorMin() != rect.AnchorMax())
        rect.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    if (rect.Pivot() != Vector2(0.5f))
        rect.SetPivot(Vector2(0.5f));
    if (rect.SizeDelta() != size)
        rect.SetSizeDelta(size);

    const Transform* parent = rect.Parent();
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1);
    // Divides out the parent's scale so the world scale ends up as `scale`: 1.5 under a parent at
    // 2 gives 0.75. An axis the parent flattens to zero takes the plain scale instead of dividing
    // by it.
    const Vector3 localScale(parentScale.x != 0 ? scale / parentScale.x : scale,
                             parentScale.y != 0 ? scale / parentScale.y : scale,
                             parentScale.z != 0 ? scale / parentScale.z : scale);
    if (!Near(rect.LocalScale(), localScale))
        rect.SetLocalScale(localScale);
    if (Quaternions::Angle(rect.Rotation(), Quaternions::Identity()) > 1e-3f)
        rect.SetRotation(Quaternions::Identity());
    const Vector3 center(screen * 0.5f, 0.0f);
    if (!Near(rect.Position(), center))
        rect.SetPosition(center);
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
    auto& registry = world.StateOf<CanvasRegistry>();
    // Handles of destroyed canvases go first, because the loop below dereferences each one
    // unchecked.
    std::erase_if(registry.canvases, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : registry.canvases) {
        if (ref->IsActiveAndEnabled() && ref->IsRootCanvas())
            roots.push_back(ref.Get());
    }
    // Among equal sorting orders the canvas enabled last comes last and so on top; disabling and
    // enabling one again raises it above its equals.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder_ != b->sortingOrder_ ? a->sortingOrder_ < b->sortingOrder_
                                                    : a->enableSerial_ < b->enableSerial_;
    });
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    ForceUpdateCanvases(World::Current());
}

void Canvas::ForceUpdateCanvases(World& world) {
    const std::vector<Canvas*> roots = RootCanvases(world);
    for (Canvas* canvas : roots)
        canvas->FitToScreen();
    // Nested canvases after the roots: their fit depends on the scale above them.
    const auto& registered = world.StateOf<CanvasRegistry>().canvases;
    // Walks a copy, so a canvas registering or leaving meanwhile cannot upset the loop.
    for (const Ref<Canvas>& nested : std::vector<Ref<Canvas>>(registered)) {
        if (nested && nested->IsActiveAndEnabled() && !nested->IsRootCanvas())
            nested->FitToScreen();
    }
    for (Canvas* canvas : roots)
        LayoutGroup::RebuildTree(canvas->GetTransform());
}

void Canvas::Awake() {
    GetRectTransform();
}

void Canvas::OnEnable() {
    auto& registry = GetSceneObject().GetWorld().StateOf<CanvasRegistry>();
    enableSerial_ = registry.nextSerial++;
    if (std::find(registry.canvases.begin(), registry.canvases.end(), Ref<Canvas>(this)) ==
        registry.canvases.end())
        registry.canvases.emplace_back(this);
    EventSystem::Of(GetSceneObject().GetWorld());
    UIRenderer::Install(GetSceneObject().GetWorld());
    FitToScreen();
}

void Canvas::OnDisable() {
    auto& registry = GetSceneObject().GetWorld().StateOf<CanvasRegistry>();
    std::erase(registry.canvases, Ref<Canvas>(this));
}

void Canvas::Reflect(Reflector& r) {
    r.Field("sortingOrder", sortingOrder_);
    r.Field("referenceWidth", referenceWidth_);
    r.Field("referenceHeight", referenceHeight_);
    r.Field("screenMatch", screenMatch_);
    r.Field("matchWidthOrHeight", match_);
    // Loading writes the fields directly; the setters then bring them into range, turning a width
    // of 0 into 1080 and a match of 3 into 1.
    if (r.IsLoading()) {
        SetReferenceWidth(referenceWidth_);
        SetReferenceHeight(referenceHeight_);
        SetMatchWidthOrHeight(match_);
    }
}

}  // namespace Engine
