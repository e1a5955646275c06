/*
 * Sizes, reads and writes one picture's pixel array; Pixel and SetPixel check coordinates
 * themselves, so callers may pass positions outside the picture.
 */
#include "engine/video/VideoFrame.h"

#include <algorithm>

namespace Engine {

static_assert(sizeof(Color32) == 4, "FFmpeg writes RGBA bytes straight into the pixels");

void VideoFrame::Resize(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    // assign overwrites what a reused frame held, which resize would partly keep.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32());
}

Color32 VideoFrame::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty())
        return Color32(0, 0, 0, 0);
    // With a width of 4, (1, 2) is index 2 * 4 + 1 = 9.
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void VideoFrame::SetPixel(int x, int y, Color32 value) {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty())
        return;
    pixels[static_cast<std::size_t>(y) * width + x] = value;
}

void VideoFrame::Fill(Color32 value) {
    std::fill(pixels.begin(), pixels.end(), value);
}

}  // namespace Engine
