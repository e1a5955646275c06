#pragma once
// Glyphs of one font at one pixel size, packed in rows into a texture (white, with the
// glyph's coverage in alpha). A full atlas starts over; meshes built before are rebuilt by
// their owners when Generation() changes.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/Math.h"

namespace Engine {

class Font;
class Texture2D;

struct Glyph {
    Rect pixels;  // in the atlas texture, bottom-left origin
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0;
};

class FontAtlas {
public:
    static constexpr int SIZE = 1024;

    FontAtlas(Font& font, int pixelSize);
    ~FontAtlas();

    /// The glyph, rendered into the atlas on first use; null when no face can draw it.
    const Glyph* GetGlyph(char32_t character);
    /// A glyph by its index in one of the font's faces, as shaping gives it.
    const Glyph* GetGlyph(int face, unsigned glyphIndex);
    const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
    int PixelSize() const { return pixelSize_; }
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }
    float LineHeight() const { return lineHeight_; }
    std::uint32_t Generation() const { return generation_; }

private:
    bool Place(int width, int height, int& x, int& y);
    void Reset();

    Font& font_;
    int pixelSize_;
    float ascender_ = 0;
    float descender_ = 0;
    float lineHeight_ = 0;
    std::shared_ptr<Texture2D> texture_;
    std::map<std::pair<int, unsigned>, Glyph> glyphs_;  // by face and glyph index
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace Engine
