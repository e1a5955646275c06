#pragma once
// Lines up the active children of a rectangle along one axis, with padding, spacing and an
// alignment; optionally sets their sizes too. Layouts run before touches are routed and
// before the UI draws; ForceUpdate runs one at once (after showing or hiding children, to
// read their new places in the same frame).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/TextLayout.h"  // TextAnchor: where children sit in the free space

namespace Engine {

class RectTransform;
class Transform;

/// Inner margins of a layout, in the layout's units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    void Reflect(Reflector& r);
};

class LayoutGroup : public Behaviour {
public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& padding) { padding_ = padding; }
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }
    bool ChildControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool control) { childControlWidth_ = control; }
    bool ChildControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool control) { childControlHeight_ = control; }
    bool ChildForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool expand) { childForceExpandWidth_ = expand; }
    bool ChildForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool expand) { childForceExpandHeight_ = expand; }

    /// Lays out this group's children now.
    void ForceUpdate();
    /// Runs every live layout group at `root` and below, parents first.
    static void RebuildTree(Transform& root);

    void Awake() override;
    void Reflect(Reflector& r) override;

protected:
    /// 0 lays children out left to right, 1 top to bottom.
    virtual int MainAxis() const = 0;

private:
    void LaidOutChildren(std::vector<RectTransform*>& children) const;
    void LayOutAlong(int axis, const std::vector<RectTransform*>& children);
    void LayOutAcross(int axis, const std::vector<RectTransform*>& children);
    bool Controls(int axis) const;
    bool Expands(int axis) const;
    float Alignment(int axis) const;
    float PaddingStart(int axis) const;
    float InnerSize(int axis) const;
    RectTransform& OwnRect() const;
    /// Puts a child's edge at `position` from this rectangle's start edge on `axis`.
    void Place(RectTransform& child, int axis, float position, float size) const;

    RectOffset padding_;
    float spacing_ = 0.0f;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool childControlWidth_ = false;
    bool childControlHeight_ = false;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    std::vector<RectTransform*> children_;
    std::vector<float> sizes_;
};

}  // namespace Engine
