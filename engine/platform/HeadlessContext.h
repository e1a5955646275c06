#pragma once
// An OpenGL ES 3.0 context without a window (EGL surfaceless on Mesa), drawing into an
// off-screen framebuffer of the requested size. Used for tests, bots and screenshots. With
// samples the frame is drawn multisampled and resolved into a plain framebuffer when read.

#include <memory>

#include "engine/platform/GraphicsContext.h"

namespace Engine {

class HeadlessContext : public GraphicsContext {
public:
    /// Null (with an error logged) when no EGL/GLES 3 context can be made.
    /// `samples` 0 draws single-sampled; more is clamped to what the driver offers.
    static std::unique_ptr<HeadlessContext> Create(int width, int height, int samples = 0);
    ~HeadlessContext() override;
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    Vector2Int DrawableSize() const override { return {width_, height_}; }
    float Dpi() const override { return 160.0f; }
    std::uint32_t ScreenFramebuffer() const override { return framebuffer_; }
    std::uint32_t ResolveFramebuffer() const override { return resolveFramebuffer_; }
    int Samples() const { return samples_; }
    bool HasVsync() const override { return false; }
    void Present() override;
    bool PumpEvents() override { return true; }

    /// Reallocates the off-screen surface.
    void Resize(int width, int height);
    /// Reallocates the surface with `samples` per pixel (0: single-sampled).
    void SetSamples(int samples);

private:
    HeadlessContext() = default;
    bool Init(int width, int height, int samples);
    void CreateSurface();
    void CreateResolveTarget();
    void DestroySurface();

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* pbuffer_ = nullptr;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t colorBuffer_ = 0;
    std::uint32_t depthBuffer_ = 0;
    std::uint32_t resolveFramebuffer_ = 0;
    std::uint32_t resolveColorBuffer_ = 0;
    int samples_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace Engine
