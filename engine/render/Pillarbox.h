#pragma once
// Shows a portrait game in a window of any shape. A window wider than the widest portrait
// screen the game is laid out for gets the game drawn off-screen at a phone's aspect and
// placed in the middle, with a decorated backdrop at the sides; a portrait window is the
// game's screen itself. Owns the off-screen target and the backdrop picture. The off-screen
// game is drawn with as many samples as the window has and resolved before it is shown, so a
// landscape window is as smooth as a portrait one.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/GlObject.h"
#include "engine/render/Screen.h"

namespace Engine {

class RenderTexture;
class Texture2D;

struct PillarboxArea {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    friend bool operator==(const PillarboxArea&, const PillarboxArea&) = default;
};

class Pillarbox {
public:
    /// Windows up to this width / height hold the game themselves (3:4 tablets).
    static constexpr float WIDEST_PORTRAIT = 3.0f / 4.0f;
    /// The aspect a wider window shows the game at (a 9:16 phone).
    static constexpr float GAME_ASPECT = 9.0f / 16.0f;

    /// Where the game sits in a `width` x `height` window, in pixels from the bottom left.
    static PillarboxArea GameArea(int width, int height);

    Pillarbox();
    ~Pillarbox();
    Pillarbox(const Pillarbox&) = delete;
    Pillarbox& operator=(const Pillarbox&) = delete;

    /// Points the engine's screen at the game's area of a window of `size` whose pixels live
    /// in `windowFramebuffer` (resolved into `resolveFramebuffer` before reading where it is
    /// multisampled, 0 otherwise); call before the frame is drawn.
    void Prepare(Vector2Int size, float dpi, std::uint32_t windowFramebuffer,
                 std::uint32_t resolveFramebuffer = 0);
    /// Whether the game is drawn off-screen this frame.
    bool Active() const { return active_; }
    const PillarboxArea& Area() const { return area_; }
    /// Samples per pixel of the off-screen game, 0 when it is single-sampled.
    int Samples() const { return samples_; }
    /// Draws the backdrop and the game's picture into the window; call after the frame.
    void Compose();
    /// The whole window as the player sees it, after Compose.
    bool SaveScreenshot(const std::string& path);

private:
    void MakeGameTarget();
    void MakeMultisampledTarget();
    void Resolve();
    void MakeBackdrop();
    void DrawPicture(std::uint32_t texture, const PillarboxArea& area);
    ScreenSurface WindowSurface() const;

    /// The game's picture; with samples, the single-sampled copy the frame is resolved into.
    std::shared_ptr<RenderTexture> game_;
    GlObject multisampledFramebuffer_;
    GlObject multisampledColor_;
    GlObject multisampledDepth_;
    std::shared_ptr<Texture2D> backdrop_;
    // Composing draws rather than blits: a window's framebuffer may be multisampled, and
    // nothing can be blitted into one.
    GlObject program_;
    GlObject vertexArray_;
    PillarboxArea area_;
    Vector2Int window_{1, 1};
    std::uint32_t windowFramebuffer_ = 0;
    std::uint32_t resolveFramebuffer_ = 0;
    float dpi_ = 160.0f;
    int samples_ = 0;
    bool active_ = false;
};

}  // namespace Engine
