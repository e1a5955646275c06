// The shared single-channel glyph sheet: placement, growth, starting over, and what reaches
// the GPU, read back from the real texture.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlObject.h"
#include "engine/render/GlyphSheet.h"
#include "tests/engine/render/RenderTestContext.h"

namespace Engine::Testing {
namespace {

/// A bitmap whose every texel differs from its neighbours, so a flipped, shifted or clipped
/// copy shows.
std::vector<std::uint8_t> Pattern(int width, int height, int seed) {
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(width) * height);
    // Values run from 1 to 254 and are never 0, so a covered texel can be told from a clear one.
    // With seed 1 the first two are 1 + 31 = 32 and 1 + 38 = 39.
    for (std::size_t i = 0; i < bitmap.size(); ++i)
        bitmap[i] =
            static_cast<std::uint8_t>(1 + (i * 7 + static_cast<std::size_t>(seed) * 31) % 254);
    return bitmap;
}

/// The sheet's texels as the GPU holds them (red channel of the texture read back).
std::vector<std::uint8_t> GpuTexels(GlyphSheet& sheet) {
    // Bind also sends glyphs still waiting for upload, so a test that counts uploads has to do so
    // before it reads back.
    const GLuint texture = sheet.Bind();
    GlObject framebuffer = GlObject::Create(GlKind::Framebuffer);
    GLint previous = 0;
    // The current framebuffer is remembered and bound again after the read, so the caller's target
    // is unchanged.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Read as RGBA bytes, a format OpenGL ES accepts for any normalised colour buffer; the loop
    // below keeps every fourth byte, the red one.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(sheet.Width()) * sheet.Height() * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, sheet.Width(), sheet.Height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    std::vector<std::uint8_t> red(rgba.size() / 4);
    for (std::size_t i = 0; i < red.size(); ++i)
        red[i] = rgba[i * 4];
    return red;
}

// Goes row by row from y = 0, the order in which glReadPixels fills its buffer, so the two vectors
// can be compared directly.
std::vector<std::uint8_t> CpuTexels(const GlyphSheet& sheet) {
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < sheet.Height(); ++y) {
        for (int x = 0; x < sheet.Width(); ++x)
            texels.push_back(sheet.Coverage(x, y));
    }
    return texels;
}

/// True when the bitmap (rows top first) sits at the place, bottom row lowest.
bool HoldsBitmap(const GlyphSheet& sheet, SheetPlace place, int width, int height,
                 const std::vector<std::uint8_t>& bitmap) {
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // The bitmap starts with its top row while sheet y grows upwards: with height 12, row
            // 0 is looked up at place.y + 11 and row 11 at place.y.
            if (sheet.Coverage(place.x + col, place.y + height - 1 - row) !=
                bitmap[static_cast<std::size_t>(row) * width + col])
                return false;
        }
    }
    return true;
}

// A rectangle in the sheet together with the bitmap expected there. The bitmap stays empty where
// only positions are compared.
struct Placed {
    SheetPlace place;
    int width, height;
    std::vector<std::uint8_t> bitmap;
};

/// Rectangles apart by at least one clear texel, so bilinear sampling never bleeds.
bool Apart(const Placed& a, const Placed& b) {
    // One separating axis is enough. The strict comparison demands the gap: a glyph at x = 1 of
    // width 3 covers 1 to 3, so a neighbour at 4 fails and one at 5 passes.
    return a.place.x + a.width < b.place.x || b.place.x + b.width < a.place.x ||
           a.place.y + a.height < b.place.y || b.place.y + b.height < a.place.y;
}

class GlyphSheetTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        UseHeadlessScreen(16, 16);
    }
};

TEST_F(GlyphSheetTest, OnlyNewGlyphsAreUploadedAndTheGpuMatchesTheSheet) {
    GlyphSheet sheet(64);
    const auto first = Pattern(9, 12, 1);
    ASSERT_TRUE(sheet.Add(9, 12, first));
    sheet.Bind();
    EXPECT_EQ(sheet.UploadedTexels(), 64u * 64u);  // the first bind allocates the texture
    const auto second = Pattern(5, 7, 2);
    const auto third = Pattern(11, 3, 3);
    ASSERT_TRUE(sheet.Add(5, 7, second));
    ASSERT_TRUE(sheet.Add(11, 3, third));
    sheet.Bind();
    // Adds 35 and 33 texels to the 4096 of the first bind, 4164 in all. Sending one box around
    // both glyphs would count more.
    EXPECT_EQ(sheet.UploadedTexels(), 64u * 64u + 5u * 7u + 11u * 3u);
    sheet.Bind();  // nothing new: nothing sent
    EXPECT_EQ(sheet.UploadedTexels(), 64u * 64u + 5u * 7u + 11u * 3u);
    EXPECT_EQ(GpuTexels(sheet), CpuTexels(sheet));
}

TEST_F(GlyphSheetTest, UploadingOnlyNewGlyphsLeavesTheSameTextureAsUploadingItAll) {
    GlyphSheet fast(64, 256), plain(64, 256);
    for (int i = 0; i < 400; ++i) {  // grows twice on the way
        // Widths range from 2 to 12 and heights from 2 to 14.
        const int width = 2 + (i * 3) % 11, height = 2 + (i * 7) % 13;
        const auto bitmap = Pattern(width, height, i);
        const auto a = fast.Add(width, height, bitmap);
        const auto b = plain.Add(width, height, bitmap);
        ASSERT_TRUE(a && b);
        // Both sheets must choose the same places, or comparing their textures would say nothing
        // about the uploads.
        ASSERT_EQ(a->x, b->x);
        ASSERT_EQ(a->y, b->y);
        fast.Bind();
        // The reference path, bound after every glyph like the other, so the final upload counts
        // compare the same work.
        plain.Bind_Literal();
    }
    EXPECT_EQ(fast.Width(), 256);
    EXPECT_EQ(GpuTexels(fast), GpuTexels(plain));
    EXPECT_LT(fast.UploadedTexels() * 4, plain.UploadedTexels());
}

