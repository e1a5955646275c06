// A cake surface gathers its steps, runs them one after another and reports its pose.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Vibrator.h"
#include "game/framework/Preference.h"
#include "game/render/CakeSurface.h"
#include "tests/game/gameplay/ScriptedStep.h"
#include "tests/support/TempFolder.h"

namespace Tavi {
namespace {

using Testing::ScriptedStep;

class CakeSurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::DataFolder::SetPath(folder.Path());
        // The vibration count in the hand-over test depends on this preference being on.
        Preference::Instance()->SetVibrationOn(true);
        surfaceObject = Engine::SceneObject::Create("Surface");
        surface = surfaceObject->AddComponent<CakeSurface>();
    }
    void TearDown() override { Engine::DataFolder::ResetPath(); }

    // Without a parent the step goes directly under the surface. The default finishAfter of 1
    // makes a step finish on the first frame it is driven.
    ScriptedStep* AddStep(const char* name, Engine::Transform* parent = nullptr,
                          int finishAfter = 1) {
        auto* object =
            Engine::SceneObject::Create(name, parent ? parent : &surfaceObject->GetTransform());
        auto* step = object->AddComponent<ScriptedStep>();
        step->finishAfter = finishAfter;
        return step;
    }

    ::Testing::TempFolder folder;
    Engine::World world;
    Engine::SceneObject* surfaceObject = nullptr;
    CakeSurface* surface = nullptr;
};

// A local z of -1.5 gives radius 1.5. A flat surface reports 0 although its depth is the same.
TEST_F(CakeSurfaceTest, RadiusIsTheNegatedDepthOfARoundSurface) {
    surfaceObject->GetTransform().SetLocalPosition({0.3f, 1, -1.5f});
    surface->type = CakeSurface::Type::Round;
    EXPECT_FLOAT_EQ(surface->Radius(), 1.5f);
    surface->type = CakeSurface::Type::Flat;
    EXPECT_FLOAT_EQ(surface->Radius(), 0);
}

// Nested comes after its parent and before the parent's next sibling. Hidden is switched off
// before Init, so it is neither listed nor initialised.
TEST_F(CakeSurfaceTest, InitGathersActiveStepsDepthFirstAndInitialisesThem) {
    ScriptedStep* first = AddStep("First");
    ScriptedStep* nested = AddStep("Nested", &first->GetTransform());
    ScriptedStep* hidden = AddStep("Hidden");
    hidden->GetSceneObject().SetActive(false);
    ScriptedStep* last = AddStep("Last");
    surface->Init(true, false);
    ASSERT_EQ(surface->Steps().size(), 3u);
    EXPECT_EQ(surface->Steps()[0], first);
    EXPECT_EQ(surface->Steps()[1], nested);
    EXPECT_EQ(surface->Steps()[2], last);
    for (ScriptedStep* step : {first, nested, last}) {
        EXPECT_EQ(step->Surface(), surface);
        EXPECT_EQ(step->inits, 1);
        EXPECT_TRUE(step->lastPreview);
    }
    EXPECT_EQ(hidden->inits, 0);
    EXPECT_FALSE(surface->KeyAppear());
}

// First needs two frames, Second one. The second DoFrame finishes First, begins Second and
// vibrates once, but Second gets its own frame only in the third call, which finishes the surface
// and vibrates again.
TEST_F(CakeSurfaceTest, StepsRunInOrderAndEachFinishHandsOverWithAVibration) {
    ScriptedStep* first = AddStep("First", nullptr, 2);
    ScriptedStep* second = AddStep("Second", nullptr, 1);
    surface->Init(false, false);
    // Hidden only after Init, which gathers active steps. Begin has to show the surface again.
    surfaceObject->SetActive(false);
    surface->Begin(nullptr);
    EXPECT_TRUE(surfaceObject->ActiveSelf());
    EXPECT_EQ(first->begins, 1);
    EXPECT_EQ(second->begins, 0);
    EXPECT_FALSE(surface->LastStep());

    Engine::Vibrator& vibrator = Engine::Vibrator::Current();
    surface->DoFrame();
    EXPECT_EQ(surface->CurrentStep(), first);
    EXPECT_EQ(vibrator.RequestCount(), 0u);
    surface->DoFrame();
    EXPECT_EQ(surface->CurrentStep(), second);
    EXPECT_EQ(surface->Previous(), first);
    EXPECT_EQ(second->begins, 1);
    EXPECT_TRUE(surface->LastStep());
    EXPECT_EQ(vibrator.RequestCount(), 1u);
    surface->DoFrame();
    EXPECT_TRUE(surface->Finished());
    EXPECT_EQ(surface->Previous(), second);
    EXPECT_EQ(vibrator.RequestCount(), 2u);
    surface->DoFrame();
    EXPECT_EQ(second->frames, 1) << "a finished surface drives nothing";
}

