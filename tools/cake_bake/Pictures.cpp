/*
 * Paints the textures pixel by pixel from formulas, without any input images. Most painters turn
 * the pixel's position into fractions u and v, shape a brightness or alpha from waves and lattice
 * noise, and store it through Byte and At. Pearls is the exception in that it paints over a
 * finished Frosting picture. Patterns repeat a whole number of times along u, which lets the left
 * and right edges join.
 */
#include "tools/cake_bake/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace CakeBake {

using Engine::Color32;
using Engine::ImageData;

namespace {
constexpr float TAU = 6.28318531f;

// Adding 0.5 before the cast rounds to the nearest step: 0.5 gives 128. Values outside 0 to 1 are
// clamped first.
std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Repeatable pseudo-random value from 0 to 1 for a lattice point, so every bake gives the same
// picture. Unsigned arithmetic makes the overflow wrap and negative coordinates well defined.
float Hash(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

/// Value noise on a lattice that repeats every `period` cells in x.
float Noise(float x, float y, int period) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // The second modulo brings negative columns into range: with a period of 8, column -1 becomes
    // 7 and column 8 becomes 0. Rows are not wrapped.
    const auto at = [&](int ix, int iy) { return Hash(((ix % period) + period) % period, iy); };
    // Smoothstep weights flatten the slope at the cell borders, so no lattice lines show.
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Callers overwrite every pixel. The product is formed in int before the cast, so the dimensions
// must keep it within int.
ImageData Blank(int width, int height) {
    return {width, height, std::vector<Color32>(static_cast<std::size_t>(width * height))};
}

// Rows are stored one after another; there is no bounds check.
Color32& At(ImageData& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y * image.width + x)];
}
}  // namespace

ImageData Frosting(int size) {
    ImageData image = Blank(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // The period has to equal the factor on u, or the edges stop matching. The weights add
            // up to 1, so lumps stays between 0 and 1.
            const float lumps = Noise(u * 8, v * 8, 8) * 0.6f + Noise(u * 16, v * 16, 16) * 0.4f;
            const float streak = std::sin((v * 3 + lumps * 0.6f) * TAU) * 0.5f + 0.5f;
            // Ranges from 0.9 to 1; the slightly lower blue below gives a warm white.
            const float shade = 0.9f + lumps * 0.07f + streak * 0.03f;
            At(image, x, y) = Color32(Byte(shade), Byte(shade), Byte(shade * 0.99f), 255);
        }
    }
    return image;
}

ImageData Ruffles(int size) {
    ImageData image = Blank(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Whole waves per repeat, so the ridges meet themselves round the cake.
            const float wave = std::sin(u * 4 * TAU) * 0.012f + std::sin(u * 9 * TAU) * 0.005f;
            // Twelve ridges from top to bottom, pushed up and down by the wave.
            const float ridge = std::cos((v + wave) * 12 * TAU) * 0.5f + 0.5f;
            const float lumps = Noise(u * 16, v * 16, 16);
            // An exponent below 1 broadens the bright crests and narrows the grooves between them.
            const float shade = 0.87f + 0.1f * std::pow(ridge, 0.6f) + lumps * 0.03f;
            At(image, x, y) = Color32(Byte(shade), Byte(shade), Byte(shade * 0.99f), 255);
        }
    }
    return image;
}

ImageData Pearls(int size) {
    ImageData image = Frosting(size);
    constexpr int COLUMNS = 8, ROWS = 8;
    // At size 128 a cell is 16 pixels and a pearl's radius 2.72.
    const float cell = static_cast<float>(size) / COLUMNS;
    const float radius = cell * 0.17f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const int row = static_cast<int>(py / cell) % ROWS;
            // Every other row is shifted half a cell; the shift wraps with the columns.
            const float shifted = std::fmod(px + (row % 2) * cell * 0.5f, static_cast<float>(size));
            const float cx = (std::floor(shifted / cell) + 0.5f) * cell;
            const float cy = (static_cast<float>(row) + 0.5f) * cell;
            // Offsets in units of the radius, measured in the shifted row, so that 1 is the
            // pearl's rim.
            const float dx = (shifted - cx) / radius, dy = (py - cy) / radius;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= 1.0f)
                continue;
            // A little sphere lit from the top left, its edge blended into the frosting.
            const float light = 0.82f + 0.18f * std::sqrt(1 - d2) - 0.08f * (dx + dy) * 0.5f;
            // Distance to the rim in pixels, capped at 1: just the outermost pixel is blended.
            const float edge = std::clamp((1 - std::sqrt(d2)) * radius, 0.0f, 1.0f);
            Color32& pixel = At(image, x, y);
            // Red alone stands for the frosting's brightness, as its red and green are equal.
            const float base = static_cast<float>(pixel.r) / 255.0f;
            const float shade = base + (std::min(light + 0.1f, 1.0f) - base) * edge;
            pixel = Color32(Byte(shade), Byte(shade), Byte(shade), 255);
        }
    }
    return image;
}

