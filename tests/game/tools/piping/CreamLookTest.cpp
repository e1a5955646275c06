// Piped cream drawn for real on a cake: the baked band texture, the cream shader on the top
// and bent around the side, read back from the screen. The picture is written to the build
// folder (cream_on_cake.png) so it can be looked at.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/framework/Layers.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeMeshBuilder.h"
#include "game/tools/piping/Brush.h"
#include "game/decoration/BrushConfig.h"
#include "game/tools/piping/BrushTexture.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PipingComponents.h"
#include "game/tools/piping/StrokeDisplay.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/game/tools/piping/PipingTestSupport.h"

namespace Tavi {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// Side of the square headless screen in pixels, and so the size of the captured picture.
constexpr int SIZE = 540;
const Color PINK = Color::FromBytes(255, 120, 170);
const Color MINT = Color::FromBytes(120, 220, 190);

// Sets up rendering, the component types and a default config, and offers helpers that build the
// scene in steps. A test first stores MakeBaker's result in baker, because Pipe bakes its colours
// through that member, then builds the cake and pipes onto displays parented to it.
class CreamLookTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Testing::UseHeadlessScreen(SIZE, SIZE);
        Engine::RenderSystem::Install(world);
        // All component types are registered before a test loads the PastryBag template.
        Engine::RegisterRenderContent();
        Engine::RegisterPhysicsComponents();
        RegisterPipingComponents();
        BrushConfig::SetInstance(std::make_shared<BrushConfig>());
    }
    void TearDown() override { BrushConfig::SetInstance(nullptr); }

    // Builds the small scene in which band textures are baked: a camera of its own and three
    // pictures stacked in front of it, the first at the back. The baker gets the sprites in that
    // same order.
    BrushTexture* MakeBaker() {
        auto* root = Engine::SceneObject::Create("BrushTexture");
        root->GetTransform().SetPosition({0, 1000, 0});
        auto* cameraObject = Engine::SceneObject::Create("Bake camera", &root->GetTransform());
        cameraObject->GetTransform().SetLocalPosition({0, 0, -5});
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(0.5f);
        // Sees only the band layer, so nothing of the cake scene can get into a baked texture.
        camera->SetCullingMask(Layers::BrushTextureMask);
        camera->SetBackgroundColor(Color::White());
        // Disabled so that ordinary frames do not render it; it is there for the baker to use.
        camera->SetEnabled(false);
        const char* pictures[] = {"Textures/Piping/Band", "Textures/Piping/Stripes",
                                  "Textures/Piping/Centre"};
        std::vector<Engine::Ref<Engine::SpriteRenderer>> sprites;
        for (int i = 0; i < 3; ++i) {
            auto* band = Engine::SceneObject::Create("Band", &root->GetTransform());
            band->SetLayer(Layers::BrushTexture);
            // Each picture lies 0.01 nearer to the camera than the one before and also has a
            // higher sorting order, so the stripes cover the band and the centre covers the
            // stripes.
            band->GetTransform().SetLocalPosition({0, 0, -0.01f * static_cast<float>(i)});
            auto* renderer = band->AddComponent<Engine::SpriteRenderer>();
            renderer->SetSprite(Engine::Resources::Load<Engine::Sprite>(pictures[i]));
            renderer->SetSortingOrder(i);
            const Vector2 size = renderer->Sprite()->LocalMax() - renderer->Sprite()->LocalMin();
            // Stretches any picture to 2 x 1 units, whatever its native size. The camera sees one
            // unit in height and the baked texture is 64 x 32, so each picture fills it exactly.
            band->GetTransform().SetLocalScale({2 / size.x, 1 / size.y, 1});
            sprites.emplace_back(renderer);
        }
        auto* baker = root->AddComponent<BrushTexture>();
        baker->camera = camera;
        baker->sprites = sprites;
        return baker;
    }

    void AddMesh(const char* name, std::shared_ptr<Engine::Mesh> mesh,
                 std::shared_ptr<Engine::Material> material, Engine::Transform* parent) {
        auto* object = Engine::SceneObject::Create(name, parent);
        object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    }

    // Returns the cake's root, so that displays parented to it can be placed in the cake's own
    // coordinates, with the top at shape.height and the side at shape.radius.
    Engine::Transform& BuildCake(const CakeShape& shape) {
        auto* cake = Engine::SceneObject::Create("Cake");
        auto body = std::make_shared<Engine::Material>(Engine::Shader::Find("Tavi/Cake"));
        body->SetTexture("_CakeTex",
                         Engine::Resources::Load<Engine::Texture>("Textures/Cake/Frosting"));
        body->SetTexture("_ToppingTex",
                         Engine::Resources::Load<Engine::Texture>("Textures/Cake/Rope"));
        body->SetColor("_CakeColor", Color::FromBytes(250, 238, 222));
        body->SetColor("_ToppingColor", Color::FromBytes(229, 229, 229));
        // Repeats the topping picture six times along its first axis instead of stretching one
        // copy over the full length.
        body->SetTextureScale("_ToppingTex", {6, 1});
        AddMesh("Body", CakeMeshBuilder::Body(shape), body, &cake->GetTransform());
        auto board = std::make_shared<Engine::Material>(Engine::Shader::Find("Lit"));
        board->SetColor(Color::FromBytes(226, 172, 199));
        AddMesh("Board", CakeMeshBuilder::Board(shape), board, &cake->GetTransform());
        return cake->GetTransform();
    }

    // Pipes a finished stroke in one go. A radius of 0 leaves the cream flat, as on the top; the
    // cake's radius bends it around the side. Needs baker to be set.
    StrokeDisplay* Pipe(Engine::Transform& display, std::vector<Vector2> points, float radius,
                        std::vector<Color> colors, Brush* brush) {
        auto* stroke = Testing::MakeStrokeDisplay();
        // Keeps the stroke's local placement, so it takes over the position and turn of its
        // display.
        stroke->GetTransform().SetParent(&display, false);
        auto poly = std::make_shared<Polyline>(points);
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Tavi/Cream"));
        stroke->Init(brush, poly, poly->Length(), poly->StartPosition(), radius, colors, material);
        // Set through the renderer after Init, so the texture lands on the material that is really
        // drawn, even if that is not the object passed in.
        stroke->meshRenderer->SharedMaterial()->SetMainTexture(baker->Bake(colors));
        // Showing the preview up to the full length makes the whole stroke visible without playing
        // the piping.
        stroke->ShowPreview(poly->Length());
        return stroke;
    }

    Engine::World world;
    // Null until a test assigns it. The object belongs to the scene in world, so the fixture does
    // not delete it.
    BrushTexture* baker = nullptr;
};

