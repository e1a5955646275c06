/*
 * Places the active children of a rectangle in a line and, where the group controls an axis,
 * resizes them. ForceUpdate collects the children, then handles the main axis, where they share
 * the space, and the other axis, where each is aligned on its own. Both passes end in Place, which
 * turns a distance from the left or top edge into a local position. RebuildTree applies this down
 * a hierarchy. The child and size lists are members reused by each run, so their contents mean
 * nothing between runs.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKinds.h"

namespace Engine {

namespace {

// A child without a graphic has no preference, so its current size stands in.
Vector2 PreferredSizeOf(const RectTransform& child) {
    const Graphic* graphic = child.GetSceneObject().GetComponent<Graphic>();
    return graphic ? graphic->PreferredSize() : child.Size();
}

}  // namespace

void RectOffset::Reflect(Reflector& r) {
    r.Field("left", left);
    r.Field("right", right);
    r.Field("top", top);
    r.Field("bottom", bottom);
}

void LayoutGroup::ForceUpdate() {
    // Layouts run every frame: the lists are kept for the next one.
    std::vector<RectTransform*>& children = children_;
    LaidOutChildren(children);
    // LayOutAlong relies on this return: it divides by the child count and counts one gap fewer
    // than children.
    if (children.empty())
        return;
    const int main = MainAxis();
    LayOutAlong(main, children);
    LayOutAcross(1 - main, children);
}

void LayoutGroup::RebuildTree(Transform& root) {
    SceneObject& object = root.GetSceneObject();
    if (!object.ActiveInHierarchy())
        return;
    // By index: a layout may add components to the object it lays out.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        auto* group = UIKinds::As<LayoutGroup>(object.Components()[i].get(), UIKinds::Layout);
        if (group && group->IsActiveAndEnabled())
            group->ForceUpdate();
    }
    // Children come after the groups on this object, so a nested layout reads the rectangle its
    // parent has just sized.
    for (Transform* child : root.Children())
        RebuildTree(*child);
}

void LayoutGroup::Awake() {
    GetSceneObject().AddComponent<RectTransform>();
}

void LayoutGroup::Reflect(Reflector& r) {
    r.Field("padding", padding_);
    r.Field("spacing", spacing_);
    r.Field("childAlignment", childAlignment_);
    r.Field("childControlWidth", childControlWidth_);
    r.Field("childControlHeight", childControlHeight_);
    r.Field("childForceExpandWidth", childForceExpandWidth_);
    r.Field("childForceExpandHeight", childForceExpandHeight_);
}

void LayoutGroup::LaidOutChildren(std::vector<RectTransform*>& children) const {
    children.clear();
    for (Transform* child : GetTransform().Children()) {
        auto* rect = UIKinds::As<RectTransform>(child, UIKinds::Rect);
        if (rect && rect->GetSceneObject().ActiveInHierarchy())
            children.push_back(rect);
    }
}

// Sizes along the axis, then the free space: shared out into equal cells when expanding,
// otherwise put before, around or after the row by the alignment.
void LayoutGroup::LayOutAlong(int axis, const std::vector<RectTransform*>& children) {
    const float inner = InnerSize(axis);
    const auto count = static_cast<float>(children.size());
    std::vector<float>& sizes = sizes_;
    sizes.clear();
    float total = spacing_ * (count - 1.0f);
    for (const RectTransform* child : children) {
        sizes.push_back(Controls(axis) ? PreferredSizeOf(*child)[axis] : child->Size()[axis]);
        total += sizes.back();
    }
    // Take an inner size of 300, two children of 50 and a spacing of 20: the total is 120 and the
    // surplus 180. Expanding adds 90 to each, giving cells of 140 that start at 0 and 160. Without
    // expanding, centre alignment starts the row at 90.
    const float surplus = inner - total;
    const float share = Expands(axis) && surplus > 0.0f ? surplus / count : 0.0f;
    float position = PaddingStart(axis);
    // Also covers children that do not fit: the difference is then negative, so a centred row 20
    // units too long starts 10 before the padding edge and overflows equally at both ends.
    if (share == 0.0f)
        position += (inner - total) * Alignment(axis);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float cell = sizes[i] + share;
        // A controlled child fills its cell; any other keeps its size and is aligned within it.
        if (Controls(axis)) {
            Place(*children[i], axis, position, cell);
        } else {
            const float inset = (cell - sizes[i]) * Alignment(axis);
            Place(*children[i], axis, position + inset, sizes[i]);
        }
        position += cell + spacing_;
    }
}

void LayoutGroup::LayOutAcross(int axis, const std::vector<RectTransform*>& children) {
    const float inner = InnerSize(axis);
    for (RectTransform* child : children) {
        float size = child->Size()[axis];
        // Expanding matters here only for a controlled size. Otherwise the child keeps its size
        // and is aligned in the full inner space.
        if (Controls(axis))
            size = Expands(axis) ? inner : PreferredSizeOf(*child)[axis];
        Place(*child, axis, PaddingStart(axis) + (inner - size) * Alignment(axis), size);
    }
}

bool LayoutGroup::Controls(int axis) const {
    return axis == 0 ? childControlWidth_ : childControlHeight_;
}

bool LayoutGroup::Expands(int axis) const {
    return axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
}

float LayoutGroup::Alignment(int axis) const {
    const int anchor = static_cast<int>(childAlignment_);
    // Reads the anchor as a cell of a three-column grid, giving 0, 0.5 or 1 for start, middle or
    // end. Value 5 gives 5 % 3 = 2, so 1 across, and 5 / 3 = 1, so 0.5 down.
    return static_cast<float>(axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;
}

float LayoutGroup::PaddingStart(int axis) const {
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top);
}

float LayoutGroup::InnerSize(int axis) const {
    const Vector2 size = OwnRect().Size();
    const int padding = axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
    return size[axis] - static_cast<float>(padding);
}

RectTransform& LayoutGroup::OwnRect() const {
    if (auto* rect = UIKinds::As<RectTransform>(&GetTransform(), UIKinds::Rect))
        return *rect;
    return *GetSceneObject().AddComponent<RectTransform>();
}

void LayoutGroup::Place(RectTransform& child, int axis, float position, float size) const {
    // The tolerance here and below leaves settled children unwritten, as layouts run every frame.
    if (Controls(axis) && std::abs(child.Size()[axis] - size) > 1e-4f)
        child.SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), size);
    const Rect& area = OwnRect().GetRect();
    // Read after the resize, because the edge and pivot offsets must use the size the child now
    // has.
    const float actual = child.Size()[axis];
    // Horizontal positions count from the left edge, vertical ones down from the top.
    const float lowEdge = axis == 0 ? area.x + position : area.y + area.height - position - actual;
    Vector3 local = child.LocalPosition();
    const float wanted = lowEdge + actual * child.Pivot()[axis];
    if (std::abs(local[axis] - wanted) > 1e-4f) {
        local[axis] = wanted;
        child.SetLocalPosition(local);
    }
}

}  // namespace Engine
