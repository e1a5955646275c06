/*
 * Gives a window that is too wide for a portrait game an off-screen picture to draw into, then
 * lays that picture over a painted backdrop. Prepare runs before the frame: it works out the
 * game's area, rebuilds the pictures that no longer fit and points Screen at the target. Compose
 * runs after the frame: it resolves the samples and draws backdrop and game as textured quads into
 * the window's framebuffer. In a narrow window Prepare drops both pictures and points Screen at
 * the window, so Compose returns at once. The GL work needs a current context.
 */
#include "engine/render/Pillarbox.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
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
    // Odd rows are shifted by half a spacing. With spacing 84, the pixel (10, 100) is in row 1
    // with shift 42 and column 0, so its pearl is centred at (0, 126).
    const float row = std::floor(y / spacing);
    const float shift = std::fmod(row, 2.0f) * spacing * 0.5f;
    const float column = std::floor((x + shift) / spacing);
    const float cx = column * spacing + spacing * 0.5f - shift;
    const float cy = row * spacing + spacing * 0.5f;
    const float d = std::hypot(x - cx, y - cy);
    // Adding twice the row varies the colours from row to row; fabs keeps the index into PEARLS
    // from going negative.
    kind = static_cast<int>(std::fabs(column + row * 2.0f)) % 3;
    // A ramp one pixel wide smooths the rim: with radius 11, a distance of 10.5 gives 1, 11 gives
    // 0.5 and 11.5 gives 0.
    return std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
}

// One picture stretched over a rectangle given in clip space, four vertices from their ids.
constexpr const char* COMPOSE_VERTEX = R"(#version 300 es
uniform vec4 u_rect;
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    v_uv = corner;
    gl_Position = vec4(mix(u_rect.xy, u_rect.zw, corner), 0.0, 1.0);
})";
// Alpha is written as 1 whatever the picture holds, so see-through parts of the game do not make
// the window see-through.
constexpr const char* COMPOSE_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D u_picture;
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = vec4(texture(u_picture, v_uv).rgb, 1.0); })";

// A shader that fails to compile shows up as a failed link in CompileProgram, which logs it.
GlObject CompileShader(GLenum kind, const char* source) {
    GlObject shader(GlKind::Shader, glCreateShader(kind));
    glShaderSource(shader.Id(), 1, &source, nullptr);
    glCompileShader(shader.Id());
    return shader;
}

GlObject CompileProgram() {
    GlObject program = GlObject::Create(GlKind::Program);
    // GL keeps an attached shader alive for as long as the program needs it, so these handles may
    // go when the function returns.
    const GlObject vertex = CompileShader(GL_VERTEX_SHADER, COMPOSE_VERTEX);
    const GlObject fragment = CompileShader(GL_FRAGMENT_SHADER, COMPOSE_FRAGMENT);
    glAttachShader(program.Id(), vertex.Id());
    glAttachShader(program.Id(), fragment.Id());
    glLinkProgram(program.Id());
    GLint linked = 0;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &linked);
    if (!linked)
        Log::Error("Pillarbox: the compose program does not link");
    return program;
}

/// Samples per pixel of `framebuffer`, read with it bound.
int SamplesOf(std::uint32_t framebuffer) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint samples = 0, most = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The count goes on to glRenderbufferStorageMultisample, which can reject one above the
    // driver's limit.
    return std::clamp(static_cast<int>(samples), 0, static_cast<int>(most));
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

