#pragma once
// A typeface from a font file with fallback faces for scripts it lacks, rendered by FreeType
// into glyph atlases, one per pixel size, which share one glyph sheet.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resource.h"

namespace Engine {

class FontAtlas;
class FontFace;
class GlyphSheet;

class Font : public Resource {
public:
    /// Null (with a warning) when the file cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// The game's text face, shipped as "Fonts/NotoSans-Regular" in the assets folder, then
    /// the shipped faces of the other scripts the game is written in, then installed faces
    /// (found by fontconfig) for whatever they all lack.
    static std::shared_ptr<Font> Default();

    explicit Font(std::vector<std::shared_ptr<FontFace>> faces);
    ~Font() override;

    /// Faces are tried in order for every character.
    void AddFallback(std::shared_ptr<FontFace> face);
    const std::vector<std::shared_ptr<FontFace>>& Faces() const { return faces_; }
    /// The index of the first face with a glyph for the character; 0 when none has one.
    int FaceFor(char32_t character) const;
    /// The atlas of glyphs at this pixel size (clamped to 4..256).
    FontAtlas& Atlas(int pixelSize);
    /// The texture all of this font's atlases draw their glyphs into.
    const std::shared_ptr<GlyphSheet>& Sheet() const { return sheet_; }

private:
    std::vector<std::shared_ptr<FontFace>> faces_;
    std::shared_ptr<GlyphSheet> sheet_;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace Engine
