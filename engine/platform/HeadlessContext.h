#pragma once
// An OpenGL ES 3.0 context without a window (EGL surfaceless on Mesa), drawing into an
// off-screen framebuffer of the requested size. Used for tests, bots and screenshots.

#include <memory>

#include "engine/platform/GraphicsContext.h"

namespace Engine {

class HeadlessContext : public GraphicsContext {
public:
    /// Null (with an error logged) when no EGL/GLES 3 context can be made.
    static std::unique_ptr<HeadlessContext> Create(int width, int height);
    ~HeadlessContext() override;
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    Vector2Int DrawableSize() const override { return {width_, height_}; }
    float Dpi() const override { return 160.0f; }
    std::uint32_t ScreenFramebuffer() const override { return framebuffer_; }
    bool HasVsync() const override { return false; }
    void Present() override;
    bool PumpEvents() override { return true; }

    /// Reallocates the off-screen surface.
    void Resize(int width, int height);

private:
    HeadlessContext() = default;
    bool Init(int width, int height);
    void CreateSurface();
    void DestroySurface();

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* pbuffer_ = nullptr;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t colorBuffer_ = 0;
    std::uint32_t depthBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace Engine
