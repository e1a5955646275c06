#pragma once
// A current OpenGL ES 3.0 context and the surface the player sees: a desktop window or a
// headless off-screen framebuffer. Exactly one exists at a time, on the main thread.

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    /// Size of the visible surface in pixels (larger than the window on high-DPI screens).
    virtual Vector2Int DrawableSize() const = 0;
    virtual float Dpi() const = 0;
    /// The GL framebuffer that holds what the player sees (0 for a window).
    virtual std::uint32_t ScreenFramebuffer() const = 0;
    /// Where a multisampled ScreenFramebuffer is resolved before it is read; 0 when it can be
    /// read as it is (a window's own framebuffer resolves itself).
    virtual std::uint32_t ResolveFramebuffer() const { return 0; }
    /// Whether presenting waits for the display's refresh.
    virtual bool HasVsync() const = 0;
    /// Shows the finished frame.
    virtual void Present() = 0;
    /// Handles pending OS events; false once the player asked to close the game.
    virtual bool PumpEvents() = 0;
    /// Pointer positions are reported from this corner of the drawable (pixels, bottom left):
    /// where the game's area starts when it does not fill the surface.
    void SetGameOrigin(Vector2 origin) { gameOrigin_ = origin; }
    Vector2 GameOrigin() const { return gameOrigin_; }

protected:
    GraphicsContext() = default;

private:
    Vector2 gameOrigin_{0.0f};
};

}  // namespace Engine
