#pragma once
// A texture with CPU pixels (RGBA8, bottom row first). Changes reach the GPU on Apply().
// Textures that are only sampled may drop their CPU pixels once uploaded, or keep a picture
// encoded until it is first drawn: reads then see transparent black and writes are ignored,
// until Resize or LoadImage gives new pixels.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

namespace Engine {

class RenderTexture;
struct ImageData;

class Texture2D : public Texture {
public:
    /// Sizes below 1 become 1. Pixels start transparent black.
    Texture2D(int width, int height, bool mipChain = false);
    ~Texture2D() override;

    /// A texture from a PNG file; a 1×1 magenta texture when the file is broken.
    static std::shared_ptr<Texture2D> Load(const std::string& path);
    /// Replaces size and pixels with a decoded PNG; false (texture unchanged) when broken.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    /// Takes an encoded picture that is only ever sampled: its size is read now, its pixels
    /// are decoded when it is first drawn and dropped once the GPU has them, so pictures that
    /// wait to be shown (or never are) cost their file size only. False (texture unchanged)
    /// when the header is broken; a body broken past it is drawn transparent, with a warning.
    bool LoadImageForSampling(std::vector<std::uint8_t> encoded);

    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    /// Sampled with bilinear filtering at texture coordinates, clamped to the edges.
    Color GetPixelBilinear(float u, float v) const;
    /// Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color32 color);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    std::vector<Color> GetPixels() const;
    /// Sizes that do not match the texture are refused with a warning.
    void SetPixels32(std::span<const Color32> pixels);
    void SetPixels(std::span<const Color> pixels);
    void Fill(const Color& color);
    void Resize(int width, int height);

    /// Uploads the CPU pixels to the GPU; with `releasePixels` the CPU copy goes once they
    /// are there.
    void Apply(bool updateMipmaps = true, bool releasePixels = false);
    /// False once the CPU pixels were released.
    bool IsReadable() const { return !released_; }

    /// Copies a region of a render target into the CPU pixels at (destX, destY); Apply() is
    /// still needed for the GPU copy. The region is clipped to both textures.
    void ReadPixels(const RenderTexture& source, const Rect& region, int destX = 0, int destY = 0);
    /// The same from the framebuffer the player sees.
    void ReadScreenPixels(const Rect& region, int destX = 0, int destY = 0);

    ImageData ToImage() const;
    bool SavePng(const std::string& path) const;

    std::uint32_t Bind() override;

private:
    void ReadFramebuffer(std::uint32_t framebuffer, int sourceWidth, int sourceHeight,
                         const Rect& region, int destX, int destY);
    void DecodeForUpload();
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x);
    }

    std::vector<Color32> pixels_;
    std::vector<std::uint8_t> encoded_;  // a sampled picture not drawn yet
    bool mipChain_;
    bool uploaded_ = false;
    bool gpuDirty_ = true;
    bool hasMipmaps_ = false;
    bool releaseAfterUpload_ = false;
    bool released_ = false;
};

}  // namespace Engine
