// Draws the two clips the cross-promotion widget ships with and encodes them (MPEG-4):
//   XPromo/Mini/cake_tower.mp4: a three-tier cake with a bouncing cherry and falling sprinkles,
//   XPromo/Mini/cupcake_swirl.mp4: a cupcake whose cream swirl grows turn by turn.
// Run it again after changing a drawing: xpromo_clips [--assets <folder>]

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>

#include "engine/video/VideoWriter.h"

namespace {

namespace fs = std::filesystem;
using Engine::Color32;
using Engine::VideoFrame;

// The drawing helpers clip or fill to this size and WriteClip creates its frame with it. 30 frames
// at 15 per second make a two-second clip.
constexpr int WIDTH = 292;
constexpr int HEIGHT = 330;
constexpr int FPS = 15;
constexpr int FRAMES = 30;

// Components must lie in 0 to 255, as the casts wrap other values: 256 would become 0. Alpha is
// fully opaque.
Color32 Rgb(int r, int g, int b) {
    return Color32{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                   static_cast<std::uint8_t>(b), 255};
}

// y counts from the top, as one draws.
void Ellipse(VideoFrame& f, float cx, float cy, float rx, float ry, Color32 c) {
    // The bounding box is clamped to the frame, so a shape partly outside is cut off instead of
    // writing out of range.
    for (int y = std::max(0, int(cy - ry)); y <= std::min(HEIGHT - 1, int(cy + ry)); ++y)
        for (int x = std::max(0, int(cx - rx)); x <= std::min(WIDTH - 1, int(cx + rx)); ++x) {
            // Both radii are divisors and must not be zero.
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                f.SetPixel(x, HEIGHT - 1 - y, c);
        }
}

// The right and bottom edges are exclusive, unlike the bounds in Ellipse: x0 = 145 and x1 = 148
// fill three columns.
void Box(VideoFrame& f, float x0, float y0, float x1, float y1, Color32 c) {
    for (int y = std::max(0, int(y0)); y < std::min(HEIGHT, int(y1)); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(WIDTH, int(x1)); ++x)
            f.SetPixel(x, HEIGHT - 1 - y, c);
}

void Background(VideoFrame& f, Color32 top, Color32 bottom) {
    for (int y = 0; y < HEIGHT; ++y) {
        // Dividing by HEIGHT - 1 lets t reach exactly 1 on the last row, which gets the pure
        // bottom colour.
        const float t = float(y) / (HEIGHT - 1);
        const auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * t);
        };
        // Every pixel is overwritten, which also erases the previous picture from the reused
        // frame. Scenes therefore call this first.
        const Color32 c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
        for (int x = 0; x < WIDTH; ++x)
            f.SetPixel(x, HEIGHT - 1 - y, c);
    }
}

void Tier(VideoFrame& f, float cx, float top, float halfWidth, float height, Color32 body,
          Color32 icing) {
    // Later shapes cover earlier ones: rounded base, side, icing on top, then the drips.
    Ellipse(f, cx, top + height, halfWidth, halfWidth * 0.25f, body);
    Box(f, cx - halfWidth, top, cx + halfWidth, top + height, body);
    Ellipse(f, cx, top, halfWidth, halfWidth * 0.25f, icing);
    // Seven drips sit in the middle of equal slots. With cx = 146 and halfWidth = 110 a slot is
    // about 31.4 wide, so the first drip is centred near x = 51.7.
    for (int i = 0; i < 7; ++i) {
        const float x = cx - halfWidth + (i + 0.5f) * (2 * halfWidth / 7);
        Ellipse(f, x, top + 6, halfWidth / 9, 10, icing);
    }
}

