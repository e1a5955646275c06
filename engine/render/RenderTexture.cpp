/*
 * Manages the GPU side of an off-screen target. Create builds the texture, framebuffer and
 * attachments once, and Framebuffer and Bind call it first, so storage appears on first use.
 * Release drops everything and clears created_, after which the next use builds an empty target
 * again.
 */
#include "engine/render/RenderTexture.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

// Sizes below 1 become 1. Depth bits of 8 become 16, while 17 or 32 become 24.
RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(std::max(width, 1), std::max(height, 1)),
      depthBits_(depthBits <= 0    ? 0
                 : depthBits <= 16 ? 16
                                   : 24),
      format_(format) {
    // A depth target needs some depth, so a request for 0 gets 16 bits.
    if (format_ == RenderTextureFormat::Depth && depthBits_ == 0)
        depthBits_ = 16;
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() {
    if (created_)
        return true;
    EnsureTexture();
    GLint previous = 0;
    // The binding is remembered and put back, so creating a target in the middle of a pass does
    // not redirect its drawing.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    framebuffer_ = GlObject::Create(GlKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    if (format_ == RenderTextureFormat::Depth)
        CreateDepthTarget();
    else
        CreateColorTarget();
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // After a failure created_ stays false, so the next use tries again.
    created_ = status == GL_FRAMEBUFFER_COMPLETE;
    if (!created_)
        Log::Warning("RenderTexture: framebuffer incomplete (status " + std::to_string(status) +
                     ")");
    return created_;
}

void RenderTexture::CreateColorTarget() {
    glBindTexture(GL_TEXTURE_2D, TextureId());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // A new GL texture starts with a mipmapping filter, under which a texture with only level 0 is
    // incomplete and samples as black. Marking the sampler dirty makes the real settings go out.
    samplerDirty_ = true;
    ApplySamplerState(false);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TextureId(), 0);
    renderbuffer_ = GlObject::Create(GlKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_.Id());
    if (HasDepth()) {
        // Depth and stencil share one packed buffer, so even a 16-bit request gets 24 bits of
        // depth here.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffer_.Id());
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffer_.Id());
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void RenderTexture::CreateDepthTarget() {
    glBindTexture(GL_TEXTURE_2D, TextureId());
    const bool deep = depthBits_ > 16;
    // GLES accepts only certain pairs of internal format and data type, even when no data is
    // passed, so both switch together.
    glTexImage2D(GL_TEXTURE_2D, 0, deep ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width_,
                 height_, 0, GL_DEPTH_COMPONENT, deep ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                 nullptr);
    // Depth textures cannot be filtered in GLES 3.0 without comparison.
    SetFilterMode(TextureFilter::Point);
    ApplySamplerState(false);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, TextureId(), 0);
    const GLenum none = GL_NONE;
    // No colour is attached, so colour output and reading are turned off. The framebuffer stores
    // this setting, and others keep theirs.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void RenderTexture::Release() {
    framebuffer_.Reset();
    renderbuffer_.Reset();
    ReleaseTexture();
    created_ = false;
}

std::uint32_t RenderTexture::Framebuffer() {
    Create();
    return framebuffer_.Id();
}

std::uint32_t RenderTexture::Bind() {
    Create();
    glBindTexture(GL_TEXTURE_2D, TextureId());
    // A filter set by a caller since creation is put back to Point before the texture is sampled.
    if (format_ == RenderTextureFormat::Depth && FilterMode() != TextureFilter::Point)
        SetFilterMode(TextureFilter::Point);
    ApplySamplerState(false);
    return TextureId();
}

}  // namespace Engine
