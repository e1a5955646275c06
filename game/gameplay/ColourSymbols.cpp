/*
 * Holds a palette for the level, the colours on the buttons and a cached copy of the switch, and
 * draws symbols from these three. SetLevel fills the palette and the legend, ShowOptions adds a
 * step's colours and redraws both places, and Refresh redraws both only when the switch differs
 * from the cached value. ApplyOptions and ApplyLegend do the drawing and treat a switched-off
 * display as a count of zero, so one path both shows and clears.
 */
#include "game/gameplay/ColourSymbols.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/Preference.h"

namespace Tavi {

namespace {

Engine::Image* ImageOf(Engine::Transform* node) {
    return node ? node->GetSceneObject().GetComponent<Engine::Image>() : nullptr;
}

// A missing parent or an index out of range gives null, which ImageOf passes on, so a legend entry
// without its swatch or shape child is just left undrawn.
Engine::Transform* ChildAt(Engine::Transform* parent, int index) {
    if (!parent || index < 0 || index >= parent->ChildCount())
        return nullptr;
    return parent->GetChild(index);
}

}  // namespace

ColourSymbols::ColourSymbols(OptionButtons buttons, Engine::Ref<Engine::Transform> legend)
    : buttons(std::move(buttons)), legend(std::move(legend)) {}

bool ColourSymbols::SwitchOn() {
    const Preference* preference = Preference::Instance();
    return preference && preference->ColourSymbolsOn();
}

void ColourSymbols::SetLevel(const Level& level) {
    palette = ColourPalette::OfLevel(level);
    legendColours = ColourPalette::DesignColours(level, palette);
    shown = SwitchOn();
    // Only the legend is redrawn here; the buttons get their shapes when ShowOptions brings the
    // step's colours.
    ApplyLegend();
}

void ColourSymbols::ShowOptions(OptionGroup shownGroup, const std::vector<Engine::Color>& colours) {
    group = shownGroup;
    optionColours = colours;
    // A colour the level list did not foresee still gets a place, and keeps it.
    for (const Engine::Color& colour : colours)
        palette.Add(colour);
    // Taking the switch's new value here hides the change from Refresh, so both buttons and legend
    // must be redrawn now.
    shown = SwitchOn();
    Apply();
}

void ColourSymbols::ClearOptions() {
    optionColours.clear();
}

void ColourSymbols::Refresh() {
    const bool on = SwitchOn();
    if (on == shown)
        return;
    shown = on;
    Apply();
}

void ColourSymbols::Apply() {
    ApplyOptions();
    ApplyLegend();
}

void ColourSymbols::ApplyOptions() const {
    // Only these two groups show plain colours. The initial group is SprinkleAuto, so nothing is
    // drawn on the buttons before the first ShowOptions.
    if (group != OptionGroup::StrokeAuto && group != OptionGroup::FillManual)
        return;
    const int count = std::min(static_cast<int>(optionColours.size()), OptionButtons::SLOT_COUNT);
    for (int k = 0; k < OptionButtons::SLOT_COUNT; ++k) {
        // Slots past the last colour are cleared too, or a shape from a longer earlier list would
        // stay on them.
        if (!shown || k >= count) {
            buttons.SetSymbol(group, k, nullptr, Engine::Color::White());
            continue;
        }
        const Engine::Color& colour = optionColours[static_cast<std::size_t>(k)];
        buttons.SetSymbol(group, k, ColourPalette::SpriteOf(palette.SymbolOf(colour)),
                          ColourPalette::InkOver(colour));
    }
}

void ColourSymbols::ApplyLegend() const {
    Engine::Transform* root = legend.Get();
    if (!root)
        return;
    const int entries = root->ChildCount();
    // With 6 colours and 8 authored entries the count is 6; with the switch off it is 0, which
    // hides the root and each entry.
    const int count = shown ? std::min(static_cast<int>(legendColours.size()), entries) : 0;
    root->GetSceneObject().SetActive(count > 0);
    for (int i = 0; i < entries; ++i) {
        Engine::Transform* entry = root->GetChild(i);
        entry->GetSceneObject().SetActive(i < count);
        if (i >= count)
            continue;
        const Engine::Color& colour = legendColours[static_cast<std::size_t>(i)];
        if (Engine::Image* swatch = ImageOf(ChildAt(entry, ENTRY_COLOUR)))
            swatch->SetColor(colour);
        if (Engine::Image* symbol = ImageOf(ChildAt(entry, ENTRY_SYMBOL))) {
            symbol->SetSprite(ColourPalette::SpriteOf(palette.SymbolOf(colour)));
            symbol->SetColor(ColourPalette::InkOver(colour));
        }
        // Rows of four hanging from the legend's top edge, each row centred.
        const int row = i / LEGEND_ROW;
        // For 6 colours, row 0 holds min(4, 6) = 4 entries at x = -135, -45, 45, 135 and y = -45;
        // row 1 holds min(4, 2) = 2 at x = -45, 45 and y = -135.
        const int inRow = std::min(LEGEND_ROW, count - row * LEGEND_ROW);
        const float x =
            (static_cast<float>(i % LEGEND_ROW) - static_cast<float>(inRow - 1) * 0.5f) *
            LEGEND_PITCH;
        const float y = -(static_cast<float>(row) + 0.5f) * LEGEND_PITCH;
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(entry))
            rect->SetAnchoredPosition({x, y});
    }
}

}  // namespace Tavi
