// The shipped piping and cake content loads as the game loads it: every template, material,
// brush, skin and the brush settings, with no warning on the way.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/economy/ShopData.h"
#include "game/framework/AssetManager.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeComponents.h"
#include "game/render/CakeRenderer.h"
#include "game/render/Guideline.h"
#include "game/tools/piping/Brush.h"
#include "game/decoration/BrushConfig.h"
#include "game/tools/piping/BrushTexture.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PastrySkin.h"
#include "game/tools/piping/PipingAssets.h"
#include "game/tools/piping/PipingComponents.h"
#include "game/tools/piping/StrokeDisplay.h"
#include "tests/engine/render/RenderTestContext.h"

namespace Tavi {
namespace {

// Loads shipped assets by path, makes copies of the templates, and checks that their references,
// shaders, meshes and settings are in place. SetUp installs rendering in the world and registers
// the component types before a test asks for its first template. Copy then does the loading and
// instantiating, and the tests look at the component it returns. The log capture lives as long as
// the fixture, and each test ends by requiring that it holds no warnings, so an asset that loads
// with a complaint fails too.
class PipingContentTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Testing::UseHeadlessScreen(64, 64);
        Engine::RenderSystem::Install(world);
        Engine::RegisterRenderContent();
        Engine::RegisterPhysicsComponents();
        RegisterPipingComponents();
        RegisterCakeComponents();
        // The settings are a shared instance that outlives a single test. Clearing it keeps values
        // left by an earlier test out of this one.
        BrushConfig::SetInstance(nullptr);
    }

    template <class T>
    T* Copy(const std::string& path) {
        // Loads the template at the path and returns the component of type T from the new copy.
        // Callers check the result for null before using it.
        return Engine::Instantiate<T>(Engine::Resources::Load<Engine::Template>(path));
    }

    Engine::World world;
    // Declared after the world, so it is destroyed first: messages logged while the world is torn
    // down are not part of the count.
    Engine::LogCapture log;
};