void Pillarbox::Prepare(Vector2Int size, float dpi, std::uint32_t windowFramebuffer,
                        std::uint32_t resolveFramebuffer) {
    const Vector2Int window(std::max(size.x, 1), std::max(size.y, 1));
    // Compared before the members are overwritten, as they still hold the previous call's window.
    // The helpers below read the members, so these must be set before any helper is called.
    const bool resized = window != window_ || windowFramebuffer != windowFramebuffer_;
    window_ = window;
    windowFramebuffer_ = windowFramebuffer;
    resolveFramebuffer_ = resolveFramebuffer;
    dpi_ = dpi;
    area_ = GameArea(window.x, window.y);
    // Sizes are compared rather than GameArea's branch being repeated: a 1 x 1 window fails the
    // aspect test there yet still gets a 1 x 1 area, and so counts as a window that holds the game
    // itself.
    active_ = area_.width != window.x || area_.height != window.y;
    if (!active_) {
        game_.reset();
        backdrop_.reset();
        Screen::SetSurface(WindowSurface());
        return;
    }
    const int samples = SamplesOf(windowFramebuffer);
    if (!game_ || game_->Width() != area_.width || game_->Height() != area_.height ||
        samples != samples_) {
        // MakeGameTarget reads samples_ to choose between a plain and a multisampled target, so it
        // is set first.
        samples_ = samples;
        MakeGameTarget();
    }
    if (resized || !backdrop_)
        MakeBackdrop();
    // With samples, the frame is drawn into the multisampled framebuffer and game_ is named as its
    // resolve target; without them game_ is drawn into directly. The area's offset is left out
    // because the off-screen picture starts at 0, 0; Compose applies it.
    if (multisampledFramebuffer_)
        Screen::SetSurface(
            {area_.width, area_.height, dpi, multisampledFramebuffer_.Id(), game_->Framebuffer()});
    else
        Screen::SetSurface({area_.width, area_.height, dpi, game_->Framebuffer()});
}

void Pillarbox::MakeGameTarget() {
    // Prepare and Resolve take a live multisampled framebuffer as the sign that samples are in
    // use, so an old one must go before a plain target is made.
    multisampledFramebuffer_.Reset();
    multisampledColor_.Reset();
    multisampledDepth_.Reset();
    // A resolve target needs no depth of its own: the frame is drawn in the multisampled one.
    game_ = std::make_shared<RenderTexture>(area_.width, area_.height, samples_ > 0 ? 0 : 24);
    game_->Create();
    if (samples_ > 0)
        MakeMultisampledTarget();
}

void Pillarbox::MakeMultisampledTarget() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    multisampledFramebuffer_ = GlObject::Create(GlKind::Framebuffer);
    multisampledColor_ = GlObject::Create(GlKind::Renderbuffer);
    multisampledDepth_ = GlObject::Create(GlKind::Renderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampledFramebuffer_.Id());
    glBindRenderbuffer(GL_RENDERBUFFER, multisampledColor_.Id());
    // Colour and depth must share one sample count and size, or the framebuffer is incomplete. GL
    // ES also resolves only between matching colour formats, so GL_RGBA8 has to stay in step with
    // the format of game_.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, area_.width,
                                     area_.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              multisampledColor_.Id());
    glBindRenderbuffer(GL_RENDERBUFFER, multisampledDepth_.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, area_.width,
                                     area_.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              multisampledDepth_.Id());
    // The status is that of the bound framebuffer, so it is read before the previous binding is
    // restored.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        // The game still shows, only without smoothing.
        Log::Warning("Pillarbox: the multisampled game target is incomplete; drawing it plain");
        multisampledFramebuffer_.Reset();
        multisampledColor_.Reset();
        multisampledDepth_.Reset();
        samples_ = 0;
        // Without samples the frame is drawn straight into game_, which was made without depth, so
        // it is replaced by one with a 24-bit depth buffer.
        game_ = std::make_shared<RenderTexture>(area_.width, area_.height, 24);
    }
}

