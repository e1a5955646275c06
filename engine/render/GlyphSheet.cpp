/*
 * Packs glyph coverage into one square texture, on horizontal shelves with a one-texel gap between
 * glyphs. Add writes to a CPU copy and notes the changed area; Bind later uploads either the whole
 * sheet or just those areas. A sheet without room doubles up to its maximum size, then starts over
 * empty. Both raise the generation, but only starting over raises the epoch, because growth keeps
 * each glyph at its texel position.
 */
#include "engine/render/GlyphSheet.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {
namespace {
constexpr int MIN_SIZE = 16;
// Past this many separate rectangles one upload of their bounds is cheaper than many calls.
constexpr std::size_t MAX_PENDING_AREAS = 256;

// WebGL 2 has no texture swizzles: there the coverage goes up as luminance and alpha pairs,
// which sample as white with the coverage in alpha too.
bool HasTextureSwizzle() {
    // Asked once and kept for the rest of the run.
    static const bool swizzle = [] {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version == nullptr || std::strstr(version, "WebGL") == nullptr;
    }();
    return swizzle;
}

// The texels of `width` x `height` at (x, y) of a sheet `stride` wide, as (255, coverage).
std::vector<std::uint8_t> WhiteWithCoverage(const std::vector<std::uint8_t>& coverage, int stride,
                                            int x, int y, int width, int height) {
    // Filling with 255 sets the luminance bytes, so the loop writes just the second byte of each
    // pair.
    std::vector<std::uint8_t> pairs(static_cast<std::size_t>(width) * height * 2, 255);
    for (int row = 0; row < height; ++row) {
        const std::size_t from = static_cast<std::size_t>(y + row) * stride + x;
        const std::size_t to = static_cast<std::size_t>(row) * width * 2;
        for (int column = 0; column < width; ++column)
            pairs[to + 2 * column + 1] = coverage[from + column];
    }
    return pairs;
}

// Clamps, then rounds up to a power of two: 100 within 16..1024 gives 128. Taking the larger of
// low and high keeps the clamp's bounds in order, which std::clamp requires.
int PowerOfTwoWithin(int size, int low, int high) {
    return static_cast<int>(
        std::bit_ceil(static_cast<unsigned>(std::clamp(size, low, std::max(low, high)))));
}

/// New shelves are a little taller than the glyph that opens them, so that glyphs of nearly
/// the same height share them.
int ShelfHeightFor(int height) {
    // Rounds up to a multiple of 4: 13 becomes 16, while 16 stays 16.
    return (height + 3) / 4 * 4;
}

// Limits wasted height to a third of the shelf, or 4 texels on low ones: a shelf of 24 takes
// heights 16 to 24, a shelf of 8 takes 4 to 8.
bool Fits(int shelfHeight, int height) {
    return height <= shelfHeight && shelfHeight - height <= std::max(4, shelfHeight / 3);
}
}  // namespace

GlyphSheet::GlyphSheet(int initialSize, int maxSize)
    : Texture(0, 0), maxSize_(PowerOfTwoWithin(maxSize, MIN_SIZE, MAX_SIZE)) {
    width_ = height_ = PowerOfTwoWithin(initialSize, MIN_SIZE, maxSize_);
    coverage_.assign(static_cast<std::size_t>(width_) * height_, 0);
    SetWrapMode(TextureWrap::Clamp);
}

GlyphSheet::~GlyphSheet() = default;

std::optional<SheetPlace> GlyphSheet::Add(int width, int height,
                                          std::span<const std::uint8_t> coverage) {
    // The 2 extra texels are the empty border on both sides. A glyph that cannot fit even the
    // largest sheet is refused here, before it could make the sheet grow or start over for
    // nothing.
    if (width <= 0 || height <= 0 || width + 2 > maxSize_ || height + 2 > maxSize_ ||
        coverage.size() < static_cast<std::size_t>(width) * height)
        return std::nullopt;
    std::optional<SheetPlace> place = Place(width, height);
    while (!place && Grow())
        place = Place(width, height);
    if (!place) {
        Log::Warning("GlyphSheet: full at " + std::to_string(width_) + " texels, starting over");
        // From here all places handed out earlier are void; callers notice by the changed epoch.
        StartOver();
        place = Place(width, height);
        if (!place)
            return std::nullopt;
    }
    for (int row = 0; row < height; ++row) {
        const auto source = coverage.begin() + static_cast<std::ptrdiff_t>(row) * width;
        // Coverage comes top row first while the sheet's row 0 is the bottom, so rows are flipped:
        // a glyph 3 high at y = 10 puts its first row at 12.
        const int y = place->y + height - 1 - row;
        std::copy_n(source, width,
                    coverage_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + place->x);
    }
    // Before the texture is allocated no area is noted, since the first upload sends the whole
    // sheet.
    if (allocated_) {
        if (pending_.size() >= MAX_PENDING_AREAS) {
            // Merges the noted areas into their bounding rectangle. The right and top edges are
            // computed before x and y move, as they depend on the old origin.
            Area bounds = pending_.front();
            for (const Area& a : pending_) {
                const int right = std::max(bounds.x + bounds.width, a.x + a.width);
                const int top = std::max(bounds.y + bounds.height, a.y + a.height);
                bounds.x = std::min(bounds.x, a.x);
                bounds.y = std::min(bounds.y, a.y);
                bounds.width = right - bounds.x;
                bounds.height = top - bounds.y;
            }
            pending_.assign(1, bounds);
        }
        pending_.push_back({place->x, place->y, width, height});
    }
    return place;
}

