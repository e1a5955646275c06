/*
 * Finds glyphs by face and glyph index in a map; on a miss the face rasterises the glyph and the
 * sheet shared with the font's other sizes gives it a place. Since another atlas can make that
 * sheet start over, each lookup by index first compares epochs and drops stale places.
 */
#include "engine/render/FontAtlas.h"

#include "engine/render/Font.h"
#include "engine/render/FontFace.h"
#include "engine/render/GlyphSheet.h"

namespace Engine {

FontAtlas::FontAtlas(Font& font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), sheet_(font.Sheet()), sheetEpoch_(sheet_->Epoch()) {
    if (!font_.Faces().empty()) {
        const FaceMetrics metrics = font_.Faces().front()->Metrics(pixelSize);
        ascender_ = metrics.ascender;
        descender_ = metrics.descender;
        // A face that cannot be set to this size reports zeros, so the line height falls back to
        // the pixel size.
        lineHeight_ = metrics.lineHeight > 0 ? metrics.lineHeight : static_cast<float>(pixelSize);
    }
}

FontAtlas::~FontAtlas() = default;

std::uint32_t FontAtlas::Generation() const {
    return sheet_->Generation();
}

const Glyph* FontAtlas::GetGlyph(char32_t character) {
    if (font_.Faces().empty())
        return nullptr;
    const int face = font_.FaceFor(character);
    // When no face has the character, this becomes face 0 with index 0, the face's ".notdef"
    // glyph.
    return GetGlyph(face, font_.Faces()[static_cast<std::size_t>(face)]->GlyphIndex(character));
}

const Glyph* FontAtlas::GetGlyph(int faceIndex, unsigned glyphIndex) {
    if (sheetEpoch_ != sheet_->Epoch()) {
        glyphs_.clear();
        sheetEpoch_ = sheet_->Epoch();
    }
    const auto key = std::make_pair(faceIndex, glyphIndex);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return &it->second;
    if (faceIndex < 0 || static_cast<std::size_t>(faceIndex) >= font_.Faces().size())
        return nullptr;
    FontFace& face = *font_.Faces()[static_cast<std::size_t>(faceIndex)];
    GlyphBitmap bitmap;
    if (!face.RenderGlyph(glyphIndex, pixelSize_, bitmap))
        return nullptr;
    Glyph glyph{Rect{0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)},
                bitmap.bearingX, bitmap.bearingY, bitmap.advance};
    // A glyph without pixels, such as a space, takes no room in the sheet but is still kept for
    // its advance.
    if (bitmap.width > 0 && bitmap.height > 0) {
        const std::optional<SheetPlace> place =
            sheet_->Add(bitmap.width, bitmap.height, bitmap.coverage);
        if (!place)
            return nullptr;
        // A full sheet started over: the glyphs kept so far are no longer in it.
        if (sheetEpoch_ != sheet_->Epoch()) {
            glyphs_.clear();
            sheetEpoch_ = sheet_->Epoch();
        }
        glyph.pixels.x = static_cast<float>(place->x);
        glyph.pixels.y = static_cast<float>(place->y);
    }
    // Map nodes do not move on insertion, so the pointer holds until an epoch change clears the
    // map.
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace Engine
