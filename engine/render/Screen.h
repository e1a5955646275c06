#pragma once
// The surface the player sees: its size in pixels, its density and the GL framebuffer that
// holds it. The platform's graphics context keeps it current (window resizes included).

#include <cstdint>

namespace Engine {

struct ScreenSurface {
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    std::uint32_t framebuffer = 0;
};

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static std::uint32_t Framebuffer();
    static void SetSurface(const ScreenSurface& surface);
    static const ScreenSurface& Surface();
};

}  // namespace Engine
