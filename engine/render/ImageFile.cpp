/*
 * Converts between encoded pictures and RGBA pixels through the stb libraries. These count rows
 * from the top while ImageData counts from the bottom, so Decode flips after reading and EncodePng
 * flips a copy before writing. Load and SavePng add file access around those two. Failures come
 * back as an empty result or false.
 */
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

// An 8192 x 8192 RGBA picture, compressed.
constexpr std::size_t MAX_FILE_BYTES = 256u << 20;

// Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change places
// and row 2 stays.
void FlipRows(std::vector<Color32>& pixels, int width, int height) {
    for (int y = 0; y < height / 2; ++y) {
        auto top = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        auto bottom = pixels.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width;
        std::swap_ranges(top, top + width, bottom);
    }
}

// Write callback for stb, which may deliver the PNG in several pieces; context is the vector that
// collects them.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::optional<ImageData> ImageFile::Decode(std::span<const std::uint8_t> bytes) {
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        Log::Warning("Image: empty or oversized image data");
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds; channels receives the file's own
    // count and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4);
    if (!data) {
        Log::Warning(std::string("Image: cannot decode image: ") + stbi_failure_reason());
        return std::nullopt;
    }
    ImageData image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    // Relies on Color32 being four bytes in the decoder's r, g, b, a order. The decoder's buffer
    // is ours to release once copied.
    std::memcpy(image.pixels.data(), data, image.pixels.size() * sizeof(Color32));
    stbi_image_free(data);
    FlipRows(image.pixels, width, height);
    return image;
}

std::optional<std::pair<int, int>> ImageFile::ReadSize(std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0, channels = 0;
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                               &channels)) {
        Log::Warning("Image: not a picture the decoder reads");
        return std::nullopt;
    }
    return std::pair{width, height};
}

std::optional<ImageData> ImageFile::Load(const std::string& path) {
    const Files::ReadResult file = Files::ReadWholeFile(path, MAX_FILE_BYTES);
    if (file.status != Files::ReadStatus::Ok) {
        Log::Warning("Image: " + file.error);
        return std::nullopt;
    }
    // The temporary vector lives until Decode returns, so the span over it stays valid. The size
    // limit lies below INT32_MAX, so Decode's length check still holds.
    return Decode(std::vector<std::uint8_t>(file.contents.begin(), file.contents.end()));
}

std::vector<std::uint8_t> ImageFile::EncodePng(const ImageData& image) {
    std::vector<std::uint8_t> out;
    // The encoder reads width * height pixels, so a pixel count that does not match is refused
    // with an empty result.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return out;
    std::vector<Color32> topFirst = image.pixels;
    FlipRows(topFirst, image.width, image.height);
    stbi_write_png_to_func(&AppendBytes, &out, image.width, image.height, 4, topFirst.data(),
                           image.width * 4);
    return out;
}

bool ImageFile::SavePng(const ImageData& image, const std::string& path) {
    const std::vector<std::uint8_t> png = EncodePng(image);
    std::ofstream file(path, std::ios::binary);
    if (png.empty() || !file) {
        Log::Warning("Image: cannot write " + path);
        return false;
    }
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

}  // namespace Engine