TEST_F(CreamLookTest, CreamOnTheTopAndAroundTheSideTakesItsColours) {
    baker = MakeBaker();
    const CakeShape shape;
    Engine::Transform& cake = BuildCake(shape);

    auto* view = Engine::SceneObject::Create("Camera");
    // Above and in front of the cake, whose front is towards negative z. From here both the top
    // ring and the side zigzag are in view.
    view->GetTransform().SetPosition({0, 4.0f, -5.2f});
    view->GetTransform().LookAt({0, 0.7f, 0});
    auto* camera = view->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(40);
    camera->SetBackgroundColor(Color::FromBytes(241, 225, 142));
    // Leaves out the bake scene's layer, so the band sprites cannot appear in the picture.
    camera->SetCullingMask(~static_cast<std::uint32_t>(Layers::BrushTextureMask));
    auto* light = Engine::SceneObject::Create("Light");
    light->GetTransform().SetEulerAngles({50, -30, 0});
    light->AddComponent<Engine::Light>()->SetIntensity(0.85f);
    Engine::RenderSettings::SetAmbientLight(Color(0.42f, 0.42f, 0.45f));

    // A ring of star cream round the top and a twisted two-colour zigzag on the side.
    Brush* star = Testing::MakeBrush({Testing::Arc(17, 0.5f, 330)}, 0);
    Brush* twisted = Testing::MakeBrush({Testing::Arc(17, 0.5f, 330)}, 1.5f);
    // Constant curves replace the default width of 0.1 and keep the strokes equally wide from end
    // to end.
    star->size = Engine::AnimationCurve::Constant(0, 1, 0.16f);
    twisted->size = Engine::AnimationCurve::Constant(0, 1, 0.14f);

    auto* top = Engine::SceneObject::Create("Top display", &cake);
    top->GetTransform().SetLocalPosition({0, shape.height, 0});
    // A quarter turn about x lays the display's x-y plane, in which strokes are drawn, flat on the
    // cake's top.
    top->GetTransform().SetLocalEulerAngles({90, 0, 0});
    std::vector<Vector2> ring;
    // Runs to 96 inclusive, so the last of the 97 points falls back on the first and closes the
    // ring. Point 0 is (0, 0.95) and point 48, half a turn on, is (0, -0.95).
    for (int i = 0; i <= 96; ++i) {
        const float a = static_cast<float>(i) / 96 * 2 * Engine::Mathf::PI;
        ring.push_back(Vector2{std::sin(a), std::cos(a)} * 0.95f);
    }
    Pipe(top->GetTransform(), ring, 0, {PINK}, star);

    auto* side = Engine::SceneObject::Create("Side display", &cake);
    // Moved out by the radius towards the camera, so the display touches the side at its front.
    side->GetTransform().SetLocalPosition({0, 0.6f, -shape.radius});
    std::vector<Vector2> zigzag;
    // Thirteen points from x = -1.8 to 1.8 in steps of 0.3, switching between 0.18 below and above
    // the middle, which gives twelve slanted runs with sharp corners.
    for (int i = 0; i <= 12; ++i)
        zigzag.push_back({-1.8f + 0.3f * static_cast<float>(i), (i % 2 ? 0.18f : -0.18f)});
    Pipe(side->GetTransform(), zigzag, shape.radius, {MINT, PINK}, twisted);

    // The bag pressed down over the ring, holding pink cream.
    auto* bag =
        Engine::Instantiate<PastryBag>(Engine::Resources::Load<Engine::Template>("PastryBag"));
    // Stops the test here if the template did not load, before the pointer is used.
    ASSERT_NE(bag, nullptr);
    bag->Init("Strawberry");
    // Point 84 of 96 is seven eighths of the way round, at about (-0.67, 0.67). The colour is
    // sampled at point 48, well away from the bag.
    bag->Begin(top->GetTransform(), ring[84], PINK, 0, false);
    bag->Press();
    // Half a second of frames, so that the press has time to play before the capture.
    for (int frame = 0; frame < 30; ++frame)
        world.Tick(1.0f / 60);
    auto screen = Engine::RenderSystem::CaptureScreen();
    ASSERT_NE(screen, nullptr);
    // Written before the colour checks, so the picture is there to look at even when they fail.
    screen->SavePng(std::string(FROSTING_TEST_OUTPUT_DIR) + "/cream_on_cake.png");

    // The cream at the front of the top ring is pink and lit, neither black nor washed out.
    const Engine::Vector3 frontOfRing =
        camera->WorldToScreenPoint(cake.TransformPoint({0, shape.height + 0.05f, -0.95f}));
    // Reads a single pixel, at a point 0.05 above the top where the ring passes nearest to the
    // camera. The screen position is cut down to whole pixels.
    const Color cream =
        screen->GetPixel(static_cast<int>(frontOfRing.x), static_cast<int>(frontOfRing.y));
    // The bounds are loose because light and shading change the exact colour. Red ahead of green
    // means pink rather than grey or cake, red above 0.5 rules out black, and green below 0.85
    // rules out white.
    EXPECT_GT(cream.r, cream.g + 0.12f) << cream.r << " " << cream.g << " " << cream.b;
    EXPECT_GT(cream.r, 0.5f);
    EXPECT_LT(cream.g, 0.85f);
}

