// A piping step played for real on a cake built from the shipped content: the guide line,
// the bag, the growing cream and the baked colours, drawn and read back. The picture is
// written to the build folder (piping_in_play.png).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Resources.h"
#include "game/framework/Layers.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/BrushTip.h"
#include "game/tools/piping/BrushTipShapes.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/StrokeAuto.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/game/tools/piping/PipingWorld.h"

namespace Tavi {
namespace {

using Engine::Color;
using Engine::Vector2;

// Sets up a medium cake with a wave-shaped step on its top, pipes along it for 42 frames and then
// samples the captured screen. BuildCake and AddStep assemble the scene objects, while the test
// itself adds the surface, camera, light, bag and colour options. In the piping loops the world
// ticks first and the surface runs its own frame after it; both are needed for the cream to
// advance. The sampled points are taken from the same wave that shaped the path, so the pixel
// checks follow the path if it changes.
constexpr int SIZE = 540;

class PipingPlayLookTest : public Testing::PipingWorld {
protected:
    void SetUp() override {
        PipingWorld::SetUp();
        // Must come after the base SetUp, which picks a 64 by 64 screen; the later call decides
        // the size of the picture.
        Engine::Testing::UseHeadlessScreen(SIZE, SIZE);
    }

    /// The cake with its content, woken once every field is set, as a level copy would be.
    Cake* BuildCake() {
        world.BeginLifecycleBatch();
        auto* object = Engine::SceneObject::Create("Cake");
        auto* cake = object->AddComponent<Cake>();
        cake->cakeMesh = Engine::Resources::Load<Engine::Mesh>("Meshes/Cakes/Medium/Body");
        cake->shadowMesh = Engine::Resources::Load<Engine::Mesh>("Meshes/Cakes/Medium/Shadow");
        cake->colliderMesh = Engine::Resources::Load<Engine::Mesh>("Meshes/Cakes/Medium/Collider");
        cake->cakeTexture = Engine::Resources::Load<Engine::Texture>("Textures/Cake/Frosting");
        cake->toppingTexture = Engine::Resources::Load<Engine::Texture>("Textures/Cake/Rope");
        cake->cakeColor = Color::FromBytes(255, 244, 230);
        cake->diskColor = Color::FromBytes(140, 200, 235);
        world.EndLifecycleBatch();
        return cake;
    }

