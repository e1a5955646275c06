// The colour-symbol switch: a shape on every colour button and in the target's legend, each
// colour keeping its shape for the whole level, legible over its colour.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/AssetManager.h"
#include "game/framework/Preference.h"
#include "game/gameplay/ColourPalette.h"
#include "game/gameplay/ColourSymbols.h"
#include "game/gameplay/Level.h"
#include "tests/game/gameplay/GameContent.h"
#include "tests/game/gameplay/GameplayRig.h"

using namespace Tavi;
using Engine::Color;

namespace {

constexpr Color RED{0.86f, 0.25f, 0.33f, 1};
constexpr Color MINT{0.55f, 0.85f, 0.7f, 1};
constexpr Color BLUE{0.45f, 0.65f, 0.95f, 1};
constexpr Color YELLOW{1.0f, 0.85f, 0.3f, 1};

// Turns an sRGB channel from 0 to 1 into linear light: a straight line near black and a power
// curve above it. Luminance has to be summed from linear values.
float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// The weights add up to 1, so white has luminance 1 and black 0. Green counts most and blue least,
// and alpha is ignored.
float Luminance(const Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// ---------------------------------------------------------------- the palette on its own

class ColourPaletteTest : public ::testing::Test {
protected:
    // The shapes are sprites, so the render types are registered once, before any test of this
    // suite loads one.
    static void SetUpTestSuite() { Engine::RegisterRenderContent(); }
};

TEST_F(ColourPaletteTest, ColoursTakeTheShapesInOrderAndKeepThem) {
    ColourPalette palette;
    // Seven colours for six shapes, so the last one shows that the shapes wrap round: index 6
    // takes the shape of index 0.
    const std::vector<Color> offered = {
        RED, MINT, BLUE, YELLOW, Color::White(), Color::Black(), {0.5f, 0.2f, 0.6f, 1}};
    for (const Color& c : offered)
        palette.Add(c);
    palette.Add(MINT);                                         // already there
    palette.Add({RED.r + 1.0f / 255.0f, RED.g, RED.b, 1.0f});  // the same red, rounded
    // Neither the repeated mint nor the red that is one 8-bit step off may add an entry, since an
    // extra one would shift the shape of each colour added later.
    ASSERT_EQ(palette.Colours().size(), offered.size());
    struct Case {
        Color colour;
        ColourSymbol symbol;
    };
    const Case cases[] = {
        {RED, ColourSymbol::Circle},
        {MINT, ColourSymbol::Triangle},
        {BLUE, ColourSymbol::Square},
        {YELLOW, ColourSymbol::Diamond},
        {Color::White(), ColourSymbol::Star},
        {Color::Black(), ColourSymbol::Heart},
        {offered[6], ColourSymbol::Circle},             // a seventh colour starts the shapes again
        {{0.1f, 0.9f, 0.1f, 1}, ColourSymbol::Circle},  // not in the palette
    };
    for (const Case& c : cases)
        EXPECT_EQ(palette.SymbolOf(c.colour), c.symbol)
            << c.colour.r << "," << c.colour.g << "," << c.colour.b;
    // SymbolOf falls back to Circle for an unknown colour, so only IndexOf, with -1, tells it
    // apart from the first colour.
    EXPECT_EQ(palette.IndexOf({0.1f, 0.9f, 0.1f, 1}), -1);
}

TEST_F(ColourPaletteTest, TheShapeContrastsWithTheColourUnderIt) {
    // The colours the levels and skins use most, and the extremes.
    const Color colours[] = {RED,
                             MINT,
                             BLUE,
                             YELLOW,
                             Color::White(),
                             Color::Black(),
                             {0.94f, 0.44f, 0.61f, 1},  // strawberry pink
                             {0.45f, 0.27f, 0.18f, 1},  // chocolate
                             {0.99f, 0.93f, 0.85f, 1},  // vanilla
                             {0.6f, 0.45f, 0.85f, 1},   // lavender
                             {0.5f, 0.5f, 0.5f, 1}};
    for (const Color& c : colours) {
        // Mid grey is a hard case, as neither extreme is far from it. Its luminance is about 0.21,
        // so black ink would reach about 5.3 and white about 4.0, both above the required 3.
        EXPECT_GE(Contrast(ColourPalette::InkOver(c), c), 3.0f) << c.r << "," << c.g << "," << c.b;
    }
}

// Reduces each picture to a mask of its more than half opaque pixels and collects the masks in a
// set. Two equal shapes would collapse into one entry, and the final count would fall short.
TEST_F(ColourPaletteTest, TheSixShapesAreSixDifferentPictures) {
    std::set<std::vector<bool>> masks;
    for (int s = 0; s < ColourPalette::SYMBOL_COUNT; ++s) {
        const auto symbol = static_cast<ColourSymbol>(s);
        const auto sprite = ColourPalette::SpriteOf(symbol);
        ASSERT_NE(sprite, nullptr) << ColourPalette::SpritePath(symbol);
        // The sprite is only drawn, so its pixels are read from the picture loaded readable.
        const auto texture = Engine::Resources::Load<Engine::Texture2D>(
            std::string(ColourPalette::SpritePath(symbol)));
        ASSERT_NE(texture, nullptr);
        std::vector<bool> mask;
        int covered = 0;
        for (const Engine::Color32& pixel : texture->GetPixels32()) {
            mask.push_back(pixel.a > 127);
            covered += pixel.a > 127;
        }
        // A shape, not an empty or full square.
        EXPECT_GT(covered, static_cast<int>(mask.size()) / 5) << ColourPalette::SpritePath(symbol);
        EXPECT_LT(covered, static_cast<int>(mask.size()) * 9 / 10);
        masks.insert(mask);
    }
    EXPECT_EQ(masks.size(), static_cast<std::size_t>(ColourPalette::SYMBOL_COUNT));
}

// ---------------------------------------------------------------- on the buttons

class ColourSymbolButtonsTest : public Testing::GameplayRig {
protected:
    // The sprite folder is linked into the rig's temp folder only after the rig has set itself up
    // there. The resource cache is then cleared, so that later loads look at the folder as it is
    // now.
    void SetUp() override {
        Engine::RegisterRenderContent();  // the shapes are sprites
        GameplayRig::SetUp();
        std::filesystem::create_directory_symlink(
            std::filesystem::path(FROSTING_ASSETS_DIR) / "Sprites", temp / "rig" / "Sprites");
        Engine::Resources::ClearCache();
        Frame();
    }
    // The preference is shared by the whole process, so it is switched off again to keep the
    // off-by-default test independent of the order in which tests run.
    void TearDown() override {
        Preference::Instance()->SetColourSymbolsOn(false);
        GameplayRig::TearDown();
    }
    static void Switch(bool on) { Preference::Instance()->SetColourSymbolsOn(on); }

    /// The shape objects of slot k: both looks of a stroke slot, the slot itself for a fill.
    std::vector<Engine::SceneObject*> Symbols(int group, int k) {
        // Relies on the shape being the third child, of the slot for a fill and of each look for a
        // stroke. Adding a child before it in the content breaks this lookup.
        if (group == 2)
            return {&Slot(2, k).GetChild(2)->GetSceneObject()};
        return {&Look(group, k, 0).GetTransform().GetChild(2)->GetSceneObject(),
                &Look(group, k, 1).GetTransform().GetChild(2)->GetSceneObject()};
    }
    static const Engine::Image& ImageOf(Engine::SceneObject* object) {
        return *object->GetComponent<Engine::Image>();
    }
    // Checks every slot, including those beyond the list, whose shapes must be hidden, so empty
    // lists mean that no button shows one. Colours needs at least as many entries as shapes,
    // because both are read with the same index.
    void ExpectShapes(int group, const std::vector<Color>& colours,
                      const std::vector<ColourSymbol>& shapes) {
        for (int k = 0; k < SLOTS; ++k) {
            for (Engine::SceneObject* symbol : Symbols(group, k)) {
                SCOPED_TRACE("slot " + std::to_string(k));
                const bool shown = k < static_cast<int>(shapes.size());
                ASSERT_EQ(symbol->ActiveSelf(), shown);
                if (!shown)
                    continue;
                EXPECT_EQ(ImageOf(symbol).Sprite(), ColourPalette::SpriteOf(shapes[k]));
                EXPECT_EQ(ImageOf(symbol).GetColor(), ColourPalette::InkOver(colours[k]));
            }
        }
    }
};

TEST_F(ColourSymbolButtonsTest, OffByDefaultNoButtonCarriesAShape) {
    EXPECT_FALSE(Preference::Instance()->ColourSymbolsOn());
    gameplay->ShowAutoOptions({RED, MINT, BLUE});
    Frame();
    ExpectShapes(0, {}, {});
    EXPECT_FALSE(gameplay->ColourSymbols().Shown());
}

// The palette grows with each offer: red and mint take places 0 and 1, blue then gets 2 although
// it is offered first, and yellow gets 3. No frame runs in between, so the shapes must be right as
// soon as the options are shown.
TEST_F(ColourSymbolButtonsTest, AColourKeepsItsShapeFromStepToStepAndOnFillButtons) {
    Switch(true);
    gameplay->ShowAutoOptions({RED, MINT});
    ExpectShapes(0, {RED, MINT}, {ColourSymbol::Circle, ColourSymbol::Triangle});
    // The next step offers the colours in another order, with one more.
    gameplay->ShowAutoOptions({BLUE, RED, MINT});
    ExpectShapes(0, {BLUE, RED, MINT},
                 {ColourSymbol::Square, ColourSymbol::Circle, ColourSymbol::Triangle});
    gameplay->ShowFillManualOptions({MINT, YELLOW});
    ExpectShapes(2, {MINT, YELLOW}, {ColourSymbol::Triangle, ColourSymbol::Diamond});
}

// The options are shown while the switch is off, yet the shapes appear without offering them
// again. Flipping the switch changes only the preference, and the following frame brings the
// buttons into line, in both directions.
TEST_F(ColourSymbolButtonsTest, TheSwitchTakesEffectOverARunningLevelAtTheNextFrame) {
    gameplay->ShowAutoOptions({RED, MINT, BLUE});
    Switch(true);
    Frame();
    ExpectShapes(0, {RED, MINT, BLUE},
                 {ColourSymbol::Circle, ColourSymbol::Triangle, ColourSymbol::Square});
    Switch(false);
    Frame();
    ExpectShapes(0, {}, {});
}

// ---------------------------------------------------------------- the target's legend

class ColourLegendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Tavi::RegisterGameContent(); }
    // Builds a bare legend by hand: six entries, each with an image for the colour and one for the
    // shape.
    void SetUp() override {
        Engine::DataFolder::SetPath(temp / "data");
        ::Testing::UseGameScreen(world);
        AssetManager::ResetLevelList();
        root = Engine::SceneObject::Create("Legend");
        root->AddComponent<Engine::RectTransform>();
        for (int i = 0; i < 6; ++i) {
            Engine::SceneObject* entry =
                Engine::SceneObject::Create("Entry" + std::to_string(i), &root->GetTransform());
            entry->AddComponent<Engine::RectTransform>();
            // The order matters, as the legend's parts are found by child index through
            // ENTRY_COLOUR and ENTRY_SYMBOL.
            for (const char* part : {"Colour", "Symbol"}) {
                Engine::SceneObject* child =
                    Engine::SceneObject::Create(part, &entry->GetTransform());
                child->AddComponent<Engine::RectTransform>();
                child->AddComponent<Engine::Image>();
            }
        }
    }
    void TearDown() override {
        Preference::Instance()->SetColourSymbolsOn(false);
        Engine::DataFolder::ResetPath();
    }
    // Gives null when no level could be instantiated, so callers have to check it. Otherwise the
    // level is initialised and stays in the world until the caller destroys it.
    Level* Build(const std::string& name) {
        Level* level = Engine::Instantiate<Level>(
            Engine::Resources::Load<Engine::Template>(AssetManager::LEVEL_FOLDER + name));
        if (level)
            level->Init(false);
        return level;
    }
    Engine::Transform& Entry(int i) { return *root->GetTransform().GetChild(i); }
    const Engine::Image& Part(int i, int part) {
        return *Entry(i).GetChild(part)->GetSceneObject().GetComponent<Engine::Image>();
    }

