/*
 * Keeps one process-wide description of the output surface, replaced whole by SetSurface and read
 * by the getters, and copies a multisampled frame into its readable framebuffer on request.
 */
#include "engine/render/Screen.h"

#include <GLES3/gl3.h>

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
// Each call blits again, so the result holds what was drawn up to that call. The caller's read and
// draw bindings are put back afterwards.
std::uint32_t Screen::ResolvedFramebuffer() {
    const ScreenSurface& surface = Current();
    if (!surface.resolveFramebuffer || surface.resolveFramebuffer == surface.framebuffer)
        return surface.framebuffer;
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface.resolveFramebuffer);
    // Both rectangles match because GLES 3 rejects resizing or moving a multisampled source.
    glBlitFramebuffer(0, 0, surface.width, surface.height, 0, 0, surface.width, surface.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    return surface.resolveFramebuffer;
}

const ScreenSurface& Screen::Surface() {
    return Current();
}

void Screen::SetSurface(const ScreenSurface& surface) {
    ScreenSurface& current = Current();
    current = surface;
    // Sizes below 1 become 1: 0 x 600 is stored as 1 x 600.
    current.width = std::max(current.width, 1);
    current.height = std::max(current.height, 1);
}

}  // namespace Engine
