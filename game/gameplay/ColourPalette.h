#pragma once
// The colours a level offers, in the order its steps first offer them, each with a shape the
// colour-symbol switch draws on its buttons and in the target's legend, so that a colour keeps
// its shape from step to step and colour is never the only cue.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Sprite;
}  // namespace Engine

namespace Tavi {

class Level;

enum class ColourSymbol : std::int32_t { Circle, Triangle, Square, Diamond, Star, Heart };

class ColourPalette {
public:
    static constexpr int SYMBOL_COUNT = 6;
    /// Channels within this much are one colour (authored colours round differently).
    static constexpr float SAME_COLOUR = 2.5f / 255.0f;

    /// Every colour the level's steps offer, surface by surface, step by step, button by
    /// button; then the design colours no button offers.
    static ColourPalette OfLevel(const Level& level);

    /// Adds a colour not yet in the palette.
    void Add(const Engine::Color& color);
    /// The colour's place in the palette, or -1.
    int IndexOf(const Engine::Color& color) const;
    /// The shape of a palette colour: the symbols in order, again from the first after six.
    /// A colour outside the palette gets the circle.
    ColourSymbol SymbolOf(const Engine::Color& color) const;
    const std::vector<Engine::Color>& Colours() const { return colours; }

    /// The colours the level's finished design shows, in palette order.
    static std::vector<Engine::Color> DesignColours(const Level& level,
                                                    const ColourPalette& palette);

    /// The resource path of a shape's sprite.
    static std::string_view SpritePath(ColourSymbol symbol);
    static std::shared_ptr<Engine::Sprite> SpriteOf(ColourSymbol symbol);
    /// The shape's colour over `under`: white or the dark ink, whichever contrasts more.
    static Engine::Color InkOver(const Engine::Color& under);
    static Engine::Color DarkInk();

private:
    std::vector<Engine::Color> colours;
};

}  // namespace Tavi