    ::Testing::TempFolder temp;
    Engine::World world;
    Engine::SceneObject* root = nullptr;
};

TEST_F(ColourLegendTest, TheLegendListsTheDesignsColoursWithTheShapesOfTheirButtons) {
    struct Case {
        const char* level;
        std::size_t designColours;
    };
    // A rainbow of four strokes (a fifth colour is only offered), a fill with a piped ring.
    for (const Case c : {Case{"Rainbow", 4}, Case{"StarRing", 2}}) {
        SCOPED_TRACE(c.level);
        Level* level = Build(c.level);
        ASSERT_NE(level, nullptr);
        const ColourPalette palette = ColourPalette::OfLevel(*level);
        // The palette can hold more than the design uses, as with Rainbow, where a fifth colour is
        // offered but does not belong in the legend.
        const std::vector<Color> design = ColourPalette::DesignColours(*level, palette);
        ASSERT_EQ(design.size(), c.designColours);
        // In palette order.
        for (std::size_t i = 1; i < design.size(); ++i)
            EXPECT_LT(palette.IndexOf(design[i - 1]), palette.IndexOf(design[i]));

        Preference::Instance()->SetColourSymbolsOn(false);
        // Empty option buttons leave only the legend to drive, so this test needs no button rig.
        ColourSymbols symbols(OptionButtons{}, &root->GetTransform());
        symbols.SetLevel(*level);
        EXPECT_FALSE(root->ActiveSelf()) << "hidden while the switch is off";

        Preference::Instance()->SetColourSymbolsOn(true);
        // The preference alone does not show the legend. Refresh is called directly here because
        // no frame runs in this test.
        symbols.Refresh();
        ASSERT_TRUE(root->ActiveSelf());
        for (int i = 0; i < 6; ++i) {
            const bool listed = i < static_cast<int>(design.size());
            // The six entries are fixed objects, so those beyond the design's colours have to be
            // hidden, also when the next level lists fewer than the one before.
            ASSERT_EQ(Entry(i).GetSceneObject().ActiveSelf(), listed) << i;
            if (!listed)
                continue;
            EXPECT_EQ(Part(i, ColourSymbols::ENTRY_COLOUR).GetColor(), design[i]);
            EXPECT_EQ(Part(i, ColourSymbols::ENTRY_SYMBOL).Sprite(),
                      ColourPalette::SpriteOf(palette.SymbolOf(design[i])));
        }
        // One row of up to four, centred, entries apart.
        const auto* first = dynamic_cast<Engine::RectTransform*>(&Entry(0));
        const auto* last =
            dynamic_cast<Engine::RectTransform*>(&Entry(static_cast<int>(design.size()) - 1));
        // Opposite x positions for the first and last entry mean the row is centred on 0, and
        // equal y means it is a single row. Both designs have at most four colours, so neither
        // wraps.
        EXPECT_FLOAT_EQ(first->AnchoredPosition().x, -last->AnchoredPosition().x);
        EXPECT_FLOAT_EQ(first->AnchoredPosition().y, last->AnchoredPosition().y);
        // Removes this level before the next one is built in the same world. The legend root is
        // kept and used again.
        Engine::DestroyImmediate(&level->GetSceneObject());
    }
}

}  // namespace
