#pragma once
// An off-screen render target: a colour texture (with an optional depth buffer) or a depth
// texture. Every colour target has a stencil buffer, so sprite masks work on it.

#include <cstdint>

#include "engine/render/Texture.h"

namespace Engine {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1 };

class RenderTexture : public Texture {
public:
    /// depthBits 0, 16 or 24 (others round up); a Depth target has only its depth texture.
    RenderTexture(int width, int height, int depthBits,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int DepthBits() const { return depthBits_; }
    RenderTextureFormat Format() const { return format_; }
    bool HasDepth() const { return depthBits_ > 0; }
    bool UseMipMap() const { return false; }

    /// Allocates the GPU storage now (it is otherwise made on first use).
    bool Create();
    bool IsCreated() const { return created_; }
    void Release();

    /// The framebuffer to draw into; creates the target when needed.
    std::uint32_t Framebuffer();
    std::uint32_t Bind() override;

private:
    void CreateColorTarget();
    void CreateDepthTarget();

    int depthBits_;
    RenderTextureFormat format_;
    GlObject framebuffer_;
    GlObject renderbuffer_;
    bool created_ = false;
};

}  // namespace Engine
