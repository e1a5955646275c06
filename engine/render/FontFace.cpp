/*
 * Opens a font file with FreeType and pairs the face with a HarfBuzz font that reads from it, so
 * that shaping and rasterising agree on size and hinting. The face holds one current size, which
 * Metrics, Shape and RenderGlyph each set through SetSize before they read anything. Results leave
 * as pixels, converted from 26.6 fixed point, and as copied coverage that outlives the face's
 * glyph slot.
 */
#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdint>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {
// One FreeType instance serves all faces. It is created on first use, and a failed start is kept
// as null, so later loads fail too without another attempt.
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
    hb_font_t* shaper = nullptr;  // reads sizes and glyphs from `face`
    // The shaper holds its own reference to the face, so each of the two is released once here.
    ~FaceHandle() {
        if (shaper)
            hb_font_destroy(shaper);
        if (face)
            FT_Done_Face(face);
    }
};

namespace {
struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
}  // namespace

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
        // Leaves nothing for FaceHandle's destructor to release after a failed open.
        face->face_->face = nullptr;
        Log::Warning("Font: cannot read " + path);
        return nullptr;
    }
    face->path_ = path;
    face->face_->shaper = hb_ft_font_create_referenced(face->face_->face);
    // Hinted advances, as the glyphs are rendered hinted.
    hb_ft_font_set_load_flags(face->face_->shaper, FT_LOAD_DEFAULT);
    return face;
}

// Defined here because the unique_ptr needs the complete FaceHandle to delete it.
FontFace::~FontFace() = default;

bool FontFace::HasGlyph(char32_t character) const {
    // FreeType returns index 0 for a character the face does not map.
    return FT_Get_Char_Index(face_->face, character) != 0;
}

// Skips the work when the size is already current. A failure leaves currentSize_ as it was, so the
// next call tries again.
bool FontFace::SetSize(int pixelSize) {
    if (currentSize_ == pixelSize)
        return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // Bitmap-only faces offer fixed sizes: take the first.
        if (face_->face->num_fixed_sizes <= 0 || FT_Select_Size(face_->face, 0) != 0)
            return false;
    }
    // Records the size asked for even if a fixed size was selected instead; otherwise each call
    // would select it anew. Metrics and bitmaps then have the fixed size, not this one.
    currentSize_ = pixelSize;
    // HarfBuzz keeps scale data taken from the face and must be told that the size changed, or
    // advances would stay at the old size.
    hb_ft_font_changed(face_->shaper);
    return true;
}

FaceMetrics FontFace::Metrics(int pixelSize) {
    FaceMetrics metrics;
    if (!SetSize(pixelSize))
        return metrics;
    const FT_Size_Metrics& m = face_->face->size->metrics;
    // FreeType gives these in 1/64 pixel: 832 becomes 13.0.
    metrics.ascender = static_cast<float>(m.ascender) / 64.0f;
    metrics.descender = static_cast<float>(m.descender) / 64.0f;
    metrics.lineHeight = static_cast<float>(m.height) / 64.0f;
    return metrics;
}

unsigned FontFace::GlyphIndex(char32_t character) const {
    return FT_Get_Char_Index(face_->face, character);
}

std::vector<ShapedGlyph> FontFace::Shape(const ShapeRun& run, int pixelSize) {
    std::vector<ShapedGlyph> glyphs;
    if (run.length == 0 || !SetSize(pixelSize))
        return glyphs;
    const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    // The whole paragraph goes in, with start and length marking the run, so that letters at its
    // edges join with their neighbours. Clusters therefore count from the paragraph's start: a run
    // at 2 of length 3 yields clusters within 2..4.
    hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(run.paragraph.data()),
                        static_cast<int>(run.paragraph.size()), static_cast<unsigned>(run.start),
                        static_cast<int>(run.length));
    // Guessing fills in the script from the characters; it comes first so that the run's own
    // direction and language replace the guessed ones.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_buffer_set_direction(buffer.get(), run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (!run.language.empty())
        hb_buffer_set_language(
            buffer.get(),
            hb_language_from_string(run.language.data(), static_cast<int>(run.language.size())));
    hb_shape(face_->shaper, buffer.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({infos[i].codepoint, infos[i].cluster,
                          static_cast<float>(positions[i].x_advance) / 64.0f,
                          static_cast<float>(positions[i].x_offset) / 64.0f,
                          static_cast<float>(positions[i].y_offset) / 64.0f});
    }
    return glyphs;
}

bool FontFace::Render(char32_t character, int pixelSize, GlyphBitmap& out) {
    return RenderGlyph(GlyphIndex(character), pixelSize, out);
}

bool FontFace::RenderGlyph(unsigned glyphIndex, int pixelSize, GlyphBitmap& out) {
    if (!SetSize(pixelSize))
        return false;
    // Loads with default hinting, matching the load flags given to the shaper, so bitmaps fit the
    // advances that Shape returns.
    if (FT_Load_Glyph(face_->face, glyphIndex, FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = face_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // The slot is overwritten by the next load, so the pixels are copied out, packed without row
    // padding.
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by pitch, which can exceed the width because of padding.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            // Monochrome bitmaps hold eight pixels a byte, leftmost in the highest bit: x = 10
            // reads byte 1 shifted right by 5, giving 0 or 255.
            const unsigned char value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                            ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255
                                            : row[x];
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = value;
        }
    }
    return true;
}

}  // namespace Engine
