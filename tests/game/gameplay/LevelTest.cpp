// A level walks its cake's surfaces, moves camera and light to each and wins after the last.

#include <gtest/gtest.h>

#include <vector>

#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/Template.h"
#include "engine/ui/RawImage.h"
#include "game/economy/Profile.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelHistory.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "tests/game/gameplay/GameplayRig.h"
#include "tests/game/gameplay/ScriptedStep.h"

using namespace Tavi;
using Tavi::Testing::ScriptedStep;

namespace {

// The level and its cake are built by hand here instead of from a template, so a test decides how
// many surfaces there are and how many steps each one holds.
class LevelTest : public ::Testing::GameplayRig {
protected:
    void SetUp() override {
        GameplayRig::SetUp();
        Frame();
        Engine::SceneObject* root = Engine::SceneObject::Create("Level");
        level = root->AddComponent<Level>();
        Engine::SceneObject* cakeObject =
            Engine::SceneObject::Create("Cake", &root->GetTransform());
        cake = cakeObject->AddComponent<Cake>();
        // This is the view of the whole cake. It differs from each surface's pose, so a test can
        // tell that the camera came back here after the win.
        cake->cameraPosition = {0, 9, -7};
        // From here on the gameplay object drives this level. Surfaces can still be added
        // afterwards, as long as that happens before the test calls Init on the level.
        gameplay->SetLevel(level);
    }

    // The pose is where the camera should go for this surface. Scores start again at 0.5 for each
    // surface and rise by 0.25, so two steps score 0.5 and 0.75.
    CakeSurface* AddSurface(int steps, Engine::Vector3 pose) {
        auto* object = Engine::SceneObject::Create("Surface", &cake->GetTransform());
        auto* surface = object->AddComponent<CakeSurface>();
        auto* setting = Engine::SceneObject::Create("Setting", &object->GetTransform());
        setting->GetTransform().SetPosition(pose);
        // The angle of 40 degrees about x is the value the light is later expected to take over.
        setting->GetTransform().SetLocalEulerAngles({40, 10, 0});
        surface->setting = &setting->GetTransform();
        for (int i = 0; i < steps; ++i) {
            auto* step = Engine::SceneObject::Create("Step", &object->GetTransform())
                             ->AddComponent<ScriptedStep>();
            step->score = 0.5f + 0.25f * i;
            this->steps.push_back(step);
        }
        cake->surfaces.emplace_back(surface);
        return surface;
    }

    Engine::Vector3 CameraPosition() { return camera->GetTransform().LocalPosition(); }

