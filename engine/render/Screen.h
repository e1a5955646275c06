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
    /// A single-sampled copy that a multisampled `framebuffer` is resolved into before its
    /// pixels are read; 0 when `framebuffer` can be read as it is.
    std::uint32_t resolveFramebuffer = 0;
};

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static std::uint32_t Framebuffer();
    /// Resolves the frame drawn so far where the surface is multisampled and returns the
    /// framebuffer its pixels can be read from.
    static std::uint32_t ResolvedFramebuffer();
    static void SetSurface(const ScreenSurface& surface);
    static const ScreenSurface& Surface();
};

}  // namespace Engine
