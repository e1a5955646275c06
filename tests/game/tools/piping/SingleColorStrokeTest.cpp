// The one-colour piping step: it pipes only while the pointer is held and the bag is still.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/Resources.h"
#include "game/render/CakeSurface.h"
#include "game/render/Guideline.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/BrushTip.h"
#include "game/tools/piping/BrushTipShapes.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/SingleColorStroke.h"
#include "game/tools/piping/StrokeDisplay.h"
#include "tests/game/tools/piping/PipingWorld.h"

namespace Tavi {
namespace {

// Plays a one-colour step on a bare surface, using injected mouse input and a path 1.5 long. The
// surface starts the step, either as a preview without a bag or with a bag that first has to glide
// to the start. Frames then advances the world and the surface together, and the tests follow the
// piped length.
class SingleColorStrokeTest : public Testing::PipingWorld {
protected:
    void SetUp() override {
        PipingWorld::SetUp();
        bag = MakeBag();
        auto* surfaceObject = Engine::SceneObject::Create("Surface");
        surface = surfaceObject->AddComponent<CakeSurface>();
        // The step reaches the surface only as its child, so the parent has to be given here.
        auto* object = Engine::SceneObject::Create("Step", &surfaceObject->GetTransform());
        auto* path = object->AddComponent<Testing::FixedPath>();
        path->points = {{0, 0}, {1.5f, 0}};
        auto* tip = object->AddComponent<BrushTip>();
        tip->segments = BrushTipShapes::Round();
        auto* brush = object->AddComponent<Brush>();
        brush->tip = tip;
        step = object->AddComponent<SingleColorStroke>();
        step->path = path;
        step->brush = brush;
        step->color = Engine::Color::FromBytes(250, 200, 90);
        step->strokeMaterial = Engine::Resources::Load<Engine::Material>("Materials/Cream");
    }
    void TearDown() override {
        // Input state is shared between tests. Without this, a button still held at the end of one
        // test would be down at the start of the next.
        Engine::Input::ReleaseAll();
        PipingWorld::TearDown();
    }

    // Unlike Run, this also runs the surface's own frame after each tick, which the step needs in
    // order to pipe.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(1.0f / 60);
            surface->DoFrame();
        }
    }

    PastryBag* bag = nullptr;
    CakeSurface* surface = nullptr;
    SingleColorStroke* step = nullptr;
};

TEST_F(SingleColorStrokeTest, PreviewShowsTheWholeStrokeAtOnce) {
    // With the first flag true the surface shows a preview: no bag and no Begin call are needed
    // for the stroke to exist at its full length.
    surface->Init(true, false);
    ASSERT_NE(step->Stroke(), nullptr);
    EXPECT_FLOAT_EQ(step->Stroke()->Finish(), 1.5f);
    EXPECT_FALSE(step->Stroke()->EffectEnabled());
    EXPECT_EQ(step->Stroke()->meshRenderer->ShadowCasting(), Engine::ShadowCastingMode::Off);
}

TEST_F(SingleColorStrokeTest, PipesWhileThePointerIsHeldAndFinishesAtTheEnd) {
    surface->Init(false, false);
    surface->Begin(bag);
    EXPECT_TRUE(bag->Moving()) << "the bag glides to the start";
    // The button goes down while the bag is still gliding, so the next check shows that holding
    // alone is not enough.
    Engine::Input::InjectMouseButton(0, true, {10, 10});
    // Ten frames are a sixth of a second, well inside the glide. The 30 frames after them bring
    // the total to two thirds of a second, enough for the bag to arrive and some cream to follow.
    Frames(10);
    EXPECT_FLOAT_EQ(step->CurrentPosition().length, 0) << "not while the bag moves";
    Frames(30);
    EXPECT_GT(step->CurrentPosition().length, 0);
    Engine::Input::InjectMouseButton(0, false, {10, 10});
    // Lets the release take effect before the length is noted, so the ten frames after it must add
    // nothing.
    Frames(2);
    const float piped = step->CurrentPosition().length;
    Frames(10);
    EXPECT_FLOAT_EQ(step->CurrentPosition().length, piped) << "the pointer was let go";
    Engine::Input::InjectMouseButton(0, true, {10, 10});
    // Stops after 120 frames, or two seconds, so a step that never finishes fails the assertion
    // below instead of looping for ever.
    for (int frame = 0; frame < 120 && !step->Finished(); ++frame)
        Frames(1);
    ASSERT_TRUE(step->Finished());
    // The position stops exactly at the end of the path, while the displayed stroke is allowed to
    // reach further.
    EXPECT_FLOAT_EQ(step->CurrentPosition().length, 1.5f);
    EXPECT_GE(step->Stroke()->Finish(), 1.5f);
    EXPECT_FALSE(bag->Ready()) << "released and spinning";
    EXPECT_FALSE(bag->Drawing());
    EXPECT_EQ(step->GetScore(), 0);
}

}  // namespace
}  // namespace Tavi
