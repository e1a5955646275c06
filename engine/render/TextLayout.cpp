#include "engine/render/TextLayout.h"

#include <vector>

#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Utf8.h"

namespace Engine {
namespace {
struct Line {
    std::vector<char32_t> characters;
    float width = 0;
};

float Advance(FontAtlas& atlas, char32_t c) {
    const Glyph* glyph = atlas.GetGlyph(c);
    return glyph ? glyph->advance : 0.0f;
}

float Width(FontAtlas& atlas, const std::vector<char32_t>& characters) {
    float width = 0;
    for (char32_t c : characters)
        width += Advance(atlas, c);
    return width;
}

/// Splits at newlines and, when wrapping, before words that would cross the box.
std::vector<Line> BreakLines(FontAtlas& atlas, const std::vector<char32_t>& text, float maxWidth) {
    std::vector<Line> lines(1);
    std::vector<char32_t> word;
    auto flushWord = [&] {
        const float wordWidth = Width(atlas, word);
        Line& line = lines.back();
        if (maxWidth > 0 && !line.characters.empty() && line.width + wordWidth > maxWidth) {
            while (!line.characters.empty() && line.characters.back() == U' ')
                line.width -= Advance(atlas, U' '), line.characters.pop_back();
            lines.push_back({});
        }
        lines.back().characters.insert(lines.back().characters.end(), word.begin(), word.end());
        lines.back().width += wordWidth;
        word.clear();
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushWord();
            lines.push_back({});
        } else if (c == U'\r') {
            continue;
        } else {
            word.push_back(c);
            if (c == U' ')
                flushWord();
        }
    }
    flushWord();
    return lines;
}

int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}
}  // namespace

Vector2 TextLayout::Measure(const TextSettings& settings, std::string_view text) {
    const std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
    FontAtlas& atlas = font->Atlas(settings.fontSize);
    const auto lines = BreakLines(atlas, Utf8::Decode(text), 0);
    float width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    return {width, atlas.LineHeight() * settings.lineSpacing * static_cast<float>(lines.size())};
}

TextResult TextLayout::Build(const TextSettings& settings, std::string_view text, Mesh& mesh) {
    const std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
    FontAtlas& atlas = font->Atlas(settings.fontSize);
    const float maxWidth = settings.wrap ? settings.box.x : 0.0f;
    const auto codes = Utf8::Decode(text);
    const std::vector<Line> lines = BreakLines(atlas, codes, maxWidth);

    const float lineHeight = atlas.LineHeight() * settings.lineSpacing;
    float textWidth = 0;
    for (const Line& line : lines)
        textWidth = std::max(textWidth, line.width);
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    const float left = -settings.box.x * 0.5f, top = settings.box.y * 0.5f;
    const int row = Row(settings.alignment), column = Column(settings.alignment);
    // Top of the first line, in pixels from the box centre.
    const float firstTop = top - (settings.box.y - textHeight) * 0.5f * static_cast<float>(row);

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    const float texSize = static_cast<float>(FontAtlas::SIZE);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float pen = left + (settings.box.x - line.width) * 0.5f * static_cast<float>(column);
        const float baseline = firstTop - lineHeight * static_cast<float>(i) - atlas.Ascender();
        for (char32_t c : line.characters) {
            const Glyph* glyph = atlas.GetGlyph(c);
            if (!glyph)
                continue;
            if (glyph->pixels.width > 0 && glyph->pixels.height > 0) {
                const float x0 = pen + static_cast<float>(glyph->bearingX);
                const float y1 = baseline + static_cast<float>(glyph->bearingY);
                const float x1 = x0 + glyph->pixels.width, y0 = y1 - glyph->pixels.height;
                const int base = static_cast<int>(vertices.size());
                const float s = settings.scale;
                vertices.insert(vertices.end(), {{x0 * s, y0 * s, 0},
                                                 {x0 * s, y1 * s, 0},
                                                 {x1 * s, y1 * s, 0},
                                                 {x1 * s, y0 * s, 0}});
                const Vector2 uvMin = glyph->pixels.Min() / texSize;
                const Vector2 uvMax = glyph->pixels.Max() / texSize;
                uv.insert(uv.end(), {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}});
                colors.insert(colors.end(), 4, settings.color);
                triangles.insert(triangles.end(),
                                 {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            pen += glyph->advance;
        }
    }
    mesh.Clear();
    mesh.SetVertices(vertices);
    mesh.SetUv(uv);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangles);
    return {atlas.Texture(), {textWidth, textHeight}, static_cast<int>(lines.size())};
}

}  // namespace Engine