ImageData Rope(int width, int height) {
    ImageData image = Blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float v = static_cast<float>(y) / static_cast<float>(height);
            // Eight twists per repeat; the topping repeats six times round the cake.
            const float ridge = std::cos((8 * u + v) * TAU) * 0.5f + 0.5f;
            const float shade = 0.86f + 0.14f * std::pow(ridge, 0.5f);
            At(image, x, y) = Color32(Byte(shade), Byte(shade), Byte(shade), 255);
        }
    }
    return image;
}

ImageData Beads(int width, int height) {
    ImageData image = Blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float v = static_cast<float>(y) / static_cast<float>(height);
            // Six beads per repeat: round bumps across the rim with soft creases between.
            const float across = std::sin(std::fmod(u * 6, 1.0f) * TAU * 0.5f);
            const float round = std::sin(v * TAU * 0.5f);
            // The max keeps a slightly negative product from rounding out of the square root,
            // which would give NaN.
            const float bump = std::sqrt(std::max(across * round, 0.0f));
            const float shade = 0.8f + 0.2f * bump;
            At(image, x, y) = Color32(Byte(shade), Byte(shade), Byte(shade), 255);
        }
    }
    return image;
}

ImageData Shells(int width, int height) {
    ImageData image = Blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float v = static_cast<float>(y) / static_cast<float>(height);
            // Four shells per repeat, each fat at its head and drawn out into a tail.
            const float t = std::fmod(u * 4, 1.0f);
            // The square root moves the widest point forward: at t = 0.25 the sine's argument is
            // already a quarter turn, and the rest of the shell tapers.
            const float body = std::pow(std::sin(std::sqrt(t) * TAU * 0.5f), 0.7f);
            // Dividing by body squeezes the ridges together where the shell is thin. The lower
            // limit of 0.15 avoids dividing by zero at the start of a shell, where body is 0.
            const float fan = std::cos((v - 0.5f) / std::max(body, 0.15f) * 3 * TAU) * 0.5f + 0.5f;
            const float shade = 0.8f + 0.12f * body + 0.08f * fan * body;
            At(image, x, y) = Color32(Byte(shade), Byte(shade), Byte(shade), 255);
        }
    }
    return image;
}

ImageData Shadow(int size) {
    ImageData image = Blank(size, size);
    const float half = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres, measured from the middle in half sizes, so the shadow is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Full strength up to r = 0.55 and nothing from r = 1, which leaves the corners clear.
            // Halfway, at r = 0.775, alpha is 0.225.
            const float t = std::clamp((r - 0.55f) / 0.45f, 0.0f, 1.0f);
            const float alpha = 0.45f * (1 - t * t * (3 - 2 * t));
            At(image, x, y) = Color32(0, 0, 0, Byte(alpha));
        }
    }
    return image;
}

ImageData GuidePulse(int width, int height) {
    ImageData image = Blank(width, height);
    for (int x = 0; x < width; ++x) {
        const float u = static_cast<float>(x) / static_cast<float>(width);
        // Brightest at u = 0.5 and darkest at the edges. Cubing narrows the pulse: at u = 0.25 it
        // is 0.125, for an alpha of about 0.43.
        const float pulse = std::pow(std::cos((u - 0.5f) * TAU) * 0.5f + 0.5f, 3.0f);
        const float alpha = 0.35f + 0.65f * pulse;
        for (int y = 0; y < height; ++y)
            At(image, x, y) = Color32(255, 255, 255, Byte(alpha));
    }
    return image;
}

ImageData Solid(int size) {
    ImageData image = Blank(size, size);
    std::fill(image.pixels.begin(), image.pixels.end(), Color32(255, 255, 255, 255));
    return image;
}

ImageData Bands(int width, int height, std::initializer_list<std::pair<float, float>> rows) {
    ImageData image = Blank(width, height);
    for (int y = 0; y < height; ++y) {
        // Tests the centre of each pixel row. With 32 rows, a band from 0.42 to 0.58 covers rows
        // 13 to 18.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        const bool inside = std::any_of(rows.begin(), rows.end(), [v](const auto& row) {
            return v >= row.first && v < row.second;
        });
        // Clear rows stay white, so filtering between rows changes alpha alone and does not darken
        // a band's edge.
        for (int x = 0; x < width; ++x)
            At(image, x, y) = Color32(255, 255, 255, inside ? 255 : 0);
    }
    return image;
}

}  // namespace CakeBake
