#include "engine/render/FontAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontFace.h"
#include "engine/render/Texture2D.h"

namespace Engine {

FontAtlas::FontAtlas(Font& font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), texture_(std::make_shared<Texture2D>(SIZE, SIZE)) {
    texture_->SetWrapMode(TextureWrap::Clamp);
    Reset();
    if (!font_.Faces().empty()) {
        const FaceMetrics metrics = font_.Faces().front()->Metrics(pixelSize);
        ascender_ = metrics.ascender;
        descender_ = metrics.descender;
        lineHeight_ = metrics.lineHeight > 0 ? metrics.lineHeight : static_cast<float>(pixelSize);
    }
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::Reset() {
    texture_->Fill(Color(1, 1, 1, 0));
    texture_->Apply();
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    ++generation_;
}

bool FontAtlas::Place(int width, int height, int& x, int& y) {
    if (width + 2 > SIZE || height + 2 > SIZE)
        return false;
    if (penX_ + width + 1 > SIZE) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + height + 1 > SIZE)
        return false;
    x = penX_;
    y = penY_;
    penX_ += width + 1;
    rowHeight_ = std::max(rowHeight_, height);
    return true;
}

const Glyph* FontAtlas::GetGlyph(char32_t character) {
    if (font_.Faces().empty())
        return nullptr;
    const int face = font_.FaceFor(character);
    return GetGlyph(face, font_.Faces()[static_cast<std::size_t>(face)]->GlyphIndex(character));
}

const Glyph* FontAtlas::GetGlyph(int faceIndex, unsigned glyphIndex) {
    const auto key = std::make_pair(faceIndex, glyphIndex);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return &it->second;
    if (faceIndex < 0 || static_cast<std::size_t>(faceIndex) >= font_.Faces().size())
        return nullptr;
    FontFace& face = *font_.Faces()[static_cast<std::size_t>(faceIndex)];
    GlyphBitmap bitmap;
    if (!face.RenderGlyph(glyphIndex, pixelSize_, bitmap))
        return nullptr;
    int x = 0, y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
        Log::Warning("FontAtlas: atlas full at size " + std::to_string(pixelSize_) +
                     ", starting over");
        Reset();
        if (!Place(bitmap.width, bitmap.height, x, y))
            return nullptr;
    }
    // Bitmaps come top row first; the texture counts rows from the bottom.
    for (int row = 0; row < bitmap.height; ++row) {
        for (int col = 0; col < bitmap.width; ++col) {
            const unsigned char a =
                bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width + col];
            texture_->SetPixel32(x + col, y + bitmap.height - 1 - row, Color32(255, 255, 255, a));
        }
    }
    texture_->Apply();
    Glyph glyph{Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap.width),
                     static_cast<float>(bitmap.height)},
                bitmap.bearingX, bitmap.bearingY, bitmap.advance};
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace Engine
