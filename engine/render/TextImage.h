#pragma once
// Text drawn into CPU pixels, for pictures that leave the game (a kept cake picture): the
// same shaping and glyphs as on screen, blended over what the image holds.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/TextLayout.h"

namespace Engine {

struct ImageData;

class TextImage {
public:
    /// Draws `text` laid out as `settings` say (its box centred on `centre`, pixels from the
    /// image's bottom left, scale ignored) in settings.color. Glyphs outside are clipped.
    static TextResult Draw(ImageData& image, const TextSettings& settings, std::string_view text,
                           Vector2 centre);
    /// Blends `color` over one pixel with `coverage` (0..1); outside the image nothing.
    static void Blend(ImageData& image, int x, int y, const Color& color, float coverage);
};

}  // namespace Engine
