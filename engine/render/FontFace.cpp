#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            Log::Error("Font: FreeType does not start");
            return static_cast<FT_Library>(nullptr);
        }
        return created;
    }();
    return library;
}
}  // namespace

struct FontFace::FaceHandle {
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face)
            FT_Done_Face(face);
    }
};

std::shared_ptr<FontFace> FontFace::Load(const std::string& path) {
    FT_Library library = Library();
    if (!library)
        return nullptr;
    // FreeType opens by name and would wait on a FIFO; CJK faces run to some 20 MB.
    if (const Files::ReadResult check = Files::CheckFile(path, 128u << 20);
        check.status != Files::ReadStatus::Ok) {
        Log::Warning("Font: " + check.error);
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace());
    face->face_ = std::make_unique<FaceHandle>();
    if (FT_New_Face(library, path.c_str(), 0, &face->face_->face) != 0) {
        face->face_->face = nullptr;
        Log::Warning("Font: cannot read " + path);
        return nullptr;
    }
    face->path_ = path;
    return face;
}

FontFace::~FontFace() = default;

bool FontFace::HasGlyph(char32_t character) const {
    return FT_Get_Char_Index(face_->face, character) != 0;
}

bool FontFace::SetSize(int pixelSize) {
    if (currentSize_ == pixelSize)
        return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // Bitmap-only faces offer fixed sizes: take the first.
        if (face_->face->num_fixed_sizes <= 0 || FT_Select_Size(face_->face, 0) != 0)
            return false;
    }
    currentSize_ = pixelSize;
    return true;
}

FaceMetrics FontFace::Metrics(int pixelSize) {
    FaceMetrics metrics;
    if (!SetSize(pixelSize))
        return metrics;
    const FT_Size_Metrics& m = face_->face->size->metrics;
    metrics.ascender = static_cast<float>(m.ascender) / 64.0f;
    metrics.descender = static_cast<float>(m.descender) / 64.0f;
    metrics.lineHeight = static_cast<float>(m.height) / 64.0f;
    return metrics;
}

bool FontFace::Render(char32_t character, int pixelSize, GlyphBitmap& out) {
    if (!SetSize(pixelSize))
        return false;
    const FT_UInt index = FT_Get_Char_Index(face_->face, character);
    if (FT_Load_Glyph(face_->face, index, FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = face_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            const unsigned char value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                            ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255
                                            : row[x];
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = value;
        }
    }
    return true;
}

}  // namespace Engine
