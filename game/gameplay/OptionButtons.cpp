/*
 * Finds the parts of the authored option buttons by child index and switches, tints or re-pictures
 * them. The calls on a group walk down from the hub with Child, which gives null for an index that
 * is not there, and the helpers at the end accept null, so a layout with fewer slots is passed
 * over silently. Automatic slots get each colour, picture or symbol twice, once per look; manual
 * slots hold them directly. The hub itself is not tested, so it must be set before any call.
 */
#include "game/gameplay/OptionButtons.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace Tavi {

using Engine::Transform;

namespace {

// Which constants apply depends on the group: children 0 and 1 are the two looks in an automatic
// slot, but the image and the mark in a manual one.
constexpr int RELEASED_LOOK = 0;
constexpr int HELD_LOOK = 1;
constexpr int LOOK_COLOUR = 0;
constexpr int LOOK_PICTURE = 1;
constexpr int SLOT_IMAGE = 0;
constexpr int SLOT_MARK = 1;
constexpr int FILL_MARK = 0;
constexpr int SYMBOL = 2;

// The authored layout may have fewer children than a step has options.
Transform* Child(const Transform* parent, int index) {
    if (!parent || index < 0 || index >= parent->ChildCount())
        return nullptr;
    return parent->GetChild(index);
}

void SetActive(Transform* node, bool active) {
    if (node)
        node->GetSceneObject().SetActive(active);
}

void SetImageColor(Transform* node, const Engine::Color& color) {
    if (!node)
        return;
    if (Engine::Image* image = node->GetSceneObject().GetComponent<Engine::Image>())
        image->SetColor(color);
}

// A null picture leaves the image as it was, tint included.
void SetImageSprite(Transform* node, const std::shared_ptr<Engine::Sprite>& picture) {
    Engine::Image* image = node ? node->GetSceneObject().GetComponent<Engine::Image>() : nullptr;
    if (!image || !picture)
        return;
    image->SetSprite(picture);
    // White removes a tint set earlier, which would otherwise colour the picture.
    image->SetColor(Engine::Color::White());
}

// Unlike in SetImageSprite, null has an effect here: the node is hidden, so the symbol of an
// earlier option does not linger.
void ShowSymbol(Transform* node, const std::shared_ptr<Engine::Sprite>& symbol,
                const Engine::Color& tint) {
    SetActive(node, symbol != nullptr);
    Engine::Image* image = node ? node->GetSceneObject().GetComponent<Engine::Image>() : nullptr;
    if (!image || !symbol)
        return;
    image->SetSprite(symbol);
    image->SetColor(tint);
}

bool IsAutomatic(OptionGroup group) {
    return group == OptionGroup::StrokeAuto || group == OptionGroup::SprinkleAuto;
}

}  // namespace

OptionButtons::OptionButtons(Engine::Ref<Engine::SceneObject> hub) : hub(std::move(hub)) {}

Transform* OptionButtons::Group(OptionGroup group) const {
    return Child(&hub->GetTransform(), static_cast<int>(group));
}

// Switches every group instead of remembering the last one shown. The result is null when the hub
// lacks that child.
Transform* OptionButtons::ShowGroup(OptionGroup shown) const {
    for (int g = 0; g < GROUP_COUNT; ++g)
        SetActive(Child(&hub->GetTransform(), g), g == static_cast<int>(shown));
    return Group(shown);
}

Transform* OptionButtons::Slot(OptionGroup group, int index) const {
    return Child(Group(group), index);
}

// With `first` 3, slots 3 and 4 are hidden; with 5 nothing happens. Slots below `first` are not
// switched on again here.
void OptionButtons::HideSlotsFrom(OptionGroup group, int first) const {
    for (int k = first; k < SLOT_COUNT; ++k)
        SetActive(Slot(group, k), false);
}

// For automatic groups only: in a manual slot the same two children are the image and the mark.
void OptionButtons::SetHeld(OptionGroup group, int index, bool held) const {
    Transform* slot = Slot(group, index);
    SetActive(Child(slot, RELEASED_LOOK), !held);
    SetActive(Child(slot, HELD_LOOK), held);
}

void OptionButtons::SetColour(OptionGroup group, int index, const Engine::Color& color) const {
    Transform* slot = Slot(group, index);
    if (!IsAutomatic(group)) {
        SetImageColor(Child(slot, SLOT_IMAGE), color);
        return;
    }
    // Both looks are coloured now, so SetHeld can swap them later without knowing the colour.
    SetImageColor(Child(Child(slot, RELEASED_LOOK), LOOK_COLOUR), color);
    SetImageColor(Child(Child(slot, HELD_LOOK), LOOK_COLOUR), color);
}

void OptionButtons::SetPicture(OptionGroup group, int index,
                               const std::shared_ptr<Engine::Sprite>& picture) const {
    Transform* slot = Slot(group, index);
    if (!IsAutomatic(group)) {
        SetImageSprite(Child(slot, SLOT_IMAGE), picture);
        return;
    }
    SetImageSprite(Child(Child(slot, RELEASED_LOOK), LOOK_PICTURE), picture);
    SetImageSprite(Child(Child(slot, HELD_LOOK), LOOK_PICTURE), picture);
}

void OptionButtons::SetSymbol(OptionGroup group, int index,
                              const std::shared_ptr<Engine::Sprite>& symbol,
                              const Engine::Color& tint) const {
    Transform* slot = Slot(group, index);
    if (!IsAutomatic(group)) {
        ShowSymbol(Child(slot, SYMBOL), symbol, tint);
        return;
    }
    ShowSymbol(Child(Child(slot, RELEASED_LOOK), SYMBOL), symbol, tint);
    ShowSymbol(Child(Child(slot, HELD_LOOK), SYMBOL), symbol, tint);
}

// For manual groups only: in an automatic slot the same child index is the held look.
Transform* OptionButtons::SelectionMark(OptionGroup group, int index) const {
    Transform* mark = Child(Slot(group, index), SLOT_MARK);
    return group == OptionGroup::FillManual ? Child(mark, FILL_MARK) : mark;
}

void OptionButtons::SetMarked(OptionGroup group, int index, bool marked) const {
    SetActive(SelectionMark(group, index), marked);
}

// A `selected` outside 0..4, such as -1, clears every mark.
void OptionButtons::MarkSelected(OptionGroup group, int selected) const {
    for (int k = 0; k < SLOT_COUNT; ++k)
        SetMarked(group, k, k == selected);
}

void OptionButtons::SetVisible(bool visible) const {
    hub->SetActive(visible);
}

}  // namespace Tavi
