// UTF-8 decoding, glyph atlases with fallback faces, and laid-out text drawn for real.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"
#include "engine/render/GlyphSheet.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/engine/render/TestScenes.h"

namespace Engine::Testing {
namespace {

// The expected lists fix how much a broken sequence costs: one replacement for each byte that
// cannot be used, after which decoding goes on with the next byte.
TEST(Utf8Test, DecodesAndReplacesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    // The first four cases cover sequences of one to four bytes; E2 82 AC, for example, gives
    // 0x2000 + 0x80 + 0x2C = 0x20AC. C0 AF would spell 0x2F in two bytes where one is enough, and
    // ED A0 80 would give 0xD800, so each of their bytes is replaced. The last text is split into
    // two literals because the hex escape would otherwise take the `a` as one more digit.
    const std::vector<Case> cases = {
        {"Ab", {U'A', U'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x8E\x82", {0x1F382}},
        {"\xC3", {Utf8::REPLACEMENT}},
        {"\xC0\xAF", {Utf8::REPLACEMENT, Utf8::REPLACEMENT}},                         // overlong
        {"\xED\xA0\x80", {Utf8::REPLACEMENT, Utf8::REPLACEMENT, Utf8::REPLACEMENT}},  // surrogate
        {"\xFF"
         "a",
         {Utf8::REPLACEMENT, U'a'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::Decode(c.text), c.expected) << c.text;
}

// Faces are tried by position: index 0 is the shipped font, and a higher index means that a
// fallback face was chosen.
TEST(FontTest, DefaultFontIsTheShippedOneAndFallsBackForScriptsItLacks) {
    auto font = Font::Default();
    ASSERT_FALSE(font->Faces().empty());
    // Comparing as paths goes element by element, so a doubled separator in either string makes no
    // difference.
    EXPECT_EQ(std::filesystem::path(font->Faces()[0]->Path()),
              std::filesystem::path(FROSTING_ASSETS_DIR) / "Fonts" / "NotoSans-Regular.ttf");
    EXPECT_EQ(font->FaceFor(U'A'), 0);
    // The fonts scripts/install-deps installs cover all of these.
    for (char32_t c : {char32_t(0x0E01) /* Thai */, char32_t(0x05D0) /* Hebrew */,
                       char32_t(0x0627) /* Arabic */, char32_t(0x0915) /* Devanagari */,
                       char32_t(0x4E00) /* CJK */, char32_t(0xAC00) /* Hangul */}) {
        // The index alone shows only that another face was picked; HasGlyph then confirms that
        // this face really has the character.
        const int face = font->FaceFor(c);
        EXPECT_GT(face, 0) << static_cast<int>(c);
        EXPECT_TRUE(font->Faces()[static_cast<std::size_t>(face)]->HasGlyph(c));
    }
}

// A CMake script is not a font, so loading has to answer with null instead of a Font that cannot
// draw.
TEST(FontTest, BrokenFontFileIsRefused) {
    EXPECT_EQ(Font::Load(std::string(FROSTING_TEST_DATA_DIR) + "/CMakeLists.txt"), nullptr);
}

TEST(FontTest, AtlasHoldsGlyphCoverage) {
    FontAtlas& atlas = Font::Default()->Atlas(40);
    const Glyph* glyph = atlas.GetGlyph(U'W');
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->pixels.width, 10);
    EXPECT_GT(glyph->advance, 10);
    int covered = 0;
    // Walks the glyph's rectangle inside the atlas and adds 1 for each pixel more than half
    // covered. The limit of 20 is low on purpose: it tells a drawn letter from an empty rectangle
    // without depending on the exact outline.
    for (int y = 0; y < glyph->pixels.height; ++y) {
        for (int x = 0; x < glyph->pixels.width; ++x)
            covered += atlas.Texture()->Coverage(static_cast<int>(glyph->pixels.x) + x,
                                                 static_cast<int>(glyph->pixels.y) + y) > 128;
    }
    EXPECT_GT(covered, 20);
    // Asking again gives the same pointer, so the glyph is found in the atlas and not added a
    // second time.
    EXPECT_EQ(atlas.GetGlyph(U'W'), glyph);
}

// One mesh serves all the builds. The bounds checked after each call describe only the latest
// text, which holds because Build replaces what the mesh contained.
TEST(TextLayoutTest, WrapsAtSpacesAndAligns) {
    Mesh mesh;
    TextSettings settings;
    settings.fontSize = 20;
    settings.box = {120, 200};
    settings.wrap = true;
    const TextResult wrapped = TextLayout::Build(settings, "one two three four five", mesh);
    EXPECT_GT(wrapped.lineCount, 1);
    EXPECT_LE(wrapped.size.x, 120.0f);
    // With wrapping off only the newline breaks the text, which gives exactly two lines.
    settings.wrap = false;
    EXPECT_EQ(TextLayout::Build(settings, "one\ntwo", mesh).lineCount, 2);

    // The box spans -60..60 by -100..100: text hugs the anchored edges.
    settings.alignment = TextAnchor::UpperLeft;
    // The tolerances leave room for the space a font keeps between a glyph's outline and the edge
    // of its line; it is larger vertically, hence 10 against 5.
    TextLayout::Build(settings, "Hi", mesh);
    EXPECT_NEAR(mesh.Bounds().Min().x, -60, 5);
    EXPECT_NEAR(mesh.Bounds().Max().y, 100, 10);
    settings.alignment = TextAnchor::LowerRight;
    TextLayout::Build(settings, "Hi", mesh);
    EXPECT_NEAR(mesh.Bounds().Max().x, 60, 5);
    EXPECT_NEAR(mesh.Bounds().Min().y, -100, 10);
    settings.alignment = TextAnchor::MiddleCenter;
    TextLayout::Build(settings, "Hi", mesh);
    EXPECT_NEAR(mesh.Bounds().center.x, 0, 3);
}

class TextRenderTest : public RenderTest {};

TEST_F(TextRenderTest, TextDrawsInItsColour) {
    // The camera size of 32 is half the screen height of 64, and the text box below has the
    // screen's own 128 by 64, so the text is centred on the screen.
    UseHeadlessScreen(128, 64);
    Camera* camera = AddOrthoCamera(32.0f, Color::Black());
    (void)camera;
    auto mesh = std::make_shared<Mesh>();
    TextSettings settings;
    settings.fontSize = 40;
    settings.color = Color::Green();
    settings.alignment = TextAnchor::MiddleCenter;
    settings.box = {128, 64};
    const TextResult result = TextLayout::Build(settings, "Cake", *mesh);
    auto material = std::make_shared<Material>(Shader::Find("Text"));
    // The mesh's texture coordinates refer to the atlas returned by this same Build, so the
    // material must use that texture and no other.
    material->SetMainTexture(result.atlas);
    SceneObject* text = SceneObject::Create("Text");
    text->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    text->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    auto screen = RenderScreen();
    // Smoothed edges blend green into black and give darker greens such as (0, 120, 0), which
    // count in neither total. Any red or blue above 40 would mean that the text colour was not
    // applied cleanly.
    int green = 0, other = 0;
    for (const Color32& p : screen->GetPixels32()) {
        green += p.g > 200 && p.r < 40;
        other += p.r > 40 || p.b > 40;
    }
    EXPECT_GT(green, 150);
    EXPECT_EQ(other, 0);
}

// One text per script of the game's languages, each drawn for real from the shipped faces.
struct ScriptCase {
    const char* script;
    const char* text;
};
const ScriptCase SCRIPT_CASES[] = {
    {"Latin", "Tap to play"},
    {"Vietnamese", "Chạm để chơi"},
    {"Cyrillic", "Нажми, чтобы играть"},
    {"Arabic", "انقر للعب"},
    {"Hebrew", "שלום עוגה"},
    {"Thai", "แตะเพื่อเล่น"},
    {"Devanagari", "नमस्ते केक"},
    {"Han", "点击开始 點擊開始"},
    {"Kana", "タップしてプレイ"},
    {"Hangul", "터치하여 시작"},
};

// Checks each script twice: first the layout, where every glyph must exist and come from a shipped
// face, then the rendered picture. The checks do not abort the test, so a script that fails still
// lets the following ones run.
TEST_F(TextRenderTest, EveryScriptDrawsFromTheShippedFacesWithoutMissingGlyphs) {
    const std::filesystem::path assets = std::filesystem::path(FROSTING_ASSETS_DIR) / "Fonts";
    UseHeadlessScreen(256, 64);
    AddOrthoCamera(32.0f, Color::Black());
    for (const ScriptCase& c : SCRIPT_CASES) {
        SCOPED_TRACE(c.script);
        auto mesh = std::make_shared<Mesh>();
        TextSettings settings;
        settings.fontSize = 32;
        settings.color = Color::White();
        settings.alignment = TextAnchor::MiddleCenter;
        settings.box = {256, 64};
        const TextResult result = TextLayout::Build(settings, c.text, *mesh);
        EXPECT_EQ(result.missingGlyphs, 0);
        for (const LaidOutGlyph& glyph : TextLayout::Glyphs(settings, c.text)) {
            // Index 0 is the glyph a font shows for characters it lacks.
            EXPECT_NE(glyph.index, 0u) << "character " << glyph.character;
            const auto& face = Font::Default()->Faces()[static_cast<std::size_t>(glyph.face)];
            // Comparing the folder catches text that was drawn only because the machine happens to
            // have a suitable font installed.
            EXPECT_EQ(std::filesystem::path(face->Path()).parent_path(), assets) << face->Path();
        }
        auto material = std::make_shared<Material>(Shader::Find("Text"));
        material->SetMainTexture(result.atlas);
        SceneObject* text = SceneObject::Create("Text");
        text->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        text->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        int lit = 0;
        // The range of a for loop does not keep the texture returned before it alive.
        const std::shared_ptr<Texture2D> screen = RenderScreen();
        for (const Color32& p : screen->GetPixels32())
            lit += p.r > 128;
        EXPECT_GT(lit, 100);
        // Without this the text would still be on the screen in the next round, and its pixels
        // could hide that the next script draws nothing.
        world.DestroyImmediate(text);
    }
}

TEST(TextShapingTest, ACharacterNoFaceHasCountsAsMissing) {
    Mesh mesh;
    // A private-use character: no face draws it.
    EXPECT_EQ(TextLayout::Build(TextSettings{}, "a\uE000b", mesh).missingGlyphs, 1);
}

// Gives the position of the first glyph made from the character at this index. Indices count
// decoded characters, not bytes, in the order they were typed, so comparing two results shows the
// direction of the text. A missing character fails the test but still returns 0, and the caller
// runs on.
float XOf(const std::vector<LaidOutGlyph>& glyphs, std::size_t character) {
    for (const LaidOutGlyph& glyph : glyphs) {
        if (glyph.character == character)
            return glyph.x;
    }
    ADD_FAILURE() << "no glyph for character " << character;
    return 0;
}

TEST(TextShapingTest, ArabicJoinsAndRunsRightToLeftWithNumbersLeftToRight) {
    TextSettings settings;
    settings.fontSize = 32;
    // Lam, ain, beh: initial, medial and final forms, each unlike the letter alone.
    const std::vector<LaidOutGlyph> word = TextLayout::Glyphs(settings, "لعب");
    // The loop below uses each glyph's character as an index into the three isolated letters, so
    // the count has to be right before it starts.
    ASSERT_EQ(word.size(), 3u);
    const char* isolated[] = {"ل", "ع", "ب"};
    for (const LaidOutGlyph& glyph : word) {
        // Laid out with the same settings, an equal glyph index would mean that the letter kept
        // its isolated shape.
        const auto alone = TextLayout::Glyphs(settings, isolated[glyph.character]);
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_NE(glyph.index, alone[0].index) << "letter " << glyph.character << " not joined";
    }
    EXPECT_GT(XOf(word, 0), XOf(word, 1));
    EXPECT_GT(XOf(word, 1), XOf(word, 2));

    // "Level 12": the word to the right, the number after it to the left, read left to right.
    const std::vector<LaidOutGlyph> level = TextLayout::Glyphs(settings, "المستوى 12");
    // The word has seven letters and a space follows at index 7, so the digits 1 and 2 are
    // characters 8 and 9.
    EXPECT_GT(XOf(level, 0), XOf(level, 8));
    EXPECT_LT(XOf(level, 8), XOf(level, 9));
}

TEST(TextShapingTest, HebrewRunsRightToLeftAndLatinStaysLeftToRight) {
    TextSettings settings;
    const auto hebrew = TextLayout::Glyphs(settings, "שלום");
    EXPECT_GT(XOf(hebrew, 0), XOf(hebrew, 3));
    const auto latin = TextLayout::Glyphs(settings, "Cake 12");
    // Characters 0 and 3 are the ends of "Cake", and 5 and 6 are its two digits.
    EXPECT_LT(XOf(latin, 0), XOf(latin, 3));
    EXPECT_LT(XOf(latin, 5), XOf(latin, 6));
}

TEST(TextShapingTest, MarksSitOnTheirLettersAndConjunctsForm) {
    TextSettings settings;
    settings.fontSize = 32;
    // A Thai tone mark and a Devanagari virama take no room of their own.
    EXPECT_FLOAT_EQ(TextLayout::Measure(settings, "เล่น").x, TextLayout::Measure(settings, "เลน").x);
    // The text is three characters: a consonant, the virama and a second consonant. Fewer than
    // three glyphs means that they were joined.
    EXPECT_LT(TextLayout::Glyphs(settings, "क्ष").size(), 3u);
    // The vowel sign i is written before the consonant it follows.
    const auto ki = TextLayout::Glyphs(settings, "कि");
    ASSERT_EQ(ki.size(), 2u);
    // Glyphs come in drawing order, so the first one must be the vowel sign and not the consonant,
    // although the consonant is typed first.
    EXPECT_NE(ki[0].index, TextLayout::Glyphs(settings, "क")[0].index);
}

}  // namespace
}  // namespace Engine::Testing
