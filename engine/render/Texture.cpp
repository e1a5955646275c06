/*
 * Holds the wrap and filter modes of a texture and sends them to GL lazily. The setters make no GL
 * call and only raise samplerDirty_; Bind creates the texture if needed, binds it and then applies
 * the modes, which act on whatever is bound at that moment.
 */
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

namespace Engine {
namespace {
GLint GlWrap(TextureWrap wrap) {
    switch (wrap) {
        case TextureWrap::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureWrap::Mirror:
            return GL_MIRRORED_REPEAT;
        case TextureWrap::Repeat:
            break;
    }
    return GL_REPEAT;
}
}  // namespace

Texture::~Texture() = default;

void Texture::SetWrapMode(TextureWrap wrap) {
    wrap_ = wrap;
    samplerDirty_ = true;
}

void Texture::SetFilterMode(TextureFilter filter) {
    filter_ = filter;
    samplerDirty_ = true;
}

std::uint32_t Texture::Bind() {
    EnsureTexture();
    glBindTexture(GL_TEXTURE_2D, texture_.Id());
    // No mip levels are made here, so the filter must not ask for any.
    ApplySamplerState(false);
    return texture_.Id();
}

void Texture::EnsureTexture() {
    if (!texture_) {
        texture_ = GlObject::Create(GlKind::Texture);
        // A new GL texture starts with GL's default parameters, so the modes have to be sent
        // again.
        samplerDirty_ = true;
    }
}

void Texture::ApplySamplerState(bool hasMipmaps) {
    // `hasMipmaps` is looked at only when the flag is up, so a subclass whose mipmaps come or go
    // must raise it.
    if (!samplerDirty_)
        return;
    const GLint wrap = GlWrap(wrap_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // A mipmap filter on a texture without its full chain makes it incomplete, and it samples as
    // black; Trilinear therefore falls back to GL_LINEAR.
    GLint minFilter = GL_NEAREST;
    GLint magFilter = GL_NEAREST;
    if (filter_ != TextureFilter::Point) {
        magFilter = GL_LINEAR;
        minFilter = !hasMipmaps                           ? GL_LINEAR
                    : filter_ == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                          : GL_LINEAR_MIPMAP_NEAREST;
    } else if (hasMipmaps) {
        minFilter = GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    samplerDirty_ = false;
}

}  // namespace Engine
