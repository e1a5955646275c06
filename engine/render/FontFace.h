#pragma once
// One FreeType face of a font file.

#include <memory>
#include <string>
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
    /// False when the glyph cannot be rendered.
    bool Render(char32_t character, int pixelSize, GlyphBitmap& out);

private:
    FontFace() = default;
    bool SetSize(int pixelSize);

    struct FaceHandle;
    std::unique_ptr<FaceHandle> face_;
    std::string path_;
    int currentSize_ = 0;
};

}  // namespace Engine
