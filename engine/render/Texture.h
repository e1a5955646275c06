#pragma once
// Base of everything a shader can sample: CPU textures and render targets.

#include <cstdint>

#include "engine/core/Resource.h"
#include "engine/render/GlObject.h"

namespace Engine {

enum class TextureWrap { Repeat = 0, Clamp = 1, Mirror = 2 };
enum class TextureFilter { Point = 0, Bilinear = 1, Trilinear = 2 };

class Texture : public Resource {
public:
    ~Texture() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureWrap WrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrap wrap);
    TextureFilter FilterMode() const { return filter_; }
    void SetFilterMode(TextureFilter filter);
    int AnisoLevel() const { return anisoLevel_; }
    void SetAnisoLevel(int level) { anisoLevel_ = level; }

    /// The GL texture name, bound for sampling; uploads pending CPU changes first.
    virtual std::uint32_t Bind();

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    /// Applies wrap and filter modes to the bound texture when they changed.
    void ApplySamplerState(bool hasMipmaps);
    void EnsureTexture();
    std::uint32_t TextureId() const { return texture_.Id(); }
    void ReleaseTexture() { texture_.Reset(); }

    int width_;
    int height_;
    bool samplerDirty_ = true;

private:
    GlObject texture_;
    TextureWrap wrap_ = TextureWrap::Repeat;
    TextureFilter filter_ = TextureFilter::Bilinear;
    int anisoLevel_ = 1;
};

}  // namespace Engine