    // Builds a step with a star tip, a constant width of 0.13 and a single section. The colour
    // options are left unset, so the caller has to fill them in before the surface is initialised.
    StrokeAuto* AddStep(CakeSurface& surface, std::vector<Vector2> points) {
        // Being a child of the surface is the only link between the two: the test never hands the
        // step to the surface directly.
        auto* object = Engine::SceneObject::Create("Step", &surface.GetTransform());
        auto* path = object->AddComponent<Testing::FixedPath>();
        path->points = std::move(points);
        auto* tip = object->AddComponent<BrushTip>();
        tip->segments = BrushTipShapes::Star();
        auto* brush = object->AddComponent<Brush>();
        brush->tip = tip;
        brush->size = Engine::AnimationCurve::Constant(0, 1, 0.13f);
        auto* step = object->AddComponent<StrokeAuto>();
        step->path = path;
        step->brush = brush;
        step->material = Engine::Resources::Load<Engine::Material>("Materials/Cream");
        StrokeSection section;
        section.colors = {0};
        step->sections = {section};
        return step;
    }
};

TEST_F(PipingPlayLookTest, CreamGrowsBehindTheBagAlongTheGuideLine) {
    Cake* cake = BuildCake();
    ASSERT_NE(cake->Renderer(), nullptr);
    auto* top = Engine::SceneObject::Create("Top", &cake->GetTransform());
    top->GetTransform().SetLocalPosition({0, 1.2f, 0});
    // Lays the drawing plane flat on the cake. A local point (x, y, z) ends up at (x, 1.2 - z, y),
    // so local y runs away from the camera and negative local z points up.
    top->GetTransform().SetLocalEulerAngles({90, 0, 0});
    auto* surface = top->AddComponent<CakeSurface>();
    std::vector<Vector2> wave;
    // 81 points, 0.025 apart in x, run from -1 to 1. The sine argument goes from -5 to 5, which
    // gives about one and a half waves with a height of 0.25.
    for (int i = 0; i <= 80; ++i) {
        const float x = -1.0f + static_cast<float>(i) * 0.025f;
        wave.push_back({x, 0.25f * std::sin(x * 5)});
    }
    StrokeAuto* step = AddStep(*surface, wave);
    step->options = {Color::FromBytes(255, 110, 160), Color::FromBytes(110, 200, 255)};

    auto* view = Engine::SceneObject::Create("Camera");
    view->GetTransform().SetPosition({0, 4.4f, -4.4f});
    view->GetTransform().LookAt({0, 1.0f, 0});
    auto* camera = view->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(38);
    camera->SetBackgroundColor(Color::FromBytes(241, 225, 142));
    // Leaves out the brush texture layer, so that objects on it do not show up in the picture.
    camera->SetCullingMask(~static_cast<std::uint32_t>(Layers::BrushTextureMask));
    auto* light = Engine::SceneObject::Create("Light");
    light->GetTransform().SetEulerAngles({50, -30, 0});
    light->AddComponent<Engine::Light>()->SetIntensity(0.85f);
    Engine::RenderSettings::SetAmbientLight(Color(0.42f, 0.42f, 0.45f));

    PastryBag* bag = MakeBag();
    ASSERT_NE(bag, nullptr);
    surface->Init(false, false);
    surface->Begin(bag);
    // Ticks the world without running the surface's frames, which gives the bag time to travel to
    // the start before a colour is chosen.
    Run(0.3f);
    step->OptionOn(0);
    // Half the path in pink, then a colour change.
    for (int frame = 0; frame < 28; ++frame) {
        world.Tick(1.0f / 60);
        surface->DoFrame();
    }
    // The new colour goes on before the old one goes off, so there is no moment without a chosen
    // option.
    step->OptionOn(1);
    step->OptionOff(0);
    for (int frame = 0; frame < 14; ++frame) {
        world.Tick(1.0f / 60);
        surface->DoFrame();
    }
    // The step has to be unfinished here, because the last sample expects a stretch of bare guide
    // line ahead of the bag.
    ASSERT_FALSE(step->Finished());
    const float piped = step->CurrentPosition().length;
    EXPECT_GT(piped, 1.5f);

    auto screen = Engine::RenderSystem::CaptureScreen();
    ASSERT_NE(screen, nullptr);
    screen->SavePng(std::string(FROSTING_TEST_OUTPUT_DIR) + "/piping_in_play.png");

    // Settled pink cream near the start, blue cream behind the bag, the green guide ahead.
    const auto pixelAt = [&](Vector2 onPath) {
        // The point is moved 0.02 along negative local z, which is upwards here, to aim at the
        // raised cream instead of the plane beneath it.
        const auto p = camera->WorldToScreenPoint(
            top->GetTransform().TransformPoint({onPath.x, onPath.y, -0.02f}));
        return screen->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Index 8 lies at x = -0.8, in the stretch piped first. The pink option has far more red than
    // blue and the blue option the reverse, so the comparison tells them apart under any even
    // lighting.
    const Color pink = pixelAt(wave[8]);
    EXPECT_GT(pink.r, pink.b + 0.1f) << pink.r << " " << pink.g << " " << pink.b;
    // Index 76 lies at x = 0.9, close to the end. Blue cream has less green than blue, so cream
    // that had already reached this point would fail the check.
    const Color guide = pixelAt(wave[76]);
    EXPECT_GT(guide.g, guide.b + 0.1f) << guide.r << " " << guide.g << " " << guide.b;
}

}  // namespace
}  // namespace Tavi
