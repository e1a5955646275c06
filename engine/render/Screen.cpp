#include "engine/render/Screen.h"

#include <algorithm>

namespace Engine {
namespace {
ScreenSurface& Current() {
    static ScreenSurface surface;
    return surface;
}
}  // namespace

int Screen::Width() {
    return Current().width;
}
int Screen::Height() {
    return Current().height;
}
float Screen::Dpi() {
    return Current().dpi;
}
std::uint32_t Screen::Framebuffer() {
    return Current().framebuffer;
}
const ScreenSurface& Screen::Surface() {
    return Current();
}

void Screen::SetSurface(const ScreenSurface& surface) {
    ScreenSurface& current = Current();
    current = surface;
    current.width = std::max(current.width, 1);
    current.height = std::max(current.height, 1);
}

}  // namespace Engine
