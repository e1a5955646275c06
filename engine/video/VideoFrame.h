#pragma once
// One decoded picture: RGBA8 pixels, rows from the bottom up like the engine's textures.

#include <vector>

#include "engine/render/Color32.h"

namespace Engine {

struct VideoFrame {
    int width = 0;
    int height = 0;
    /// Presentation time in seconds from the start of the clip.
    double time = 0.0;
    /// width * height pixels; row 0 is the bottom of the picture.
    std::vector<Color32> pixels;

    bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    void Resize(int w, int h);
    /// (x, y) from the bottom left; transparent black outside the picture.
    Color32 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 value);
    void Fill(Color32 value);
};

}  // namespace Engine
