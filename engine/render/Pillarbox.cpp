#include "engine/render/Pillarbox.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t)};
}

// Pastel icing tones: a pink-to-peach wash with dots like scattered sugar pearls.
constexpr Rgb TOP{0.98f, 0.84f, 0.88f};
constexpr Rgb BOTTOM{0.99f, 0.91f, 0.82f};
constexpr Rgb PEARLS[] = {{1.0f, 0.98f, 0.96f}, {0.99f, 0.95f, 0.76f}, {0.80f, 0.93f, 0.87f}};
constexpr Rgb EDGE_SHADE{0.62f, 0.42f, 0.50f};

/// Coverage of the nearest pearl of a staggered grid at pixel (x, y), 0..1.
float Pearl(float x, float y, float spacing, float radius, int& kind) {
    const float row = std::floor(y / spacing);
    const float shift = std::fmod(row, 2.0f) * spacing * 0.5f;
    const float column = std::floor((x + shift) / spacing);
    const float cx = column * spacing + spacing * 0.5f - shift;
    const float cy = row * spacing + spacing * 0.5f;
    const float d = std::hypot(x - cx, y - cy);
    kind = static_cast<int>(std::fabs(column + row * 2.0f)) % 3;
    return std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
}

}  // namespace

PillarboxArea Pillarbox::GameArea(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (static_cast<float>(width) <= WIDEST_PORTRAIT * static_cast<float>(height))
        return {0, 0, width, height};
    const int gameWidth = std::clamp(static_cast<int>(std::lround(height * GAME_ASPECT)), 1, width);
    return {(width - gameWidth) / 2, 0, gameWidth, height};
}

Pillarbox::Pillarbox() = default;
Pillarbox::~Pillarbox() = default;

void Pillarbox::Prepare(Vector2Int size, float dpi, std::uint32_t windowFramebuffer) {
    const Vector2Int window(std::max(size.x, 1), std::max(size.y, 1));
    const bool resized = window != window_ || windowFramebuffer != windowFramebuffer_;
    window_ = window;
    windowFramebuffer_ = windowFramebuffer;
    dpi_ = dpi;
    area_ = GameArea(window.x, window.y);
    active_ = area_.width != window.x || area_.height != window.y;
    if (!active_) {
        game_.reset();
        backdrop_.reset();
        Screen::SetSurface({window.x, window.y, dpi, windowFramebuffer});
        return;
    }
    if (!game_ || game_->Width() != area_.width || game_->Height() != area_.height)
        game_ = std::make_shared<RenderTexture>(area_.width, area_.height, 24);
    if (resized || !backdrop_)
        MakeBackdrop();
    Screen::SetSurface({area_.width, area_.height, dpi, game_->Framebuffer()});
}

void Pillarbox::MakeBackdrop() {
    const int w = window_.x, h = window_.y;
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const float unit = static_cast<float>(h) / 1080.0f;
    const float spacing = 84.0f * unit, radius = 11.0f * unit, shadeWidth = 36.0f * unit;
    const float left = static_cast<float>(area_.x);
    const float right = static_cast<float>(area_.x + area_.width);
    for (int y = 0; y < h; ++y) {
        const Rgb wash = Mix(BOTTOM, TOP, static_cast<float>(y) / static_cast<float>(h));
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            int kind = 0;
            Rgb c = wash;
            const float pearl = Pearl(px, py, spacing, radius, kind);
            c = Mix(c, PEARLS[kind], pearl);
            // A soft shade where the backdrop meets the game, as if the phone lay on it.
            const float gap = std::min(std::fabs(px - left), std::fabs(px - right));
            const float shade = std::clamp(1.0f - gap / shadeWidth, 0.0f, 1.0f);
            c = Mix(c, EDGE_SHADE, shade * shade * 0.35f);
            pixels[static_cast<std::size_t>(y) * w + x] = Color32::FromColor({c.r, c.g, c.b, 1});
        }
    }
    backdrop_ = std::make_shared<Texture2D>(w, h);
    backdrop_->SetPixels32(pixels);
    backdrop_->Apply(false);
    const std::uint32_t texture = backdrop_->Bind();
    backdropFramebuffer_ = GlObject::Create(GlKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, backdropFramebuffer_.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
}

void Pillarbox::Compose() {
    if (!active_ || !game_)
        return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, windowFramebuffer_);
    if (backdropFramebuffer_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backdropFramebuffer_.Id());
        glBlitFramebuffer(0, 0, window_.x, window_.y, 0, 0, window_.x, window_.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, game_->Framebuffer());
    glBlitFramebuffer(0, 0, area_.width, area_.height, area_.x, area_.y, area_.x + area_.width,
                      area_.y + area_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
}

bool Pillarbox::SaveScreenshot(const std::string& path) {
    const ScreenSurface game = Screen::Surface();
    Screen::SetSurface({window_.x, window_.y, dpi_, windowFramebuffer_});
    Texture2D picture(window_.x, window_.y);
    picture.ReadScreenPixels(
        Rect{0, 0, static_cast<float>(window_.x), static_cast<float>(window_.y)});
    Screen::SetSurface(game);
    return picture.SavePng(path);
}

}  // namespace Engine
