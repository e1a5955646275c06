/*
 * Composes sheets from plain-coloured textures and reads single pixels back, so layout, scaling
 * and saving are checked without a reference picture. Solid makes the inputs, KeptPicture::Compose
 * turns them into image data, and At, Near and CountNear look into the result. The tests share
 * only the colour constants; each composes its own sheet, and the last one also writes it to a
 * temporary folder and loads it again.
 */
#include "game/screens/KeptPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/Color32.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempFolder.h"

namespace {

using Tavi::KeptPicture;

std::shared_ptr<Engine::Texture2D> Solid(int size, const Engine::Color& color) {
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    texture->Fill(color);
    return texture;
}

// Pixels lie row after row, so (4, 2) in an image 1024 wide is index 2 * 1024 + 4 = 2052. Both
// coordinates must lie inside the image. The cast makes the product a std::size_t rather than an
// int.
Engine::Color32 At(const Engine::ImageData& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

// The tolerance holds for each channel separately and includes its limit: with 3, channel values
// 100 and 103 match while 100 and 104 do not.
bool Near(Engine::Color32 a, Engine::Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

/// Pixels of `image` inside [x0,x1)x[y0,y1) close to `color`.
int CountNear(const Engine::ImageData& image, int x0, int y0, int x1, int y1,
              Engine::Color32 color) {
    // Both ranges leave out their end, so a full card counts exactly size * size pixels. The wide
    // tolerance of 40 also takes in pixels slightly blended with their surroundings.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += Near(At(image, x, y), color, 40);
    return count;
}

// Each pair of these colours differs by at least 0.8 in some channel (red and backdrop in green,
// 0.1 against 0.9), so CountNear cannot take one for another.
const Engine::Color RED{0.9f, 0.1f, 0.1f, 1.0f};
const Engine::Color BLUE{0.1f, 0.2f, 0.9f, 1.0f};
const Engine::Color BACKDROP{0.95f, 0.9f, 0.6f, 1.0f};

TEST(KeptPictureTest, TheDesignIsLeftTheCakeRightAndTheCaptionBelowThem) {
    const auto design = Solid(KeptPicture::CAKE_SIZE, RED);
    const auto cake = Solid(KeptPicture::CAKE_SIZE, BLUE);
    const Engine::ImageData image =
        KeptPicture::Compose(design.get(), cake.get(), BACKDROP, "Frosting \u00B7 Level 12");
    ASSERT_GE(image.width, 1024);
    ASSERT_GE(image.height, 512);
    // Checked with ASSERT because the pixel reads below index by width and height.
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height);

    const int size = KeptPicture::CAKE_SIZE;
    const auto [dx, dy] = KeptPicture::DESIGN_PLACE;
    const auto [cx, cy] = KeptPicture::CAKE_PLACE;
    // Side by side, apart, each whole on the sheet.
    EXPECT_GE(cx, dx + size);
    EXPECT_LE(cx + size, image.width);
    EXPECT_LE(dy + size, image.height);
    const Engine::Color32 red = Engine::Color32::FromColor(RED);
    const Engine::Color32 blue = Engine::Color32::FromColor(BLUE);
    // Every pixel of each card is its picture: nothing is drawn over the cakes.
    EXPECT_EQ(CountNear(image, dx, dy, dx + size, dy + size, red), size * size);
    EXPECT_EQ(CountNear(image, cx, cy, cx + size, cy + size, blue), size * size);
    // The caption is written in the strip under the cards, in the caption's colour.
    const Engine::Color32 ink = Engine::Color32::FromColor(KeptPicture::CaptionColor());
    // Row 0 is the bottom of the sheet, so the caption strip starts at y = 0. The exact ink
    // depends on the glyphs; the bound only proves that text was drawn.
    EXPECT_GT(CountNear(image, 0, 0, image.width, KeptPicture::CAPTION_HEIGHT, ink), 200);
    // The sheet shows between and around the cards.
    const Engine::Color32 sheet = Engine::Color32::FromColor(KeptPicture::SheetColor());
    EXPECT_TRUE(Near(At(image, dx + size + 4, dy + size / 2), sheet));
    EXPECT_TRUE(Near(At(image, 2, image.height - 2), sheet));
}

TEST(KeptPictureTest, PicturesAreScaledToTheCardsAndShowTheBackdropWhereClear) {
    // A small picture, clear on its left half: scaled up, the clear half shows the backdrop.
    auto design = std::make_shared<Engine::Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x)
            design->SetPixel(x, y, RED);
    const Engine::ImageData image = KeptPicture::Compose(design.get(), nullptr, BACKDROP, "");
    const auto [dx, dy] = KeptPicture::DESIGN_PLACE;
    const auto [cx, cy] = KeptPicture::CAKE_PLACE;
    const int size = KeptPicture::CAKE_SIZE;
    const Engine::Color32 backdrop = Engine::Color32::FromColor(BACKDROP);
    // The sample points fall on source columns 8 and 56 of 64, far from the edge at column 32
    // where scaling may blend the two halves.
    EXPECT_TRUE(Near(At(image, dx + size / 8, dy + size / 2), backdrop));
    EXPECT_TRUE(Near(At(image, dx + size * 7 / 8, dy + size / 2), Engine::Color32::FromColor(RED)));
    // A missing picture leaves its card plain.
    EXPECT_EQ(CountNear(image, cx, cy, cx + size, cy + size, backdrop), size * size);
}

TEST(KeptPictureTest, SavedPicturesAreNewFilesThatDecodeToTheSheet) {
    Testing::TempFolder temp;
    const auto design = Solid(KeptPicture::CAKE_SIZE, RED);
    const auto cake = Solid(KeptPicture::CAKE_SIZE, BLUE);
    const Engine::ImageData image = KeptPicture::Compose(design.get(), cake.get(), BACKDROP, "x");
    // Both saves use the same folder and level number, so the second must choose a new name
    // instead of overwriting the first.
    const Engine::SavedPicture first = KeptPicture::Save(image, temp / "pics", 7);
    const Engine::SavedPicture second = KeptPicture::Save(image, temp / "pics", 7);
    ASSERT_TRUE(first.ok && second.ok) << first.error << second.error;
    EXPECT_EQ(first.path.filename(), "frosting-level-7.png");
    EXPECT_EQ(second.path.filename(), "frosting-level-7-2.png");
    const std::optional<Engine::ImageData> read = Engine::ImageFile::Load(first.path.string());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, image.width);
    EXPECT_EQ(read->height, image.height);
    // PNG is lossless, so the pixels must match exactly and no tolerance is used.
    EXPECT_EQ(read->pixels, image.pixels);
}

}  // namespace
