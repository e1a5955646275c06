/*
 * Keeps RGBA pixels on the CPU and uploads them when the texture is next bound. Edits change
 * pixels_ only; Apply marks them for upload and Bind does the GL work. Three flags carry the
 * state: gpuDirty_ asks for an upload, uploaded_ says GL storage of the current size exists, and
 * released_ says the CPU pixels are gone, which blocks reading, editing and Apply. An image may
 * also wait in its encoded form until Bind decodes it. Pixels can come back from a framebuffer
 * too, and again need Apply to be seen.
 */
#include "engine/render/Texture2D.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/DriverTime.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace Engine {

// Sizes below 1 are raised to 1, so there is at least one pixel to clamp to and upload.
Texture2D::Texture2D(int width, int height, bool mipChain)
    : Texture(std::max(width, 1), std::max(height, 1)), mipChain_(mipChain) {
    pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32(0, 0, 0, 0));
}

Texture2D::~Texture2D() = default;

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (auto image = ImageFile::Load(path)) {
        texture->Resize(image->width, image->height);
        texture->pixels_ = std::move(image->pixels);
    } else {
        // A file that cannot be loaded gives a single magenta pixel instead of null, which shows
        // up on screen.
        texture->SetPixel32(0, 0, Color32(255, 0, 255, 255));
    }
    texture->Apply();
    return texture;
}

// On failure the texture stays as it was, since nothing is touched before the decoding has
// succeeded.
bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    auto image = ImageFile::Decode(bytes);
    if (!image)
        return false;
    width_ = image->width;
    height_ = image->height;
    pixels_ = std::move(image->pixels);
    // Otherwise Bind would decode an image still waiting here over the new pixels.
    encoded_ = {};
    // Has to precede Apply, which refuses to work while released_ is set.
    released_ = releaseAfterUpload_ = false;
    uploaded_ = false;
    Apply();
    return true;
}

// Reads only the size now and leaves the decoding to the first Bind, so Width and Height are right
// at once while no decoded pixels take up memory.
bool Texture2D::LoadImageForSampling(std::vector<std::uint8_t> encoded) {
    const std::optional<std::pair<int, int>> size = ImageFile::ReadSize(encoded);
    if (!size)
        return false;
    width_ = std::max(size->first, 1);
    height_ = std::max(size->second, 1);
    pixels_ = {};
    encoded_ = std::move(encoded);
    // Until Bind there are no pixels to read or edit, and after the upload they are dropped again.
    // Since Apply would refuse in this state, the lines below set its flags directly.
    released_ = releaseAfterUpload_ = true;
    uploaded_ = false;
    gpuDirty_ = true;
    hasMipmaps_ = mipChain_;
    return true;
}

void Texture2D::DecodeForUpload() {
    std::optional<ImageData> image = ImageFile::Decode(encoded_);
    encoded_ = {};
    // The upload reads width_ * height_ pixels, so a decoded image of any other size must not be
    // used; it is replaced by transparent pixels, as is a failed decode.
    if (image && image->width == width_ && image->height == height_)
        pixels_ = std::move(image->pixels);
    else
        pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32(0, 0, 0, 0));
    // The pixels exist from here until Bind has uploaded them; releaseAfterUpload_ makes Bind drop
    // them.
    released_ = false;
    releaseAfterUpload_ = true;
    uploaded_ = false;
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Must come before the indexing, because pixels_ is empty once released. Coordinates outside
    // are clamped to the edge, whatever the wrap mode.
    if (released_)
        return Color32(0, 0, 0, 0);
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[Index(x, y)];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at half steps: with a width of 4, u = 0.5 gives fx = 1.5, an even mix of
    // pixels 1 and 2. At u = 0, fx is -0.5; floor makes x0 = -1 and tx = 0.5, and both samples
    // clamp to pixel 0. A plain cast would give x0 = 0 and a negative tx.
    const float fx = Mathf::Clamp01(u) * width_ - 0.5f;
    const float fy = Mathf::Clamp01(v) * height_ - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0;
    const float ty = fy - y0;
    const Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    SetPixel32(x, y, Color32::FromColor(color));
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    // Writes outside are ignored, whereas reads are clamped.
    if (released_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[Index(x, y)] = color;
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> colors(pixels_.size());
    std::transform(pixels_.begin(), pixels_.end(), colors.begin(),
                   [](Color32 c) { return c.ToColor(); });
    return colors;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    // A released texture holds zero pixels, so this check also turns away data meant for it.
    if (pixels.size() != pixels_.size()) {
        Log::Warning("Texture2D: SetPixels32 got " + std::to_string(pixels.size()) +
                     " pixels for a texture of " + std::to_string(pixels_.size()));
        return;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
}

void Texture2D::SetPixels(std::span<const Color> pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Warning("Texture2D: SetPixels got " + std::to_string(pixels.size()) +
                     " pixels for a texture of " + std::to_string(pixels_.size()));
        return;
    }
    std::transform(pixels.begin(), pixels.end(), pixels_.begin(), &Color32::FromColor);
}

