#pragma once
// One FreeType face of a font file.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearingX = 0;  // pixels from the pen to the bitmap's left edge
    int bearingY = 0;  // pixels from the baseline up to the bitmap's top edge
    float advance = 0;
    std::vector<unsigned char> coverage;  // top row first
};

/// One glyph of a shaped run; positions in pixels, `cluster` the index of the first character
/// it stands for in the text handed to Shape.
struct ShapedGlyph {
    unsigned index = 0;  // 0: the face has no glyph for the character (".notdef")
    std::size_t cluster = 0;
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
};

/// What HarfBuzz needs beyond the characters: the run within its paragraph (the characters
/// around it decide joining), its direction and the language (regional glyph forms).
struct ShapeRun {
    std::u32string_view paragraph;
    std::size_t start = 0;
    std::size_t length = 0;
    bool rightToLeft = false;
    std::string_view language;  // BCP 47; empty: none
};

struct FaceMetrics {
    float ascender = 0;
    float descender = 0;  // negative below the baseline
    float lineHeight = 0;
};

class FontFace {
public:
    /// Null (with a warning) when the file is not a font FreeType reads.
    static std::shared_ptr<FontFace> Load(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Path() const { return path_; }
    bool HasGlyph(char32_t character) const;
    FaceMetrics Metrics(int pixelSize);
    unsigned GlyphIndex(char32_t character) const;
    /// False when the glyph cannot be rendered.
    bool Render(char32_t character, int pixelSize, GlyphBitmap& out);
    bool RenderGlyph(unsigned glyphIndex, int pixelSize, GlyphBitmap& out);
    /// Glyphs in visual order, left to right, also for a right-to-left run.
    std::vector<ShapedGlyph> Shape(const ShapeRun& run, int pixelSize);

private:
    FontFace() = default;
    bool SetSize(int pixelSize);

    struct FaceHandle;
    std::unique_ptr<FaceHandle> face_;
    std::string path_;
    int currentSize_ = 0;
};

}  // namespace Engine
