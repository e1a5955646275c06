#pragma once
// Size and density of the screen the game draws on, in pixels. The platform layer writes it
// (window size, headless target size); UI scaling, cameras and touch handling read it.

namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    /// Dots per inch; 160 is one density-independent point per pixel.
    static float Dpi();

    /// Sizes below one pixel are raised to one.
    static void SetSize(int width, int height);
    /// Values that are not positive fall back to 160.
    static void SetDpi(float dpi);
};

}  // namespace Engine
