#pragma once
// Glyphs of one font at one pixel size, drawn into the font's shared glyph sheet (white, with
// the glyph's coverage in alpha). Meshes built before are rebuilt by their owners when
// Generation() changes: the sheet grew or started over.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/Math.h"

namespace Engine {

class Font;
class GlyphSheet;

struct Glyph {
    Rect pixels;  // in the atlas texture, bottom-left origin
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0;
};

class FontAtlas {
public:
    FontAtlas(Font& font, int pixelSize);
    ~FontAtlas();

    /// The glyph, rendered into the atlas on first use; null when no face can draw it.
    const Glyph* GetGlyph(char32_t character);
    /// A glyph by its index in one of the font's faces, as shaping gives it.
    const Glyph* GetGlyph(int face, unsigned glyphIndex);
    const std::shared_ptr<GlyphSheet>& Texture() const { return sheet_; }
    int PixelSize() const { return pixelSize_; }
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }
    float LineHeight() const { return lineHeight_; }
    std::uint32_t Generation() const;

private:
    Font& font_;
    int pixelSize_;
    float ascender_ = 0;
    float descender_ = 0;
    float lineHeight_ = 0;
    std::shared_ptr<GlyphSheet> sheet_;
    std::map<std::pair<int, unsigned>, Glyph> glyphs_;  // by face and glyph index
    std::uint32_t sheetEpoch_ = 0;                      // the sheet's start the places are in
};

}  // namespace Engine
