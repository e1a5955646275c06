#pragma once
// A resizable, high-DPI aware desktop window through SDL2 with an OpenGL ES 3.0 context.

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/GraphicsContext.h"

union SDL_Event;

namespace Engine {

class SdlWindowContext : public GraphicsContext {
public:
    /// Null (with an error logged) when no window or context can be made. `samples` asks for
    /// a multisampled framebuffer and falls back to none where the display has no such mode.
    static std::unique_ptr<SdlWindowContext> Create(const std::string& title, int width, int height,
                                                    int samples = 0);
    ~SdlWindowContext() override;
    SdlWindowContext(const SdlWindowContext&) = delete;
    SdlWindowContext& operator=(const SdlWindowContext&) = delete;

    Vector2Int DrawableSize() const override;
    /// In window points; differs from the drawable size on high-DPI screens.
    Vector2Int WindowSize() const;
    float Dpi() const override { return dpi_; }
    std::uint32_t ScreenFramebuffer() const override { return 0; }
    bool HasVsync() const override { return vsync_; }
    void Present() override;
    bool PumpEvents() override;

    /// Receives every OS event PumpEvents reads (input translates them).
    void SetEventListener(std::function<void(const SDL_Event&)> listener) {
        listener_ = std::move(listener);
    }

private:
    SdlWindowContext() = default;
    bool Init(const std::string& title, int width, int height, int samples);
    bool OpenWindow(const std::string& title, int width, int height, int samples);

    void* window_ = nullptr;
    void* context_ = nullptr;
    float dpi_ = 160.0f;
    bool vsync_ = false;
    std::function<void(const SDL_Event&)> listener_;
};

}  // namespace Engine
