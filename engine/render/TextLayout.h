#pragma once
// Lays UTF-8 text out into a mesh of glyph quads: shaped (joined, marks placed, right-to-left
// runs reordered), lines broken at '\n' and, when wrapping, at spaces and between CJK
// characters; aligned in a box centred on the origin. Units are pixels times `scale`. Draw the
// mesh with the "Text" shader and the atlas texture as "_MainTex".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Font;
class Mesh;
class Texture;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

struct TextSettings {
    std::shared_ptr<Font> font;  // null: Font::Default()
    int fontSize = 32;           // pixels
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    Vector2 box{0, 0};  // pixels; zero aligns around the origin
    bool wrap = false;
    float lineSpacing = 1.0f;
    float scale = 1.0f;    // units per pixel
    std::string language;  // BCP 47 tag for regional glyph forms; empty: the default language
};

struct TextResult {
    std::shared_ptr<Texture> atlas;
    std::uint32_t atlasGeneration = 0;  // the mesh's texture coordinates hold while it stays
    Vector2 size{0, 0};                 // of the laid-out text, in pixels
    int lineCount = 0;
    int missingGlyphs = 0;  // characters no face could draw (shown as ".notdef")
};

/// A glyph of laid-out text, for tools and tests that look at the shaping itself.
struct LaidOutGlyph {
    int face = 0;
    unsigned index = 0;
    int line = 0;
    float x = 0;                // glyph origin, pixels from the box's left edge
    std::size_t character = 0;  // code point index in the text
};

class TextLayout {
public:
    /// Replaces the mesh's content with the text's quads.
    static TextResult Build(const TextSettings& settings, std::string_view text, Mesh& mesh);
    /// Width and height the text needs, in pixels, without wrapping.
    static Vector2 Measure(const TextSettings& settings, std::string_view text);
    /// The largest font size from `minimum` up to settings.fontSize at which the text fits
    /// settings.box (wrapped when settings.wrap); `minimum` when none does.
    static int FitFontSize(const TextSettings& settings, std::string_view text, int minimum);
    /// The glyphs Build draws, in drawing order.
    static std::vector<LaidOutGlyph> Glyphs(const TextSettings& settings, std::string_view text);
    /// The language used where the settings name none (the game sets the player's).
    static void SetDefaultLanguage(std::string language);
    static const std::string& Language();
};

}  // namespace Engine
