#pragma once
// One decoded picture: 8-bit RGBA, rows from the bottom up like the engine's textures.

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

struct VideoFrame {
    int width = 0;
    int height = 0;
    /// Presentation time in seconds from the start of the clip.
    double time = 0.0;
    /// width * height * 4 bytes; row 0 is the bottom of the picture.
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    void Resize(int w, int h);
    /// (x, y) from the bottom left; {0, 0, 0, 0} outside the picture.
    std::array<std::uint8_t, 4> Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::array<std::uint8_t, 4> value);
    void Fill(std::array<std::uint8_t, 4> value);
};

}  // namespace Engine