void Pillarbox::Resolve() {
    if (!multisampledFramebuffer_)
        return;
    // The scissor test clips blits as well; left on by the frame, it would let only part of the
    // picture through.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampledFramebuffer_.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, game_->Framebuffer());
    // GL ES resolves samples only between equal rectangles, so the picture is copied in place and
    // moved to its spot in the window later, by DrawPicture.
    glBlitFramebuffer(0, 0, area_.width, area_.height, 0, 0, area_.width, area_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Pillarbox::MakeBackdrop() {
    const int w = window_.x, h = window_.y;
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The pattern scales with the window's height: pearls are 84 pixels apart at 1080 and 168 at
    // 2160.
    const float unit = static_cast<float>(h) / 1080.0f;
    const float spacing = 84.0f * unit, radius = 11.0f * unit, shadeWidth = 36.0f * unit;
    const float left = static_cast<float>(area_.x);
    const float right = static_cast<float>(area_.x + area_.width);
    for (int y = 0; y < h; ++y) {
        // Row 0 is the bottom of the window, so the wash starts from BOTTOM.
        const Rgb wash = Mix(BOTTOM, TOP, static_cast<float>(y) / static_cast<float>(h));
        for (int x = 0; x < w; ++x) {
            // Distances are measured from pixel centres, hence the half pixel.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            int kind = 0;
            Rgb c = wash;
            const float pearl = Pearl(px, py, spacing, radius, kind);
            c = Mix(c, PEARLS[kind], pearl);
            // A soft shade where the backdrop meets the game, as if the phone lay on it.
            const float gap = std::min(std::fabs(px - left), std::fabs(px - right));
            // Squaring makes the shade fade softly. At a height of 1080, the game's edge gets 35%
            // of EDGE_SHADE, a pixel 18 away gets 0.5 * 0.5 * 0.35, about 9%, and one 36 or more
            // away gets none. Pixels under the game are painted too, but its picture covers them.
            const float shade = std::clamp(1.0f - gap / shadeWidth, 0.0f, 1.0f);
            c = Mix(c, EDGE_SHADE, shade * shade * 0.35f);
            pixels[static_cast<std::size_t>(y) * w + x] = Color32::FromColor({c.r, c.g, c.b, 1});
        }
    }
    backdrop_ = std::make_shared<Texture2D>(w, h);
    backdrop_->SetPixels32(pixels);
    backdrop_->Apply(false);
}

ScreenSurface Pillarbox::WindowSurface() const {
    return {window_.x, window_.y, dpi_, windowFramebuffer_, resolveFramebuffer_};
}

void Pillarbox::Compose() {
    if (!active_ || !game_)
        return;
    // Made by the first Compose that has something to show and then kept, so a window that stays
    // portrait never compiles it.
    if (!program_)
        program_ = CompileProgram();
    // The corners come from gl_VertexID, so this array has no buffers; binding it keeps attributes
    // set up by other draws out of these.
    if (!vertexArray_)
        vertexArray_ = GlObject::Create(GlKind::VertexArray);
    // Resolve can leave framebuffer 0 bound, so it has to come before the window's own framebuffer
    // is bound.
    Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
    glViewport(0, 0, window_.x, window_.y);
    // The frame may leave these tests on, and they could cut or hide the quads. They are not
    // turned back on here.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.Id());
    glBindVertexArray(vertexArray_.Id());
    // The backdrop covers the whole window, so no clear is needed, and the game must be drawn
    // after it to lie on top.
    if (backdrop_)
        DrawPicture(backdrop_->Bind(), {0, 0, window_.x, window_.y});
    DrawPicture(game_->Bind(), area_);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Pillarbox::DrawPicture(std::uint32_t texture, const PillarboxArea& area) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program_.Id(), "u_picture"), 0);
    // Maps pixel 0 to -1 and the full size to 1. In a window 1920 wide, game edges at 656 and 1264
    // land at about -0.317 and 0.317.
    const auto ndc = [](int pixel, int size) {
        return 2.0f * static_cast<float>(pixel) / static_cast<float>(size) - 1.0f;
    };
    glUniform4f(glGetUniformLocation(program_.Id(), "u_rect"), ndc(area.x, window_.x),
                ndc(area.y, window_.y), ndc(area.x + area.width, window_.x),
                ndc(area.y + area.height, window_.y));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

bool Pillarbox::SaveScreenshot(const std::string& path) {
    // While the game is off-screen, Screen names its target, so it is pointed at the window for
    // the read. It is put back before the PNG is written, so a failed save leaves Screen as it
    // was.
    const ScreenSurface game = Screen::Surface();
    Screen::SetSurface(WindowSurface());
    Texture2D picture(window_.x, window_.y);
    picture.ReadScreenPixels(
        Rect{0, 0, static_cast<float>(window_.x), static_cast<float>(window_.y)});
    Screen::SetSurface(game);
    return picture.SavePng(path);
}

}  // namespace Engine
