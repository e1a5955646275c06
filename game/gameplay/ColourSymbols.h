#pragma once
// The colour-symbol switch at work in the gameplay scene: while it is on, every colour button
// carries its colour's shape and the target picture's legend lists the design's colours with
// theirs. The switch is read every frame, so turning it on in the settings over a level shows
// the shapes at once.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/gameplay/ColourPalette.h"
#include "game/gameplay/OptionButtons.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace Tavi {

class ColourSymbols {
public:
    /// Legend entries per row; more colours start a second row.
    static constexpr int LEGEND_ROW = 4;
    /// Centre-to-centre distance of legend entries, canvas units.
    static constexpr float LEGEND_PITCH = 90.0f;
    /// Legend entries (anchored at the legend's top centre) have two children: [0] the
    /// colour swatch, [1] its shape.
    static constexpr int ENTRY_COLOUR = 0;
    static constexpr int ENTRY_SYMBOL = 1;

    ColourSymbols() = default;
    /// `legend` holds the authored entries (optional: without it only the buttons show shapes).
    ColourSymbols(OptionButtons buttons, Engine::Ref<Engine::Transform> legend);

    /// The level whose palette names the shapes and whose design the legend lists.
    void SetLevel(const Level& level);
    /// The colours now on the buttons of `group`.
    void ShowOptions(OptionGroup group, const std::vector<Engine::Color>& colours);
    /// Sprinkle buttons carry pictures, not colours: nothing of theirs is marked.
    void ClearOptions();
    /// Follows the switch; call once per frame.
    void Refresh();

    bool Shown() const { return shown; }
    const ColourPalette& Palette() const { return palette; }
    const std::vector<Engine::Color>& LegendColours() const { return legendColours; }

private:
    static bool SwitchOn();
    void Apply();
    void ApplyOptions() const;
    void ApplyLegend() const;

    OptionButtons buttons;
    Engine::Ref<Engine::Transform> legend;
    ColourPalette palette;
    std::vector<Engine::Color> legendColours;
    OptionGroup group = OptionGroup::SprinkleAuto;
    std::vector<Engine::Color> optionColours;
    bool shown = false;
};

}  // namespace Tavi
