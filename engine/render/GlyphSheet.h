#pragma once
// One single-channel texture that the glyphs of every size of a font share. Samplers see it
// as white with the glyph coverage in alpha. It starts small and doubles when full (up to
// MAX_SIZE); only the rectangles drawn since the last bind reach the GPU. Growing keeps every
// glyph where it was, but texture coordinates change: Generation() tells owners of meshes to
// rebuild. A full sheet at MAX_SIZE starts over and bumps Epoch(): glyph places are void.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Texture.h"

namespace Engine {

struct SheetPlace {
    int x = 0;
    int y = 0;
};

class GlyphSheet : public Texture {
public:
    static constexpr int INITIAL_SIZE = 512;
    static constexpr int MAX_SIZE = 2048;

    /// Sizes are rounded up to a power of two within 16..maxSize.
    explicit GlyphSheet(int initialSize = INITIAL_SIZE, int maxSize = MAX_SIZE);
    ~GlyphSheet() override;

    /// Copies a coverage bitmap (rows top first, `width` bytes each) into a free place, with a
    /// clear texel around it; the place is in texels from the bottom-left corner. Empty when
    /// the bitmap is larger than the largest sheet. May grow the sheet or start it over.
    std::optional<SheetPlace> Add(int width, int height, std::span<const std::uint8_t> coverage);
    /// Coverage at a texel (0 outside the sheet).
    std::uint8_t Coverage(int x, int y) const;

    /// Bumps whenever texture coordinates of earlier glyphs change (growth or a new start).
    std::uint32_t Generation() const { return generation_; }
    /// Bumps when the sheet starts over: every earlier place is free again.
    std::uint32_t Epoch() const { return epoch_; }
    /// Texels sent to the GPU so far, for measuring upload traffic.
    std::uint64_t UploadedTexels() const { return uploadedTexels_; }

    std::uint32_t Bind() override;
    /// The plain form of Bind: the whole sheet goes up whenever anything changed. Kept to
    /// measure Bind against and to check it by.
    std::uint32_t Bind_Literal();

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int penX = 1;
    };
    struct Area {
        int x, y, width, height;
    };

    std::optional<SheetPlace> Place(int width, int height);
    bool Grow();
    void StartOver();
    void Upload();
    /// Upload where the driver has no texture swizzles.
    void UploadPairs();

    int maxSize_;
    std::vector<std::uint8_t> coverage_;  // bottom row first; grows with the sheet
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 1;
    std::vector<Area> pending_;  // drawn since the last bind
    bool allocated_ = false;     // the GL texture has the current size
    std::uint32_t generation_ = 0;
    std::uint32_t epoch_ = 0;
    std::uint64_t uploadedTexels_ = 0;
};

}  // namespace Engine