TEST_F(PipingContentTest, StrokeDisplayAndGuidelineTemplatesAreWired) {
    StrokeDisplay* stroke = Copy<StrokeDisplay>("Piping/StrokeDisplay");
    ASSERT_NE(stroke, nullptr);
    EXPECT_TRUE(stroke->meshFilter);
    ASSERT_TRUE(stroke->meshRenderer);
    EXPECT_EQ(stroke->meshRenderer->SharedMaterial()->GetShader()->Name(), "Tavi/Cream");

    Guideline* guide = Copy<Guideline>("Piping/Guideline");
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->back && guide->front && guide->renderer);
    // The two filters have to be separate objects, even though Init gives both the same mesh, as
    // checked below.
    EXPECT_NE(guide->back.Get(), guide->front.Get());
    // The shared mesh and the renderer's material are read only after Init, which gets the
    // shortest possible line: two points, one unit apart.
    guide->Init(Polyline({{0, 0}, {1, 0}}), 0);
    EXPECT_EQ(guide->front->SharedMesh(), guide->back->SharedMesh());
    EXPECT_EQ(guide->Renderer()->Material()->GetShader()->Name(), "Tavi/Guideline");
    EXPECT_NE(guide->Renderer()->Material()->MainTexture(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(PipingContentTest, AssetManagersBrushTextureRigBakesOneColourEverywhere) {
    BrushTexture* rig = PipingAssets::BrushTexture();
    ASSERT_NE(rig, nullptr);
    // A second request must return the same rig, not build another one.
    EXPECT_EQ(PipingAssets::BrushTexture(), rig);
    // The rig stays inactive and far from the scene at its own height, yet Bake must still work in
    // that state.
    EXPECT_FALSE(rig->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(rig->GetTransform().Position().y, AssetManager::BRUSH_TEXTURE_HEIGHT);
    auto baked = rig->Bake({Engine::Color::FromBytes(40, 160, 220)});
    Engine::Texture2D pixels(baked->Width(), baked->Height());
    // Copies a block 64 wide and 32 high from the corner of the baked texture, which covers the
    // column and the rows sampled below.
    pixels.ReadPixels(*baked, {0, 0, 64, 32});
    // Rows from near one edge to near the other show that a single colour fills the whole height.
    // The tolerance of 4 out of 255 leaves room for rounding on the way through the render target.
    for (int y : {1, 8, 16, 24, 30}) {
        const Engine::Color32 p = pixels.GetPixel32(20, y);
        EXPECT_NEAR(p.r, 40, 4) << y;
        EXPECT_NEAR(p.g, 160, 4) << y;
        EXPECT_NEAR(p.b, 220, 4) << y;
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(PipingContentTest, ShippedBrushesHaveTheirTipsAndWidths) {
    for (const char* name : {"Round", "RoundSwell", "Star", "StarTwist", "Ribbon"}) {
        Brush* brush = Copy<Brush>(std::string("Brushes/") + name);
        ASSERT_NE(brush, nullptr) << name;
        // The brush is initialised before its tip count, tip size and width are read.
        brush->Init();
        EXPECT_GT(brush->TipVertexCount(), 5) << name;
        EXPECT_GT(brush->TipSize(), 0) << name;
        EXPECT_GT(brush->GetWidth(0.5f), 0.05f) << name;
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(PipingContentTest, BrushSettingsComeFromTheAsset) {
    const BrushConfig& config = BrushConfig::Instance();
    EXPECT_EQ(config.Cuver.Length(), 3);
    EXPECT_EQ(config.ScaleCuver.Length(), 3);
    // The end points are fixed values: the height curve runs from 0 at time 0 to 1 at time 1, and
    // the scale curve also reaches 1 at time 1.
    EXPECT_FLOAT_EQ(config.HeightCuverTime(0), 0);
    EXPECT_FLOAT_EQ(config.HeightCuverTime(1), 1);
    EXPECT_FLOAT_EQ(config.ScaleCuverTime(1), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(PipingContentTest, EveryCatalogueCharacterHasAPastrySkin) {
    std::ifstream file(std::string(FROSTING_ASSETS_DIR) + "/ShopData.json");
    std::stringstream text;
    text << file.rdbuf();
    ShopData catalogue;
    ASSERT_TRUE(catalogue.LoadCatalogue(text.str(), "ShopData.json"));
    // The default skin and the pencil are listed by hand, and the characters from the catalogue
    // are added after them.
    std::vector<std::string> names{PastryBag::DEFAULT_SKIN, "Pencil"};
    for (const CharacterSkin& character : catalogue.characterSkins)
        names.push_back(character.name);
    // Two names are there from the start, so only a count above two proves that the catalogue
    // supplied at least one. Without this check an empty catalogue would pass the loop.
    ASSERT_GT(names.size(), 2u);
    for (const std::string& name : names) {
        PastrySkin* skin = Copy<PastrySkin>(PastryBag::SKIN_FOLDER + name);
        ASSERT_NE(skin, nullptr) << name;
        for (const auto& renderer : skin->Renderers())
            EXPECT_TRUE(renderer) << name;
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(PipingContentTest, BagTemplateTakesASkinAndStartsLifted) {
    PastryBag* bag = Copy<PastryBag>("PastryBag");
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(bag->bagTransform && bag->tip && bag->rotateTransform && bag->fx);
    bag->Init("Strawberry");
    ASSERT_NE(bag->Skin(), nullptr);
    // The skin has to hang under the rotating transform, otherwise turning that transform would
    // leave the visible bag behind.
    EXPECT_EQ(bag->Skin()->GetTransform().Parent(), bag->rotateTransform.Get());
    EXPECT_FALSE(bag->Drawing());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(PipingContentTest, CakeRendererTemplateAndMaterialsUseTheCakeShaders) {
    CakeRenderer* renderer = Copy<CakeRenderer>("Cake/CakeRenderer");
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->Cake() && renderer->Disk() && renderer->CakeMesh() &&
                renderer->ShadowMesh() && renderer->MeshCollider());
    EXPECT_NE(renderer->Disk()->GetComponent<Engine::MeshFilter>()->SharedMesh(), nullptr);
    // Each pair holds a material path and the name of the shader that the material must use.
    const std::pair<const char*, const char*> materials[] = {
        {"Materials/Cake", "Tavi/Cake"},           {"Materials/Disk", "Tavi/LitShadowed"},
        {"Materials/Cream", "Tavi/Cream"},         {"Materials/CakeShadow", "Unlit/Transparent"},
        {"Materials/GuideBack", "Tavi/Guideline"}, {"Materials/Bag", "Tavi/Bag"}};
    for (const auto& [path, shader] : materials) {
        auto material = Engine::Resources::Load<Engine::Material>(path);
        ASSERT_NE(material, nullptr) << path;
        EXPECT_EQ(material->GetShader()->Name(), shader) << path;
    }
    // Three sizes with four parts each make twelve meshes, and the path in the failure message
    // names the one at fault.
    for (const char* size : {"Small", "Medium", "Large"}) {
        for (const char* part : {"Body", "Board", "Shadow", "Collider"}) {
            const std::string path = std::string("Meshes/Cakes/") + size + "/" + part;
            auto mesh = Engine::Resources::Load<Engine::Mesh>(path);
            ASSERT_NE(mesh, nullptr) << path;
            // A mesh can load and still be empty, so the triangle count is checked as well as the
            // pointer.
            EXPECT_GT(mesh->Triangles().size(), 0u) << path;
        }
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace Tavi
