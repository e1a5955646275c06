/*
 * Breaks text into lines that fit a box, places them by alignment and turns them into a mesh of
 * textured glyph quads. Measuring, fitting, listing glyphs and building all go through LayOut,
 * which splits the decoded text at newlines, shapes each paragraph with TextShaper and lets
 * BreakParagraph choose the line ranges. Measure and FitFontSize take the line height from the
 * font's face, while Glyphs and Build take the pixel size from its atlas. Build also fetches each
 * glyph from that atlas, so its order of steps matters: all glyphs first, texture coordinates
 * after.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <utility>

#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"
#include "engine/render/GlyphSheet.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextShaper.h"
#include "engine/render/Utf8.h"

namespace Engine {
namespace {

std::string& DefaultLanguage() {
    static std::string language;
    return language;
}

struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
};

/// Ideographs, kana and CJK punctuation: a line may break before and after each.
bool BreaksAround(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

/// Character ranges of the paragraph's lines: a word that would cross the box starts a new
/// line, and the spaces before that break are dropped.
std::vector<std::pair<std::size_t, std::size_t>> BreakParagraph(const TextShaper& shaper,
                                                                float maxWidth) {
    const std::u32string& text = shaper.Paragraph();
    std::vector<std::pair<std::size_t, std::size_t>> lines{{0, 0}};
    float lineWidth = 0;
    // Puts one unbreakable piece on the current line, or on a new one if it would cross maxWidth.
    // With advances of 10 and a width of 40, "ab cd" comes in as "ab " (30) and "cd" (20): 50 is
    // too wide, so the lines become {0, 2} and {3, 5}.
    auto addSegment = [&](std::size_t start, std::size_t end) {
        float width = 0;
        for (std::size_t i = start; i < end; ++i)
            width += shaper.Advance(i);
        auto& line = lines.back();
        // A line that is still empty takes the piece whatever its width, so an overlong word
        // sticks out instead of being split. A maxWidth of 0 turns wrapping off.
        if (maxWidth > 0 && line.second > line.first && lineWidth + width > maxWidth) {
            while (line.second > line.first && text[line.second - 1] == U' ')
                --line.second;
            lines.push_back({start, start});
            lineWidth = 0;
        }
        // The push_back above may have moved the storage, so `line` must not be used from here on.
        lines.back().second = end;
        lineWidth += width;
    };
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Ends the word before an ideograph, which then forms a piece of its own; a space instead
        // stays at the end of the word it follows.
        const bool breakBefore = BreaksAround(text[i]) && i > segmentStart;
        if (breakBefore) {
            addSegment(segmentStart, i);
            segmentStart = i;
        }
        if (text[i] == U' ' || BreaksAround(text[i])) {
            addSegment(segmentStart, i + 1);
            segmentStart = i + 1;
        }
    }
    addSegment(segmentStart, text.size());
    return lines;
}

std::vector<Line> LayOut(const TextSettings& settings, int pixelSize, Font& font,
                         std::string_view text, float maxWidth) {
    const std::string& language = settings.language.empty() ? DefaultLanguage() : settings.language;
    TextShaper shaper(font, pixelSize, language);
    const std::vector<char32_t> codes = Utf8::Decode(text);
    std::vector<Line> lines;
    std::size_t i = 0;
    // Runs at least once, so empty text still gives one line, and i++ steps over the newline:
    // "a\n" gives two lines, the second empty.
    do {
        std::u32string paragraph;
        // Skipped characters and earlier paragraphs make paragraph positions differ from text
        // positions; this maps them back. In "a\r\nb" the b is position 0 of its paragraph but 3
        // in the decoded text.
        std::vector<std::size_t> origins;
        for (; i < codes.size() && codes[i] != U'\n'; ++i) {
            if (codes[i] == U'\r')
                continue;
            paragraph.push_back(codes[i]);
            origins.push_back(i);
        }
        shaper.SetParagraph(std::move(paragraph));
        for (const auto& [start, end] : BreakParagraph(shaper, maxWidth)) {
            Line line;
            line.width = shaper.PlaceLine(start, end, line.glyphs);
            for (PlacedGlyph& glyph : line.glyphs)
                glyph.character = origins[glyph.character];
            lines.push_back(std::move(line));
        }
    } while (i++ < codes.size());
    return lines;
}

/// The pixel size glyphs are drawn at, as the font's atlases clamp it.
int DrawnSize(int fontSize) {
    // 2 becomes 4 and 300 becomes 256, so beyond these limits a changed font size no longer
    // changes the measured text.
    return std::clamp(fontSize, 4, 256);
}

/// What FontAtlas reports, without making an atlas.
float LineHeightOf(Font& font, int pixelSize) {
    if (font.Faces().empty())
        return static_cast<float>(pixelSize);
    const float height = font.Faces().front()->Metrics(pixelSize).lineHeight;
    return height > 0 ? height : static_cast<float>(pixelSize);
}

/// Width of the widest line and height of all lines, in pixels.
Vector2 LaidOutSize(const TextSettings& settings, Font& font, int fontSize, std::string_view text,
                    bool wrap) {
    const int pixelSize = DrawnSize(fontSize);
    const std::vector<Line> lines =
        LayOut(settings, pixelSize, font, text, wrap ? settings.box.x : 0.0f);
    float width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    return {width, LineHeightOf(font, pixelSize) * settings.lineSpacing *
                       static_cast<float>(lines.size())};
}

// Relies on the enum running row by row, three to a row: value 5 is column 2 (right) and row 1
// (middle).
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

float WidestLine(const std::vector<Line>& lines) {
    float width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    return width;
}

/// The left edge of each line in pixels from the box centre, as the alignment places it.
float LineLeft(const TextSettings& settings, const Line& line) {
    // In a box 200 wide, a line of 80 starts at -100, -40 or 20 for columns 0, 1 and 2. A line
    // wider than the box sticks out on the side away from its alignment, or on both when centred.
    const float left = -settings.box.x * 0.5f;
    return left +
           (settings.box.x - line.width) * 0.5f * static_cast<float>(Column(settings.alignment));
}

}  // namespace

const std::string& TextLayout::Language() {
    return DefaultLanguage();
}

void TextLayout::SetDefaultLanguage(std::string language) {
    DefaultLanguage() = std::move(language);
}

// Wrap and scale are ignored: only newlines break lines here, and the size is in unscaled pixels.
Vector2 TextLayout::Measure(const TextSettings& settings, std::string_view text) {
    const std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
    return LaidOutSize(settings, *font, settings.fontSize, text, false);
}

int TextLayout::FitFontSize(const TextSettings& settings, std::string_view text, int minimum) {
    const std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
    const auto fits = [&](int size) {
        const Vector2 need = LaidOutSize(settings, *font, size, text, settings.wrap);
        // One line may stand out of a flat box, as it is centred on it.
        const bool oneLine = need.y <= LineHeightOf(*font, DrawnSize(size)) * settings.lineSpacing;
        return need.x <= settings.box.x + 0.5f && (oneLine || need.y <= settings.box.y + 0.5f);
    };
    if (minimum >= settings.fontSize || fits(settings.fontSize))
        return settings.fontSize;
    // Sizes that fit run from `minimum` up to some size: find the largest by halving.
    int low = minimum, high = settings.fontSize - 1;
    while (low < high) {
        // Rounding up is what ends the loop: with low 15 and high 16, rounding down would test 15
        // again and again if it fits. `minimum` comes back untested if nothing larger fits.
        const int middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

std::vector<LaidOutGlyph> TextLayout::Glyphs(const TextSettings& settings, std::string_view text) {
    const std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
    FontAtlas& atlas = font->Atlas(settings.fontSize);
    const std::vector<Line> lines =
        LayOut(settings, atlas.PixelSize(), *font, text, settings.wrap ? settings.box.x : 0.0f);
    std::vector<LaidOutGlyph> glyphs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Adding half the box width moves the origin from the box centre to its left edge.
        const float left = LineLeft(settings, lines[i]) + settings.box.x * 0.5f;
        for (const PlacedGlyph& g : lines[i].glyphs)
            glyphs.push_back({g.face, g.index, static_cast<int>(i), left + g.x, g.character});
    }
    return glyphs;
}

TextResult TextLayout::Build(const TextSettings& settings, std::string_view text, Mesh& mesh) {
    const std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
    FontAtlas& atlas = font->Atlas(settings.fontSize);
    const float maxWidth = settings.wrap ? settings.box.x : 0.0f;
    const std::vector<Line> lines = LayOut(settings, atlas.PixelSize(), *font, text, maxWidth);

    const float lineHeight = atlas.LineHeight() * settings.lineSpacing;
    const float textWidth = WidestLine(lines);
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    const float top = settings.box.y * 0.5f;
    // For a box 100 high and text 40 high, rows 0, 1 and 2 start at 50, 20 and -10.
    const int row = Row(settings.alignment);
    // Top of the first line, in pixels from the box centre.
    const float firstTop = top - (settings.box.y - textHeight) * 0.5f * static_cast<float>(row);

    // Every glyph first: drawing one may grow the sheet, which changes texture coordinates.
    struct Quad {
        Glyph glyph;
        float x0, y1;
    };
    std::vector<Quad> quads;
    int missing = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const float left = LineLeft(settings, line);
        // y points up, so each further line lies lower; the ascender leads from the line's top to
        // its baseline.
        const float baseline = firstTop - lineHeight * static_cast<float>(i) - atlas.Ascender();
        for (const PlacedGlyph& placed : line.glyphs) {
            missing += placed.index == 0;
            const Glyph* glyph = atlas.GetGlyph(placed.face, placed.index);
            // Glyphs without pixels, such as spaces, need no quad; the positions of those after
            // them are already placed.
            if (!glyph || glyph->pixels.width <= 0 || glyph->pixels.height <= 0)
                continue;
            quads.push_back({*glyph, left + placed.x + static_cast<float>(glyph->bearingX),
                             baseline + placed.offsetY + static_cast<float>(glyph->bearingY)});
        }
    }

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    vertices.reserve(quads.size() * 4);
    uv.reserve(quads.size() * 4);
    triangles.reserve(quads.size() * 6);
    // Pixel 64 is 0.25 of a sheet 256 wide but 0.125 of one grown to 512, so the size is read only
    // now.
    const Vector2 sheetSize(static_cast<float>(atlas.Texture()->Width()),
                            static_cast<float>(atlas.Texture()->Height()));
    const float s = settings.scale;
    for (const Quad& quad : quads) {
        const Glyph& glyph = quad.glyph;
        const float x0 = quad.x0, y1 = quad.y1;
        const float x1 = x0 + glyph.pixels.width, y0 = y1 - glyph.pixels.height;
        const int base = static_cast<int>(vertices.size());
        vertices.insert(
            vertices.end(),
            {{x0 * s, y0 * s, 0}, {x0 * s, y1 * s, 0}, {x1 * s, y1 * s, 0}, {x1 * s, y0 * s, 0}});
        const Vector2 uvMin = glyph.pixels.Min() / sheetSize;
        const Vector2 uvMax = glyph.pixels.Max() / sheetSize;
        uv.insert(uv.end(), {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    colors.assign(vertices.size(), settings.color);
    mesh.Clear();
    mesh.SetVertices(vertices);
    mesh.SetUv(uv);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangles);
    // Texture and generation are read after the last GetGlyph, so they describe the sheet these
    // coordinates were made for. The size stays unscaled, though the vertices carry
    // settings.scale.
    return {atlas.Texture(),
            atlas.Generation(),
            {textWidth, textHeight},
            static_cast<int>(lines.size()),
            missing};
}

}  // namespace Engine