TEST_F(GlyphSheetTest, GrowingKeepsEveryGlyphInPlaceOnCpuAndGpu) {
    GlyphSheet sheet(32, 256);
    std::vector<Placed> placed;
    const std::uint32_t generation = sheet.Generation();
    // Heights from 3 to 20 texels, as glyphs of many sizes bring.
    for (int i = 0; sheet.Width() < 128; ++i) {
        // Widths cycle through 3 to 11. As 5 and 18 share no factor, the heights take every value
        // from 3 to 20.
        const int width = 3 + i % 9, height = 3 + (i * 5) % 18;
        Placed p{{}, width, height, Pattern(width, height, i)};
        const auto place = sheet.Add(width, height, p.bitmap);
        ASSERT_TRUE(place) << i;
        p.place = *place;
        placed.push_back(std::move(p));
        // Starts with i = 0, so the texture exists before the first growth, while the glyphs added
        // between binds are still waiting when the sheet grows.
        if (i % 7 == 0)
            sheet.Bind();  // some glyphs reach the GPU before the sheet grows
        // Ends the loop with a failure if the width never reaches 128.
        ASSERT_LT(i, 1000) << "the sheet never grew";
    }
    EXPECT_GT(sheet.Generation(), generation);
    // Growing raises the generation but not the epoch. Only a start over changes the epoch, and it
    // would make the recorded places invalid.
    EXPECT_EQ(sheet.Epoch(), 0u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        EXPECT_TRUE(HoldsBitmap(sheet, p.place, p.width, p.height, p.bitmap)) << i;
        // Together these four checks keep a clear texel along every edge of the sheet, as Apart
        // does between glyphs.
        EXPECT_GE(p.place.x, 1);
        EXPECT_GE(p.place.y, 1);
        EXPECT_LT(p.place.x + p.width, sheet.Width());
        EXPECT_LT(p.place.y + p.height, sheet.Height());
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(Apart(p, placed[j])) << i << " and " << j;
    }
    EXPECT_EQ(GpuTexels(sheet), CpuTexels(sheet));
}

TEST_F(GlyphSheetTest, AFullSheetStartsOverAndRefusesWhatCannotFit) {
    GlyphSheet sheet(16, 32);
    const auto bitmap = Pattern(6, 6, 4);
    // The epoch moves during an Add that finds no room even at the largest size. That call still
    // has to succeed, so the loop ends with its glyph placed.
    while (sheet.Epoch() == 0)
        ASSERT_TRUE(sheet.Add(6, 6, bitmap));
    EXPECT_EQ(sheet.Width(), 32);
    // The glyph that did not fit is the first of the new start, alone in the sheet.
    int covered = 0;
    for (std::uint8_t texel : CpuTexels(sheet))
        covered += texel != 0;
    // The pattern has no zero texel, so one 6 x 6 glyph gives exactly 36.
    EXPECT_EQ(covered, 36);
    EXPECT_EQ(GpuTexels(sheet), CpuTexels(sheet));

    struct Case {
        int width, height;
        std::size_t bytes;
    };
    // A width of 31 needs 33 texels with its clear borders, one more than the sheet's 32, and a
    // height of 40 is beyond it outright. Then come an empty and a negative size, and 15 bytes for
    // 16 texels.
    for (const Case& c :
         {Case{31, 4, 31 * 4}, Case{4, 40, 160}, Case{0, 4, 0}, Case{-2, 4, 8}, Case{4, 4, 15}}) {
        EXPECT_FALSE(sheet.Add(c.width, c.height, std::vector<std::uint8_t>(c.bytes, 9)))
            << c.width << "x" << c.height;
    }
}

TEST_F(GlyphSheetTest, EverySizeOfAFontSharesOneSheet) {
    Font& font = *Font::Default();
    std::vector<Placed> placed;
    for (int size : {6, 9, 12, 16, 20, 24, 32, 40, 48, 64, 96, 128, 200, 256}) {
        FontAtlas& atlas = font.Atlas(size);
        EXPECT_EQ(atlas.Texture(), font.Sheet()) << size;
        for (char32_t c : {U'W', U'g', U'.'}) {
            const Glyph* glyph = atlas.GetGlyph(c);
            ASSERT_NE(glyph, nullptr) << size;
            // An empty rectangle would have no texels to count in the coverage check below.
            ASSERT_GT(glyph->pixels.width, 0) << size;
            placed.push_back(
                {{static_cast<int>(glyph->pixels.x), static_cast<int>(glyph->pixels.y)},
                 static_cast<int>(glyph->pixels.width),
                 static_cast<int>(glyph->pixels.height),
                 {}});
        }
    }
    const GlyphSheet& sheet = *font.Sheet();
    // Had the sheet started over, places recorded for the earlier sizes would belong to glyphs no
    // longer there.
    EXPECT_EQ(sheet.Epoch(), 0u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        int covered = 0;
        for (int y = 0; y < placed[i].height; ++y) {
            for (int x = 0; x < placed[i].width; ++x)
                covered += sheet.Coverage(placed[i].place.x + x, placed[i].place.y + y) > 0;
        }
        EXPECT_GT(covered, 0) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(Apart(placed[i], placed[j])) << i << " and " << j;
    }
}

}  // namespace
}  // namespace Engine::Testing
