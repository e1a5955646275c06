/*
 * Collects a level's distinct colours by walking its cake's surfaces and steps, and gives each a
 * symbol by its index. IndexOf's tolerant match decides both what Add rejects and which symbol a
 * colour gets, so a change in insertion order changes the symbols.
 */
#include "game/gameplay/ColourPalette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/serialize/Resources.h"
#include "game/decoration/DecorationStep.h"
#include "game/gameplay/Level.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"

namespace Tavi {

namespace {

// Indexed by the value of ColourSymbol, so both must keep the same order.
constexpr std::array<std::string_view, ColourPalette::SYMBOL_COUNT> SPRITES = {
    "Sprites/Gameplay/SymbolCircle.png", "Sprites/Gameplay/SymbolTriangle.png",
    "Sprites/Gameplay/SymbolSquare.png", "Sprites/Gameplay/SymbolDiamond.png",
    "Sprites/Gameplay/SymbolStar.png",   "Sprites/Gameplay/SymbolHeart.png",
};

// Alpha is ignored. In 8-bit terms a channel may differ by 2 steps and still match, but not by 3.
bool Same(const Engine::Color& a, const Engine::Color& b) {
    return std::abs(a.r - b.r) <= ColourPalette::SAME_COLOUR &&
           std::abs(a.g - b.g) <= ColourPalette::SAME_COLOUR &&
           std::abs(a.b - b.b) <= ColourPalette::SAME_COLOUR;
}

// Visits in authored order, which fixes the palette's indices; a level without a cake visits
// nothing and gives an empty palette.
template <class Visit>
void ForEachStep(const Level& level, Visit visit) {
    const Cake* cake = level.Cake();
    if (!cake)
        return;
    for (const auto& surface : cake->Surfaces()) {
        if (!surface)
            continue;
        for (const auto& step : surface->Steps()) {
            if (step)
                visit(*step);
        }
    }
}

// Undoes the sRGB curve, since the luminance weights below apply to linear light.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const Engine::Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

}  // namespace

ColourPalette ColourPalette::OfLevel(const Level& level) {
    ColourPalette palette;
    ForEachStep(level, [&](const DecorationStep& step) {
        for (const Engine::Color& color : step.OptionColors())
            palette.Add(color);
    });
    // A second full pass, so that colours found only in the design come after the offered ones and
    // cannot shift their symbols.
    ForEachStep(level, [&](const DecorationStep& step) {
        for (const Engine::Color& color : step.DesignColors())
            palette.Add(color);
    });
    return palette;
}

void ColourPalette::Add(const Engine::Color& color) {
    if (IndexOf(color) < 0)
        colours.push_back(color);
}

int ColourPalette::IndexOf(const Engine::Color& color) const {
    // The first match wins, which matters because the tolerance does not chain: with reds 100 and
    // 104 in the palette, 102 matches both and gets the earlier index.
    const auto found =
        std::find_if(colours.begin(), colours.end(), [&](const auto& c) { return Same(c, color); });
    return found == colours.end() ? -1 : static_cast<int>(found - colours.begin());
}

ColourSymbol ColourPalette::SymbolOf(const Engine::Color& color) const {
    const int index = IndexOf(color);
    return static_cast<ColourSymbol>(index < 0 ? 0 : index % SYMBOL_COUNT);
}

std::vector<Engine::Color> ColourPalette::DesignColours(const Level& level,
                                                        const ColourPalette& palette) {
    // One flag per palette entry merges repeated colours and yields palette order, whatever order
    // the steps use.
    std::vector<bool> shown(palette.Colours().size(), false);
    ForEachStep(level, [&](const DecorationStep& step) {
        for (const Engine::Color& color : step.DesignColors()) {
            if (const int index = palette.IndexOf(color); index >= 0)
                shown[static_cast<std::size_t>(index)] = true;
        }
    });
    std::vector<Engine::Color> design;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i])
            design.push_back(palette.Colours()[i]);
    }
    return design;
}

std::string_view ColourPalette::SpritePath(ColourSymbol symbol) {
    // A negative value turns into a huge index here, so it too falls back to the circle.
    const auto index = static_cast<std::size_t>(symbol);
    return index < SPRITES.size() ? SPRITES[index] : SPRITES[0];
}

std::shared_ptr<Engine::Sprite> ColourPalette::SpriteOf(ColourSymbol symbol) {
    return Engine::Resources::Load<Engine::Sprite>(std::string(SpritePath(symbol)));
}

Engine::Color ColourPalette::InkOver(const Engine::Color& under) {
    const Engine::Color dark = DarkInk();
    // Whichever of the two stands out more from the colour, by the ratio of luminances.
    const float colour = Luminance(under) + 0.05f;
    // Over white, onWhite is 1 and onDark about 14, so the dark ink wins; the choice flips near a
    // luminance of 0.23, and a tie goes to white.
    const float onWhite = (Luminance(Engine::Color::White()) + 0.05f) / colour;
    const float onDark = colour / (Luminance(dark) + 0.05f);
    return onDark > onWhite ? dark : Engine::Color::White();
}

Engine::Color ColourPalette::DarkInk() {
    return {0.227f, 0.141f, 0.188f, 1.0f};  // #3A2430, the outline of the shapes
}

}  // namespace Tavi
