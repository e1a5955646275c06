/*
 * Walks the transform tree under the root canvases, turns labels, interactable widgets and
 * textured pictures into a flat list of screen rectangles, and measures that list for overlaps and
 * overhang. The canvases are brought up to date first, because the walk reads finished meshes and
 * rectangles. The two checks answer with indices into the list they were given, so those indices
 * hold only while its order stays the same. The overlap check also climbs from the stored node
 * pointers, so the scene objects must still be alive when it runs.
 */
#include "engine/ui/LayoutProbe.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIVertex.h"

namespace Engine {
namespace {

// Below this an element is faded or shrunk out of sight.
constexpr float SEEN_ALPHA = 0.05f;
constexpr float SEEN_SCALE = 0.05f;

// Scale is compared by size alone, so a mirrored element with a scale of -1 still counts. The
// fades multiply: a group at 0.2 with a colour alpha of 0.2 gives 0.04, which is under the limit.
// With a null graphic only the group's alpha decides.
bool Seen(const Transform& node, const Graphic* graphic) {
    const Vector3 scale = node.LossyScale();
    if (std::abs(scale.x) < SEEN_SCALE || std::abs(scale.y) < SEEN_SCALE)
        return false;
    const float alpha = CanvasGroup::AlphaAt(node) * (graphic ? graphic->DrawColor().a : 1.0f);
    return alpha >= SEEN_ALPHA;
}

/// The box of the glyphs a label draws, in screen pixels; empty for a blank label.
std::optional<Rect> InkOf(const Text& text) {
    std::vector<UIVertex> vertices;
    text.PopulateMesh(vertices);
    if (vertices.empty())
        return std::nullopt;
    const Matrix4x4& toWorld = text.GetTransform().LocalToWorldMatrix();
    // The corners start inside out so that the first vertex sets both; the early return for an
    // empty mesh keeps these extremes from leaking into the result.
    Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const UIVertex& v : vertices) {
        // A fourth component of 1 makes the matrix apply its translation as well as its rotation
        // and scale.
        const Vector4 world = toWorld * Vector4(v.position, 0.0f, 1.0f);
        low = glm::min(low, Vector2(world));
        high = glm::max(high, Vector2(world));
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

std::string PathOf(const Transform& node, const Transform& root) {
    std::string path = node.GetSceneObject().Name();
    // Stopping at the root's parent, not at the root, puts the canvas's own name first in the
    // path.
    for (const Transform* t = node.Parent(); t && t != root.Parent(); t = t->Parent())
        path = t->GetSceneObject().Name() + "/" + path;
    return path;
}

// Wholly past an edge (a panel slid away) is out of sight, not cut off.
bool OnScreen(const Rect& r) {
    // The comparisons are strict, so a panel at x = -100 that is 100 wide ends exactly at 0 and
    // counts as gone.
    return r.x < static_cast<float>(Screen::Width()) &&
           r.y < static_cast<float>(Screen::Height()) && r.x + r.width > 0.0f &&
           r.y + r.height > 0.0f;
}

// Depth first, parent before children. One object can add up to three entries, which then share a
// path and a node.
void Visit(const Transform& node, const Transform& root, std::vector<LaidOutElement>& out) {
    const SceneObject& object = node.GetSceneObject();
    // An inactive object ends the walk for its whole branch, while a faded or plain-transform node
    // only adds nothing itself and its children are still visited.
    if (!object.ActiveInHierarchy())
        return;
    const auto* rect = dynamic_cast<const RectTransform*>(&node);
    if (rect) {
        const Text* text = object.GetComponent<Text>();
        if (text && text->IsActiveAndEnabled() && Seen(node, text)) {
            if (const std::optional<Rect> ink = InkOf(*text))
                out.push_back(
                    {LaidOutKind::Text, PathOf(node, root), *ink, text->GetText(), &node});
        }
        const Selectable* selectable = object.GetComponent<Selectable>();
        // A pressable area counts by where it takes touches; its own picture may be clear.
        if (selectable && selectable->IsInteractable() && Seen(node, nullptr))
            out.push_back(
                {LaidOutKind::Interactive, PathOf(node, root), rect->ScreenRect(), {}, &node});
        const RawImage* picture = object.GetComponent<RawImage>();
        if (picture && picture->IsActiveAndEnabled() && picture->Texture() && Seen(node, picture))
            out.push_back(
                {LaidOutKind::Picture, PathOf(node, root), rect->ScreenRect(), {}, &node});
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        Visit(*node.GetChild(i), root, out);
}

bool IsShadowPair(const LaidOutElement& a, const LaidOutElement& b) {
    if (a.kind != LaidOutKind::Text || b.kind != LaidOutKind::Text || a.text != b.text)
        return false;
    // A quarter of the smaller height: labels 40 and 36 pixels high may have centres up to 9
    // pixels apart on both axes.
    const float reach = std::min(a.rect.height, b.rect.height) * 0.25f;
    const Vector2 apart = a.rect.Center() - b.rect.Center();
    return std::abs(apart.x) <= reach && std::abs(apart.y) <= reach;
}

// A node counts as inside itself, which keeps two entries of the same object from clashing.
bool Inside(const Transform* inner, const Transform* outer) {
    for (const Transform* t = inner; t; t = t->Parent()) {
        if (t == outer)
            return true;
    }
    return false;
}

}  // namespace

std::vector<LaidOutElement> LayoutProbe::Collect(World& world) {
    Canvas::ForceUpdateCanvases(world);
    std::vector<LaidOutElement> elements;
    for (Canvas* canvas : Canvas::RootCanvases(world))
        Visit(canvas->GetTransform(), canvas->GetTransform(), elements);
    // Filtered after the walk, so a parent off the screen does not hide children that are still on
    // it.
    std::erase_if(elements, [](const LaidOutElement& e) { return !OnScreen(e.rect); });
    return elements;
}

std::vector<std::pair<std::size_t, std::size_t>> LayoutProbe::Overlaps(
    const std::vector<LaidOutElement>& elements, float tolerance) {
    std::vector<std::pair<std::size_t, std::size_t>> clashes;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const LaidOutElement& a = elements[i];
            const LaidOutElement& b = elements[j];
            if (Inside(a.node, b.node) || Inside(b.node, a.node) || IsShadowPair(a, b))
                continue;
            // The length of the shared span: 0 to 100 against 90 to 150 gives 100 - 90 = 10. A gap
            // between the two comes out negative and so never passes a tolerance of zero or more.
            const float across = std::min(a.rect.x + a.rect.width, b.rect.x + b.rect.width) -
                                 std::max(a.rect.x, b.rect.x);
            const float up = std::min(a.rect.y + a.rect.height, b.rect.y + b.rect.height) -
                             std::max(a.rect.y, b.rect.y);
            if (across > tolerance && up > tolerance)
                clashes.emplace_back(i, j);
        }
    }
    return clashes;
}

std::vector<std::size_t> LayoutProbe::OffScreen(const std::vector<LaidOutElement>& elements,
                                                float width, float height, float tolerance) {
    std::vector<std::size_t> outside;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Rect& r = elements[i].rect;
        // On a screen 1920 wide with a tolerance of 1, a right edge at 1921 passes and one at 1922
        // is listed.
        if (r.x < -tolerance || r.y < -tolerance || r.x + r.width > width + tolerance ||
            r.y + r.height > height + tolerance)
            outside.push_back(i);
    }
    return outside;
}

const char* LayoutProbe::KindName(LaidOutKind kind) {
    switch (kind) {
        case LaidOutKind::Text:
            return "text";
        case LaidOutKind::Interactive:
            return "interactive";
        case LaidOutKind::Picture:
            return "picture";
    }
    return "?";
}

}  // namespace Engine
