#pragma once
// A text label: UTF-8 text laid out in the rectangle, wrapped at its width unless told not
// to, aligned by one of nine anchors. Sizes are in canvas units; glyphs are rendered at the
// screen's pixel size so they stay sharp on every screen.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Font;
class FontAtlas;
class Mesh;
class Texture;

class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) {
        text_ = std::move(text);
        SetVerticesDirty();
    }
    /// The engine's default face unless set.
    const std::shared_ptr<Engine::Font>& Font() const { return font_; }
    void SetFont(std::shared_ptr<Engine::Font> font) {
        font_ = std::move(font);
        SetVerticesDirty();
    }
    int FontSize() const { return fontSize_; }
    /// At least 1.
    void SetFontSize(int size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) {
        alignment_ = alignment;
        SetVerticesDirty();
    }
    /// Breaks lines at the rectangle's width (on by default).
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) {
        wrap_ = wrap;
        SetVerticesDirty();
    }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) {
        lineSpacing_ = spacing;
        SetVerticesDirty();
    }
    /// Shrinks the font, down to MinFontSize, until the text fits the rectangle.
    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool fit) {
        bestFit_ = fit;
        SetVerticesDirty();
    }
    int MinFontSize() const { return minFontSize_; }
    void SetMinFontSize(int size) {
        minFontSize_ = std::max(1, size);
        SetVerticesDirty();
    }

    /// Width and height of the text on one line per paragraph, in canvas units.
    Vector2 PreferredSize() const override;
    /// Width and height the text takes as drawn (wrapped when it wraps), in canvas units.
    Vector2 LaidOutSize() const;
    /// Laid out again only when the text, the font, its size, the rectangle, the screen's
    /// scale, the language or the glyph atlas changed since the last time.
    void PopulateMesh(std::vector<UIVertex>& triangles) const override;
    void PopulateMesh_Literal(std::vector<UIVertex>& triangles) const override;
    void PopulateMeshAt(float canvasScale, std::vector<UIVertex>& triangles) const override;
    /// Lays the text out now if it would be laid out again: a new glyph may grow the sheet,
    /// which moves the texture coordinates of every label laid out before it.
    void PrepareLayout(float canvasScale) const override;
    std::shared_ptr<Engine::Texture> MainTexture() const override;
    std::string_view ShaderName() const override { return "Text"; }

    void Reflect(Reflector& r) override;

protected:
    bool MeshOutdated(float canvasScale) const override;

private:
    /// Everything a layout depends on.
    struct LayoutKey {
        std::string text;
        std::shared_ptr<Engine::Font> font;
        int fontSize = 0;
        int minFontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        bool bestFit = false;
        float lineSpacing = 0;
        Vector2 size{0};
        float pixelScale = 0;
        std::string language;
        const FontAtlas* atlas = nullptr;
        std::uint32_t atlasGeneration = 0;
        bool operator==(const LayoutKey&) const = default;
    };

    LayoutKey KeyNow(float scale) const;
    void AppendLayout(const Mesh& layout, std::vector<UIVertex>& triangles) const;
    /// Screen pixels per canvas unit.
    float PixelScale() const;
    TextSettings Settings() const;
    /// The settings on a canvas of `scale` screen pixels per unit (positive).
    TextSettings Settings(float scale) const;

    std::string text_;
    std::shared_ptr<Engine::Font> font_;
    int fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    int minFontSize_ = 10;

    std::unique_ptr<Mesh> layout_;
    mutable std::shared_ptr<Texture> atlas_;
    mutable LayoutKey laidOut_;
    mutable bool hasLayout_ = false;
    /// Keeps the atlas of the last layout alive while its generation is looked at.
    mutable std::shared_ptr<Engine::Font> atlasOwner_;
};

}  // namespace Engine