void CakeTower(VideoFrame& f, int frame) {
    // t stops at 29/30, one step short of 1, so the cherry and sprinkles continue smoothly when
    // the clip repeats.
    const float t = float(frame) / FRAMES;
    Background(f, Rgb(255, 214, 228), Rgb(255, 244, 214));
    Ellipse(f, 146, 292, 120, 18, Rgb(220, 170, 190));
    // Drawn from the bottom up, so each tier's base covers part of the icing below it.
    Tier(f, 146, 230, 110, 56, Rgb(240, 190, 140), Rgb(255, 250, 250));
    Tier(f, 146, 176, 80, 50, Rgb(250, 150, 180), Rgb(255, 250, 250));
    Tier(f, 146, 126, 54, 44, Rgb(190, 140, 230), Rgb(255, 250, 250));
    // The absolute value turns one sine period into two hops per clip, each up to about 40 pixels
    // high.
    const float bounce = std::abs(std::sin(t * 2 * std::numbers::pi_v<float>)) * 40;
    Ellipse(f, 146, 110 - bounce, 14, 14, Rgb(220, 30, 60));
    Box(f, 145, 84 - bounce, 148, 98 - bounce, Rgb(90, 140, 40));
    static const Color32 sprinkles[] = {Rgb(60, 170, 240), Rgb(255, 200, 40), Rgb(120, 220, 120),
                                        Rgb(255, 110, 40)};
    for (int i = 0; i < 16; ++i) {
        // The multiplier scatters the columns: i = 4 gives 232, i = 5 wraps to 35.
        const float x = 20 + (i * 53) % 250;
        // 330 is the frame height, so a sprinkle falls 11 pixels a frame, re-enters at the top and
        // ends the loop where it began.
        const float y = std::fmod(i * 37 + t * 330, 330.0f);
        Box(f, x, y, x + 4, y + 10, sprinkles[i % 4]);
    }
}

void CupcakeSwirl(VideoFrame& f, int frame) {
    const float t = float(frame) / FRAMES;
    Background(f, Rgb(210, 236, 255), Rgb(255, 230, 240));
    // Paper cup: a trapezoid of stripes.
    for (int y = 200; y < 300; ++y) {
        // The half width shrinks from 70 at the rim to about 50 at the base. Columns stay within
        // 76 to 215, which matters because SetPixel is called here without clamping.
        const float half = 70 - (y - 200) * 0.2f;
        for (int x = int(146 - half); x < int(146 + half); ++x) {
            const bool stripe = (x / 12) % 2 == 0;
            f.SetPixel(x, HEIGHT - 1 - y, stripe ? Rgb(255, 140, 170) : Rgb(255, 190, 205));
        }
    }
    // Starts with one turn; the others appear at frames 8, 15 and 23, making four at most.
    const int turns = 1 + int(t * 4);
    for (int k = 0; k < turns; ++k) {
        // Each turn is 17 narrower and 26 higher than the one before: radii 78, 61, 44, 27.
        const float radius = 78 - k * 17;
        const float y = 196 - k * 26;
        Ellipse(f, 146, y, radius, 20, Rgb(255, 246, 250));
        Ellipse(f, 146, y + 6, radius - 6, 12, Rgb(250, 220, 235));
    }
    // One full revolution per clip brings the eight dots, 45 degrees apart, back to their starting
    // places.
    const float spin = t * 2 * std::numbers::pi_v<float>;
    for (int i = 0; i < 8; ++i) {
        const float a = spin + i * std::numbers::pi_v<float> / 4;
        Ellipse(f, 146 + std::cos(a) * 100, 120 + std::sin(a) * 40, 6, 6,
                i % 2 ? Rgb(255, 200, 40) : Rgb(120, 200, 255));
    }
}

bool WriteClip(const fs::path& file, const std::function<void(VideoFrame&, int)>& draw) {
    std::string error;
    auto writer = Engine::VideoWriter::Create(
        file, {.width = WIDTH, .height = HEIGHT, .framesPerSecond = FPS, .quality = 6}, error);
    if (!writer) {
        std::cerr << file << ": " << error << "\n";
        return false;
    }
    VideoFrame frame;
    // Must match the size given to the writer. The same frame serves all draws.
    frame.Resize(WIDTH, HEIGHT);
    for (int i = 0; i < FRAMES; ++i) {
        draw(frame, i);
        if (!writer->WriteFrame(frame))
            return false;
    }
    // Finishing comes before the size query, so the printed size is not that of a half-written
    // file.
    const bool ok = writer->Finish();
    std::cout << file.string() << ": " << fs::file_size(file) << " bytes\n";
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the cross-promotion clips"};
    std::string assets = FROSTING_ASSETS_DIR;
    app.add_option("--assets", assets, "assets folder");
    CLI11_PARSE(app, argc, argv);
    const fs::path folder = fs::path(assets) / "XPromo" / "Mini";
    // Creates missing parent folders too, and accepts a folder that already exists.
    fs::create_directories(folder);
    // If the first clip fails, the second is not attempted.
    const bool ok = WriteClip(folder / "cake_tower.mp4", CakeTower) &&
                    WriteClip(folder / "cupcake_swirl.mp4", CupcakeSwirl);
    return ok ? 0 : 1;
}