void Texture2D::Fill(const Color& color) {
    std::fill(pixels_.begin(), pixels_.end(), Color32::FromColor(color));
}

// The old content is lost, even at an unchanged size. A released texture becomes editable again.
void Texture2D::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32(0, 0, 0, 0));
    encoded_ = {};
    uploaded_ = false;
    gpuDirty_ = true;
    released_ = releaseAfterUpload_ = false;
}

// Uploads nothing itself. With `releasePixels` the pixels stay readable until Bind has sent them.
void Texture2D::Apply(bool updateMipmaps, bool releasePixels) {
    if (released_) {
        Log::Warning("Texture2D: Apply after the pixels were released");
        return;
    }
    gpuDirty_ = true;
    hasMipmaps_ = mipChain_ && updateMipmaps;
    releaseAfterUpload_ = releasePixels;
}

std::uint32_t Texture2D::Bind() {
    EnsureTexture();
    glBindTexture(GL_TEXTURE_2D, TextureId());
    // Must run before the test below, as it supplies pixels_ and clears uploaded_.
    if (!encoded_.empty())
        DecodeForUpload();
    if (gpuDirty_ || !uploaded_) {
        const DriverTime::Scope driver;
        // Rows of four-byte pixels are always a multiple of 4 long, so no padding is expected. The
        // setting is global GL state and may have been changed elsewhere.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Storage of the same size is reused; whatever changes the size clears uploaded_ and so
        // gets new storage.
        if (uploaded_) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels_.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels_.data());
        }
        if (hasMipmaps_)
            glGenerateMipmap(GL_TEXTURE_2D);
        uploaded_ = true;
        gpuDirty_ = false;
        // The minifying filter depends on hasMipmaps_, which may have changed since the last
        // upload.
        samplerDirty_ = true;
        // GL has copied the pixels when the upload call returns, so they can go now.
        if (releaseAfterUpload_) {
            pixels_ = {};
            released_ = true;
        }
    }
    ApplySamplerState(hasMipmaps_);
    return TextureId();
}

void Texture2D::ReadPixels(const RenderTexture& source, const Rect& region, int destX, int destY) {
    if (source.Format() == RenderTextureFormat::Depth) {
        Log::Warning("Texture2D: cannot read pixels of a depth render texture");
        return;
    }
    const std::uint32_t framebuffer = const_cast<RenderTexture&>(source).Framebuffer();
    ReadFramebuffer(framebuffer, source.Width(), source.Height(), region, destX, destY);
}

void Texture2D::ReadScreenPixels(const Rect& region, int destX, int destY) {
    ReadFramebuffer(Screen::ResolvedFramebuffer(), Screen::Width(), Screen::Height(), region, destX,
                    destY);
}

// Copies a region into the CPU pixels only. Pixels outside the source or this texture are cut off
// without a warning.
void Texture2D::ReadFramebuffer(std::uint32_t framebuffer, int sourceWidth, int sourceHeight,
                                const Rect& region, int destX, int destY) {
    if (released_) {
        Log::Warning("Texture2D: cannot read pixels into a texture whose pixels were released");
        return;
    }
    int x0 = static_cast<int>(std::floor(region.x));
    int y0 = static_cast<int>(std::floor(region.y));
    int x1 = static_cast<int>(std::floor(region.x + region.width));
    int y1 = static_cast<int>(std::floor(region.y + region.height));
    // Clip to the source, then to this texture.
    const int shiftX = std::max(0, -x0), shiftY = std::max(0, -y0);
    // Example: a region from x = -2, 10 wide, with destX = 0 becomes x0 = 0, x1 = 8, destX = 2. If
    // this texture is 6 wide, x1 drops to 0 + 6 - 2 = 4, and four columns land in 2 to 5.
    x0 += shiftX, y0 += shiftY, destX += shiftX, destY += shiftY;
    x1 = std::min({x1, sourceWidth, x0 + width_ - destX});
    y1 = std::min({y1, sourceHeight, y0 + height_ - destY});
    // A destination still negative after the shift is not clipped; nothing is copied.
    if (destX < 0 || destY < 0 || x1 <= x0 || y1 <= y0)
        return;
    const int w = x1 - x0, h = y1 - y0;
    // GL writes the rows tightly packed, w apart, while rows of this texture are width_ apart,
    // hence the buffer and the copy row by row.
    std::vector<Color32> rows(static_cast<std::size_t>(w) * h);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    {
        const DriverTime::Scope driver;
        glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    }
    // Puts back the caller's read framebuffer; the draw binding was not touched.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    for (int y = 0; y < h; ++y) {
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(Index(destX, destY + y)));
    }
}

// Copies the pixels; once they are released, the result is a 0 by 0 image.
ImageData Texture2D::ToImage() const {
    if (released_)
        return ImageData{0, 0, {}};
    return ImageData{width_, height_, pixels_};
}

bool Texture2D::SavePng(const std::string& path) const {
    return ImageFile::SavePng(ToImage(), path);
}

}  // namespace Engine