    Level* level = nullptr;
    Cake* cake = nullptr;
    // Holds the steps of all surfaces in the order they were added. With surfaces of 1, 0 and 2
    // steps, steps[0] belongs to the first and steps[1] and steps[2] to the last.
    std::vector<ScriptedStep*> steps;
};

// A preview initialises each step once with the preview flag set but begins none, and it leaves
// the camera where it is.
TEST_F(LevelTest, APreviewShowsEverySurfaceAndBeginsNone) {
    AddSurface(1, {0, 5, -5});
    AddSurface(1, {0, 2, -5});
    level->Init(true);
    for (const auto& surface : cake->surfaces)
        EXPECT_TRUE(surface->GetSceneObject().ActiveSelf());
    for (ScriptedStep* step : steps) {
        EXPECT_EQ(step->inits, 1);
        EXPECT_TRUE(step->lastPreview);
        EXPECT_EQ(step->begins, 0);
    }
    EXPECT_EQ(cameraController->Moving(), false);
}

// Follows a whole level with surfaces of one, zero and two steps. Only the current surface is
// begun, the empty one in the middle is never switched on, and the win comes after the last step.
TEST_F(LevelTest, SurfacesRunInOrderEmptyOnesAreSkippedAndTheLastWinsOnce) {
    CakeSurface* first = AddSurface(1, {0, 5, -5});
    CakeSurface* empty = AddSurface(0, {9, 9, 9});
    CakeSurface* last = AddSurface(2, {0, 2, -6});
    level->backgroundColor = Engine::Color::FromBytes(200, 230, 250);
    level->Init(false);
    EXPECT_EQ(camera->BackgroundColor(), level->backgroundColor);
    EXPECT_TRUE(first->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(empty->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(last->GetSceneObject().ActiveSelf());
    EXPECT_EQ(steps[0]->begins, 1);
    EXPECT_TRUE(cameraController->Moving());
    // A little more than one second is enough for the move to end. The distance is checked with a
    // tolerance because the position is the result of a blend.
    Seconds(1.05f);
    EXPECT_LT(Engine::Vectors::Distance(CameraPosition(), {0, 5, -5}), 1e-3f);
    EXPECT_NEAR(light->GetTransform().LocalEulerAngles().x, 40.0f, 0.05f);

    // Play already runs one frame of the level. That frame finishes the only step of the first
    // surface, so the level passes the empty surface and stands on the last one when the call
    // returns.
    gameplay->Play();
    EXPECT_EQ(level->CurrentSurface(), last);
    EXPECT_FALSE(empty->GetSceneObject().ActiveSelf()) << "never begun";
    EXPECT_TRUE(last->GetSceneObject().ActiveSelf());
    EXPECT_EQ(steps[1]->begins, 1);
    // The last surface has two steps that need one frame each, so the first frame must not win yet
    // and the second must.
    Frame();
    EXPECT_FALSE(gameplay->IsWon());
    Frame();
    EXPECT_TRUE(gameplay->IsWon());
    EXPECT_TRUE(level->Done());
    // The match is the mean over all steps, about 0.583. A mean of the surface means, 0.5 and
    // 0.625, would give 0.5625 and fail here.
    EXPECT_FLOAT_EQ(cake->Match(), (0.5f + 0.5f + 0.75f) / 3.0f);
    Frames(5);
    EXPECT_EQ(steps[2]->frames, 1) << "a won level is no longer driven";
    // After the win the camera travels back to the cake's own position, which it has reached after
    // about two seconds.
    Seconds(2.05f);
    EXPECT_LT(Engine::Vectors::Distance(CameraPosition(), {0, 9, -7}), 1e-3f);
}

// Init begins the first surface even if it has no steps, unlike an empty surface later in the
// list. The level moves past it on its first driven frame, which Play runs.
TEST_F(LevelTest, AFirstSurfaceWithoutStepsIsBegunAndLeftOnTheNextFrame) {
    CakeSurface* empty = AddSurface(0, {3, 3, -3});
    AddSurface(1, {0, 2, -6});
    level->Init(false);
    EXPECT_TRUE(empty->GetSceneObject().ActiveSelf());
    EXPECT_EQ(level->CurrentSurface(), empty);
    gameplay->Play();
    EXPECT_EQ(level->SurfaceIndex(), 1) << "play runs one frame of the level at once";
    EXPECT_EQ(steps[0]->begins, 1);
}

TEST_F(LevelTest, PausingFreezesTheLevel) {
    AddSurface(1, {0, 5, -5});
    // The step needs far more frames than the test runs, so it cannot finish and win while the
    // pause is being checked.
    steps[0]->finishAfter = 100;
    level->Init(false);
    gameplay->Play();
    Frames(3);
    gameplay->Pause();
    // The count is taken after Pause, so the frames that ran before it do not matter.
    const int frames = steps[0]->frames;
    Frames(10);
    EXPECT_EQ(steps[0]->frames, frames);
    gameplay->Resume();
    Frame();
    EXPECT_GT(steps[0]->frames, frames);
}

}  // namespace

namespace {

// Play runs the frame of the first step and Frame that of the second, so the level is won before
// the dump is read. Its match is the mean of 0.5 and 0.75, which is 0.625.
TEST_F(LevelTest, AWonLevelJoinsTheStateDumpWithItsMatchAndStepScores) {
    // The number is set before the win, because the record carries the level number that was
    // played.
    Profile::Instance()->SetLevel(5);
    AddSurface(2, {0, 5, -5});
    // The dump reports the scene object's name as the template.
    level->GetSceneObject().SetName("Rosette");
    level->Init(false);
    EXPECT_EQ(LevelHistory::GameplaySection()["state"], "init");
    gameplay->Play();
    Frame();
    ASSERT_TRUE(gameplay->IsWon());
    const auto levels = LevelHistory::LevelsSection();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["level"], 5);
    EXPECT_EQ(levels[0]["template"], "Rosette");
    EXPECT_FLOAT_EQ(levels[0]["match"].get<float>(), 0.625f);
    ASSERT_EQ(levels[0]["steps"].size(), 2u);
    EXPECT_EQ(levels[0]["steps"][1]["type"], "Tavi.Testing.ScriptedStep");
    EXPECT_FLOAT_EQ(levels[0]["steps"][1]["score"].get<float>(), 0.75f);
    // This section shows the present state and so changes from "init" to "win", whereas the levels
    // section gained one entry for the won level.
    const auto state = LevelHistory::GameplaySection();
    EXPECT_EQ(state["state"], "win");
    EXPECT_EQ(state["template"], "Rosette");
}

}  // namespace