TEST_F(CreamLookTest, BakedTextureHoldsTheBandsOfTwoColours) {
    baker = MakeBaker();
    auto texture = baker->Bake({MINT, PINK});
    ASSERT_EQ(texture->Width(), BrushTexture::WIDTH);
    ASSERT_EQ(texture->Height(), BrushTexture::HEIGHT);
    // MakeBaker leaves the root active, so it is the baker that has switched it off by now.
    EXPECT_FALSE(baker->GetSceneObject().ActiveSelf()) << "inactive between bakes";
    Engine::Texture2D pixels(texture->Width(), texture->Height());
    pixels.ReadPixels(*texture, {0, 0, 64, 32});
    // Stripes of the second colour over the first, the centre band back in the first.
    const Engine::Color32 band = pixels.GetPixel32(10, 8);
    // Row 2 lies outside the stripes, row 8 on one, and row 16 in the middle of the 32 rows, where
    // the centre picture covers them.
    const Engine::Color32 ground = pixels.GetPixel32(10, 2);
    const Engine::Color32 centre = pixels.GetPixel32(10, 16);
    // The tolerance of 6 allows for small losses in filtering and colour conversion. Centre and
    // ground are compared exactly, since both come from the first colour.
    EXPECT_NEAR(band.r, 255, 6);
    EXPECT_NEAR(band.g, 120, 6);
    EXPECT_NEAR(ground.r, 120, 6);
    EXPECT_NEAR(ground.g, 220, 6);
    EXPECT_EQ(centre, ground);
}

}  // namespace
}  // namespace Tavi
