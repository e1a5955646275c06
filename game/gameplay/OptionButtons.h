#pragma once
// The option buttons at the bottom of the gameplay screen, as authored under the option hub:
// four groups (child index = OptionGroup), each of five slots (slot k shows option k).
// - Automatic groups: slot child [0] is the released look, [1] the held look; a colour
//   group's image is child [0] of each look, a sprinkle group's picture child [1].
// - Fill group: slot child [0] is the colour image, child [1] child [0] the selection mark.
// - Manual sprinkle group: slot child [0] is the picture, child [1] the selection mark.
// - Colour symbols: child [2] of each look of a stroke slot, child [2] of a fill slot.
// Nothing else in the game knows these child indices.

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
class Sprite;
class Transform;
}  // namespace Engine

namespace Tavi {

enum class OptionGroup : std::int32_t {
    StrokeAuto = 0,
    SprinkleAuto = 1,
    FillManual = 2,
    SprinkleManual = 3,
};

class OptionButtons {
public:
    static constexpr int GROUP_COUNT = 4;
    static constexpr int SLOT_COUNT = 5;

    OptionButtons() = default;
    explicit OptionButtons(Engine::Ref<Engine::SceneObject> hub);

    /// Shows `shown` and hides the other groups; returns the shown group.
    Engine::Transform* ShowGroup(OptionGroup shown) const;
    /// Slot `index` of `group`, or null past the authored slots.
    Engine::Transform* Slot(OptionGroup group, int index) const;
    /// Hides slots `first`..4 of `group`.
    void HideSlotsFrom(OptionGroup group, int first) const;
    /// An automatic slot shows its held look or its released look.
    void SetHeld(OptionGroup group, int index, bool held) const;
    /// The colour of a colour slot (both looks of an automatic one).
    void SetColour(OptionGroup group, int index, const Engine::Color& color) const;
    /// The picture of a sprinkle slot (both looks of an automatic one), shown untinted.
    void SetPicture(OptionGroup group, int index,
                    const std::shared_ptr<Engine::Sprite>& picture) const;
    /// The shape drawn over a colour slot (both looks of an automatic one) in `tint`; a null
    /// symbol hides it.
    void SetSymbol(OptionGroup group, int index, const std::shared_ptr<Engine::Sprite>& symbol,
                   const Engine::Color& tint) const;
    /// A manual slot's selection mark.
    void SetMarked(OptionGroup group, int index, bool marked) const;
    /// Only slot `selected` of a manual group shows its selection mark.
    void MarkSelected(OptionGroup group, int selected) const;
    /// Shows or hides the whole hub.
    void SetVisible(bool visible) const;

private:
    Engine::Transform* Group(OptionGroup group) const;
    Engine::Transform* SelectionMark(OptionGroup group, int index) const;

    Engine::Ref<Engine::SceneObject> hub;
};

}  // namespace Tavi
