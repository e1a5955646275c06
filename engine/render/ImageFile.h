#pragma once
// PNG decoding and encoding of RGBA8 images. Rows are stored bottom row first, as textures
// and screens count them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Color32.h"

namespace Engine {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // bottom row first
};

class ImageFile {
public:
    /// Empty on a broken or unsupported file (a warning is logged).
    static std::optional<ImageData> Decode(std::span<const std::uint8_t> bytes);
    /// Width and height from the file's header, without decoding the pixels; empty (and a
    /// warning) when the header is not one the decoder reads.
    static std::optional<std::pair<int, int>> ReadSize(std::span<const std::uint8_t> bytes);
    static std::optional<ImageData> Load(const std::string& path);
    static std::vector<std::uint8_t> EncodePng(const ImageData& image);
    /// False when the file cannot be written (a warning is logged).
    static bool SavePng(const ImageData& image, const std::string& path);
};

}  // namespace Engine