// Picks the lowest shelf that fits the height and has room left, and opens a new one only if there
// is none. Glyphs are never removed singly; a shelf's pen just moves right.
std::optional<SheetPlace> GlyphSheet::Place(int width, int height) {
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (Fits(shelf.height, height) && shelf.penX + width + 1 <= width_ &&
            (!best || shelf.height < best->height))
            best = &shelf;
    }
    if (!best) {
        // The last shelf may be cut to the height that remains: with 64 rows and the next shelf at
        // 50, 13 rows are left, so a glyph 13 high gets a shelf of 13 instead of 16.
        const int shelfHeight = std::min(ShelfHeightFor(height), height_ - 1 - nextShelfY_);
        if (shelfHeight < height || width + 2 > width_)
            return std::nullopt;
        shelves_.push_back({nextShelfY_, shelfHeight, 1});
        nextShelfY_ += shelfHeight + 1;
        best = &shelves_.back();
    }
    const SheetPlace place{best->penX, best->y};
    best->penX += width + 1;
    return place;
}

// Doubles both sides and copies the old rows to the same x and y, so shelves and places stay
// valid. Texture coordinates divided by the sheet's size do not, hence the new generation.
bool GlyphSheet::Grow() {
    if (width_ >= maxSize_)
        return false;
    const int size = width_ * 2;
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(size) * size, 0);
    for (int y = 0; y < height_; ++y) {
        std::copy_n(coverage_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_,
                    grown.begin() + static_cast<std::ptrdiff_t>(y) * size);
    }
    coverage_ = std::move(grown);
    width_ = height_ = size;
    // The GL texture still has the old size; clearing this makes the next upload allocate it again
    // in full, which also covers the pending areas.
    allocated_ = false;
    pending_.clear();
    ++generation_;
    return true;
}

void GlyphSheet::StartOver() {
    std::fill(coverage_.begin(), coverage_.end(), std::uint8_t{0});
    shelves_.clear();
    nextShelfY_ = 1;
    allocated_ = false;
    pending_.clear();
    ++generation_;
    ++epoch_;
}

std::uint8_t GlyphSheet::Coverage(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return coverage_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)];
}

// Works on the texture bound to GL_TEXTURE_2D, so Bind binds it first.
void GlyphSheet::Upload() {
    // Rows are packed bytes, without the padding to 4 that GL assumes by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!HasTextureSwizzle()) {
        UploadPairs();
    } else if (!allocated_) {
        // Samplers read white with the coverage in alpha, as from a white RGBA texture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                     coverage_.data());
        uploadedTexels_ += static_cast<std::uint64_t>(width_) * height_;
        allocated_ = true;
        samplerDirty_ = true;
    } else {
        // Lets GL cut each rectangle out of the full-width CPU copy, so no area has to be
        // repacked.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
        for (const Area& a : pending_) {
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, a.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, a.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, a.x, a.y, a.width, a.height, GL_RED, GL_UNSIGNED_BYTE,
                            coverage_.data());
            uploadedTexels_ += static_cast<std::uint64_t>(a.width) * a.height;
        }
        // Unpack settings belong to the context, not the texture; left set, they would skew other
        // textures' uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    pending_.clear();
}

void GlyphSheet::UploadPairs() {
    if (!allocated_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width_, height_, 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE,
                     WhiteWithCoverage(coverage_, width_, 0, 0, width_, height_).data());
        uploadedTexels_ += static_cast<std::uint64_t>(width_) * height_;
        allocated_ = true;
        samplerDirty_ = true;
        return;
    }
    // Each area is repacked into tight pairs, so row length and skips stay at zero here.
    for (const Area& a : pending_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, a.x, a.y, a.width, a.height, GL_LUMINANCE_ALPHA,
                        GL_UNSIGNED_BYTE,
                        WhiteWithCoverage(coverage_, width_, a.x, a.y, a.width, a.height).data());
        uploadedTexels_ += static_cast<std::uint64_t>(a.width) * a.height;
    }
}

std::uint32_t GlyphSheet::Bind() {
    EnsureTexture();
    glBindTexture(GL_TEXTURE_2D, TextureId());
    // Glyphs added since the last bind reach the GPU here, in one go, before anything samples the
    // texture.
    if (!allocated_ || !pending_.empty())
        Upload();
    ApplySamplerState(false);
    return TextureId();
}

std::uint32_t GlyphSheet::Bind_Literal() {
    EnsureTexture();
    glBindTexture(GL_TEXTURE_2D, TextureId());
    if (!allocated_) {
        Upload();
    } else if (!pending_.empty()) {
        pending_.assign(1, Area{0, 0, width_, height_});
        Upload();
    }
    ApplySamplerState(false);
    return TextureId();
}

}  // namespace Engine
