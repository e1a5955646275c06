/*
 * Turns a string into textured triangles, doing the layout at screen pixel size and handing
 * results back in canvas units. The last layout is kept with a key of what it was built from, and
 * drawing builds a new one only when the present key differs. The atlas generation is part of that
 * key, because cached texture coordinates go stale when glyphs move. The cache is filled from
 * const methods, hence the mutable members.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Text::Text() : layout_(std::make_unique<Mesh>()) {}

// Defined here, where Mesh is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
Text::~Text() = default;

void Text::SetFontSize(int size) {
    fontSize_ = std::max(1, size);
    SetVerticesDirty();
}

Vector2 Text::PreferredSize() const {
    if (text_.empty())
        return Vector2(0);
    // Measured in screen pixels, so dividing by the scale gives canvas units.
    return TextLayout::Measure(Settings(), text_) / PixelScale();
}

Vector2 Text::LaidOutSize() const {
    if (text_.empty())
        return Vector2(0);
    // Built into a throwaway mesh so the cached layout and its key stay untouched; each call on a
    // non-empty text pays for a full layout.
    Mesh scratch;
    return TextLayout::Build(Settings(), text_, scratch).size / PixelScale();
}

void Text::PopulateMesh(std::vector<UIVertex>& triangles) const {
    PopulateMeshAt(PixelScale(), triangles);
}

void Text::PopulateMeshAt(float canvasScale, std::vector<UIVertex>& triangles) const {
    if (text_.empty())
        return;
    const float scale = canvasScale > 0.0f ? canvasScale : 1.0f;
    if (!hasLayout_ || !(KeyNow(scale) == laidOut_)) {
        const TextSettings settings = Settings(scale);
        atlas_ = TextLayout::Build(settings, text_, *layout_).atlas;
        // Taken after Build, as laying out can add glyphs and so change the atlas generation.
        // KeyNow still carries the previous atlas at this point, which is why both atlas fields
        // are overwritten below.
        laidOut_ = KeyNow(scale);
        // The atlas the glyphs went into: a new generation moves them.
        const std::shared_ptr<Engine::Font> font = settings.font ? settings.font : Font::Default();
        if (font) {
            const FontAtlas& atlas = font->Atlas(settings.fontSize);
            laidOut_.atlas = &atlas;
            laidOut_.atlasGeneration = atlas.Generation();
        }
        // Replaced only after KeyNow has looked at the previous atlas, which the old owner keeps
        // alive until here.
        atlasOwner_ = font;
        hasLayout_ = true;
    }
    AppendLayout(*layout_, triangles);
}

void Text::PrepareLayout(float canvasScale) const {
    KeptMesh(canvasScale);
}

void Text::PopulateMesh_Literal(std::vector<UIVertex>& triangles) const {
    if (text_.empty())
        return;
    // Its own mesh: the cached layout stays as it is.
    Mesh layout;
    // atlas_ is still updated, since MainTexture must return the texture these coordinates refer
    // to.
    atlas_ = TextLayout::Build(Settings(), text_, layout).atlas;
    AppendLayout(layout, triangles);
}

bool Text::MeshOutdated(float canvasScale) const {
    // What the setters and the rectangle do not cover, as cheaply as it can be looked at.
    if (text_.empty())
        return false;
    const float scale = canvasScale > 0.0f ? canvasScale : 1.0f;
    // Compares single fields instead of building a KeyNow, which would copy the text. The default
    // face is resolved as KeyNow does it, so a label without its own font notices when that face
    // changes.
    return !hasLayout_ || laidOut_.pixelScale != scale ||
           laidOut_.font != (font_ ? font_ : Font::Default()) ||
           laidOut_.language != TextLayout::Language() ||
           (laidOut_.atlas && laidOut_.atlas->Generation() != laidOut_.atlasGeneration);
}

Text::LayoutKey Text::KeyNow(float scale) const {
    // The face a label without its own is drawn with can change under it.
    LayoutKey key{text_,
                  font_ ? font_ : Font::Default(),
                  fontSize_,
                  minFontSize_,
                  alignment_,
                  wrap_,
                  bestFit_,
                  lineSpacing_,
                  GetRectTransform().Size(),
                  scale,
                  TextLayout::Language()};
    // The atlas is not known before a layout; the last one is looked at again.
    if (laidOut_.atlas) {
        key.atlas = laidOut_.atlas;
        key.atlasGeneration = laidOut_.atlas->Generation();
    }
    return key;
}

void Text::AppendLayout(const Mesh& layout, std::vector<UIVertex>& triangles) const {
    const Vector2 center = GetRectTransform().GetRect().Center();
    const auto& positions = layout.Vertices();
    const auto& uvs = layout.Uv();
    // Expands the indexed mesh into a plain triangle list: a quad of 4 vertices and 6 indices
    // appends 6 vertices. Positions are laid out around the origin, so the rectangle's centre is
    // added.
    for (int index : layout.Triangles()) {
        const auto i = static_cast<std::size_t>(index);
        triangles.push_back({center + Vector2(positions[i]), uvs[i], Color::White()});
    }
}

std::shared_ptr<Texture> Text::MainTexture() const {
    return atlas_;
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text_);
    r.Field("font", font_);
    r.Field("fontSize", fontSize_);
    r.Field("alignment", alignment_);
    r.Field("wrap", wrap_);
    r.Field("lineSpacing", lineSpacing_);
    r.Field("bestFit", bestFit_);
    r.Field("minFontSize", minFontSize_);
    // Raises a loaded size below 1 to 1, and marks the vertices dirty on behalf of the other
    // loaded fields too.
    if (r.IsLoading())
        SetFontSize(fontSize_);
}

float Text::PixelScale() const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Callers divide by this, so zero or less becomes 1.
    return scale > 0.0f ? scale : 1.0f;
}

TextSettings Text::Settings() const {
    return Settings(PixelScale());
}

TextSettings Text::Settings(float scale) const {
    const Vector2 size = GetRectTransform().Size();
    TextSettings settings;
    settings.font = font_;
    // Size 40 at scale 1.5 gives 60 pixels, and a 200 by 50 rectangle a box of 300 by 75. The
    // lower bound matters at small scales: size 1 at 0.3 would round to 0.
    settings.fontSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
    settings.alignment = alignment_;
    settings.box = size * scale;
    settings.wrap = wrap_;
    settings.lineSpacing = lineSpacing_;
    settings.scale = 1.0f / scale;
    // Comes last because the fit reads the box, wrapping and spacing set above, and starts from
    // the font size already in pixels. The minimum is scaled likewise: 10 at 1.5 becomes 15.
    if (bestFit_ && !text_.empty()) {
        const int minimum =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(minFontSize_) * scale)));
        settings.fontSize = TextLayout::FitFontSize(settings, text_, minimum);
    }
    return settings;
}

}  // namespace Engine
