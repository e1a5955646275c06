// The controller's scene references are checked once when it wakes, and the step hooks
// belong to one step at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/gameplay/Level.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "tests/game/gameplay/GameplayRig.h"
#include "tests/game/gameplay/ScriptedStep.h"

using namespace Tavi;

namespace {

// Runs the rig once for each reference name, with that one reference left out of the scene.
class MissingReferenceTest : public ::Testing::GameplayRig,
                             public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // Set before the rig's SetUp, which builds the scene and has to know by then what to leave
        // out.
        omitted = GetParam();
        GameplayRig::SetUp();
    }
    // A member, so it is already listening when SetUp builds the scene and the controller wakes.
    Engine::LogCapture log;
};

TEST_P(MissingReferenceTest, OneWarningNamesItAndTheSceneIsNotPlayed) {
    Frames(3);
    const std::vector<std::string> warnings = log.Texts(Engine::LogLevel::Warning);
    // Other warnings may be logged too, so the reports are picked out by their wording before they
    // are counted. Several frames have run by then, so a report repeated every frame would fail.
    std::vector<std::string> reports;
    for (const std::string& text : warnings) {
        if (text.find("cannot be played") != std::string::npos)
            reports.push_back(text);
    }
    // An ASSERT, because the next line reads the first report and must not run on an empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(std::string("lacks ") + GetParam()), std::string::npos) << reports[0];
    EXPECT_EQ(gameplay->MissingReferences(), std::vector<std::string>{GetParam()});
    EXPECT_EQ(Gameplay::Instance(), nullptr);
    // The controller stays in "none", where a complete scene reaches "init" after its first frame.
    EXPECT_STREQ(gameplay->StateName(), "none") << "the level never starts";
}

INSTANTIATE_TEST_SUITE_P(EveryCheckedReference, MissingReferenceTest,
                         ::testing::Values("camera", "cameraController", "winFx", "levelName",
                                           "light", "pastryBag", "table", "boxProgress",
                                           "boxProgressDots", "keyGroup", "previewCamera",
                                           "previewCameraForResult", "previewImage", "ui",
                                           "charProgress", "textSuggest", "completeButton",
                                           "completeButtonText", "optionHub"));

class CompleteSceneTest : public ::Testing::GameplayRig {};

TEST_F(CompleteSceneTest, NothingIsReportedAndTheLevelStarts) {
    Engine::LogCapture log;
    Frame();
    EXPECT_TRUE(gameplay->MissingReferences().empty());
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "cannot be played"), 0u);
    EXPECT_EQ(Gameplay::Instance(), gameplay);
    EXPECT_STREQ(gameplay->StateName(), "init");
}

// Installs the complete-button and selection hooks when it begins, as the manual steps do.
class HookingStep : public Tavi::Testing::ScriptedStep {
public:
    int finishes = 0;
    int selections = 0;
    // The base class is called first, so its own count of begins still works. The hooks keep a
    // plain pointer to this step, so they must not be called once it is gone.
    void Begin() override {
        ScriptedStep::Begin();
        StepHooks& hooks = Gameplay::Instance()->Hooks();
        hooks.FinishStep = [this] { ++finishes; };
        hooks.OnOptionSelected = [this](int) { ++selections; };
    }
};

// Builds a level by hand, as the chain of level, cake, surface and two steps, and starts it with
// the first step current.
class StepHooksTest : public ::Testing::GameplayRig {
protected:
    void SetUp() override {
        GameplayRig::SetUp();
        // The frame lets the controller start, so Gameplay::Instance() is there when the first
        // step begins and asks for its hooks.
        Frame();
        Engine::SceneObject* root = Engine::SceneObject::Create("Level");
        level = root->AddComponent<Level>();
        auto* cake =
            Engine::SceneObject::Create("Cake", &root->GetTransform())->AddComponent<Cake>();
        auto* surface = Engine::SceneObject::Create("Surface", &cake->GetTransform())
                            ->AddComponent<CakeSurface>();
        first = Engine::SceneObject::Create("First", &surface->GetTransform())
                    ->AddComponent<HookingStep>();
        second = Engine::SceneObject::Create("Second", &surface->GetTransform())
                     ->AddComponent<Tavi::Testing::ScriptedStep>();
        // Set high so that neither step ends by itself; the test ends the first one through
        // SetFinished.
        first->finishAfter = 1000;
        second->finishAfter = 1000;
        cake->surfaces.emplace_back(surface);
        // The controller has to know the level before Init, because Init already begins the first
        // step.
        gameplay->SetLevel(level);
        level->Init(false);
    }
    Level* level = nullptr;
    HookingStep* first = nullptr;
    Tavi::Testing::ScriptedStep* second = nullptr;
};

TEST_F(StepHooksTest, AFinishedStepsHooksAreGoneWhenTheNextStepBegins) {
    ASSERT_EQ(gameplay->CurrentStep(), first);
    ASSERT_EQ(first->begins, 1);
    // Goes through the controller, as the buttons would, and proves that the hooks work while
    // their step is current. Without this, the unchanged counts further down would prove nothing.
    gameplay->FinishManual();
    gameplay->SelectManualOption(1);
    EXPECT_EQ(first->finishes, 1);
    EXPECT_EQ(first->selections, 1);

    first->SetFinished(true);
    // The change of step happens in the level's frame, not in SetFinished itself.
    level->DoFrame();
    ASSERT_EQ(gameplay->CurrentStep(), second);
    gameplay->FinishManual();
    gameplay->SelectManualOption(2);
    EXPECT_EQ(first->finishes, 1) << "the next step's complete button";
    EXPECT_EQ(first->selections, 1);
    // The second step installs no hooks of its own, so both must be empty rather than replaced.
    EXPECT_FALSE(gameplay->Hooks().FinishStep);
    EXPECT_FALSE(gameplay->Hooks().OnOptionSelected);
}

}  // namespace