// With no steps the surface counts as finished even before Begin, and DoFrame must cope with
// having no current step.
TEST_F(CakeSurfaceTest, SurfaceWithoutStepsIsFinishedButBeginStillShowsIt) {
    surface->Init(false, false);
    surfaceObject->SetActive(false);
    EXPECT_TRUE(surface->Finished());
    surface->Begin(nullptr);
    EXPECT_TRUE(surfaceObject->ActiveSelf());
    surface->DoFrame();
    EXPECT_TRUE(surface->Finished());
}

// The index returns to 0 while the begin count stays at 1, so a caller that wants the step to run
// again has to call Begin itself.
TEST_F(CakeSurfaceTest, StartOverRewindsWithoutBeginning) {
    ScriptedStep* step = AddStep("Only");
    surface->Init(false, false);
    surface->Begin(nullptr);
    surface->DoFrame();
    ASSERT_TRUE(surface->Finished());
    surface->StartOver(nullptr);
    EXPECT_EQ(surface->StepIndex(), 0);
    EXPECT_EQ(step->begins, 1);
}

TEST_F(CakeSurfaceTest, DestroyedStepCountsAsDone) {
    // A hundred frames keep First from finishing by itself, so the move to Second after one
    // DoFrame can only come from the destruction.
    ScriptedStep* first = AddStep("First", nullptr, 100);
    ScriptedStep* second = AddStep("Second");
    surface->Init(false, false);
    surface->Begin(nullptr);
    Engine::DestroyImmediate(&first->GetSceneObject());
    surface->DoFrame();
    EXPECT_EQ(surface->CurrentStep(), second);
    EXPECT_EQ(second->begins, 1);
}

// The position is read in world space: the surface at (1, 0, 0) plus the marker's local (0, 2, -5)
// gives (1, 2, -5). The surface is not rotated, so the marker's local angles are also its world
// angles.
TEST_F(CakeSurfaceTest, PoseComesFromTheSettingMarker) {
    auto* marker = Engine::SceneObject::Create("Setting", &surfaceObject->GetTransform());
    surfaceObject->GetTransform().SetPosition({1, 0, 0});
    marker->GetTransform().SetLocalPosition({0, 2, -5});
    marker->GetTransform().SetLocalEulerAngles({30, 20, 0});
    surface->setting = &marker->GetTransform();
    EXPECT_NEAR(glm::distance(surface->CameraPosition(), Engine::Vector3(1, 2, -5)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(surface->LightRotation(), Engine::Vector3(30, 20, 0)), 0, 1e-3);
}

// The two lists together cover levels 1 to 24 without a gap. From 6 on the key levels repeat every
// six: 6, 9, 11, then 12, 15, 17, then 18, 21, 23. Level 4 is an extra, while 3 and 5 would fit
// the pattern but have no key.
TEST(CakeSurfaceKeys, KeyLevelsFollowTheLevelNumber) {
    const std::vector<int> withKey{4, 6, 9, 11, 12, 15, 17, 18, 21, 23, 24};
    const std::vector<int> without{1, 2, 3, 5, 7, 8, 10, 13, 14, 16, 19, 20, 22};
    for (int level : withKey)
        EXPECT_TRUE(CakeSurface::IsKeyLevel(level)) << "level " << level;
    for (int level : without)
        EXPECT_FALSE(CakeSurface::IsKeyLevel(level)) << "level " << level;
}

}  // namespace
}  // namespace Tavi
