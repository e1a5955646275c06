#include "engine/video/VideoFrame.h"

#include <algorithm>

namespace Engine {

void VideoFrame::Resize(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
}

std::array<std::uint8_t, 4> VideoFrame::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty())
        return {0, 0, 0, 0};
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4u;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

void VideoFrame::SetPixel(int x, int y, std::array<std::uint8_t, 4> value) {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty())
        return;
    std::copy(
        value.begin(), value.end(),
        rgba.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * width + x) * 4u));
}

void VideoFrame::Fill(std::array<std::uint8_t, 4> value) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        std::copy(value.begin(), value.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace Engine
