// The automatic sprinkle step: held kinds travel along the guide after the wind-up and strew
// behind the head; records are scored every 0.3 units; held kinds carry over into a following
// step with as many options.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/decoration/StepController.h"
#include "game/framework/WorldPort.h"
#include "game/render/CakeSurface.h"
#include "game/render/Guideline.h"
#include "game/tools/sprinkles/SprinkleAuto.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "game/tools/sprinkles/Sprinkles.h"
#include "tests/game/tools/sprinkles/SprinklesWorld.h"

namespace Tavi {
namespace {

using Engine::Vector2;

/// The controller's side: hooks, the options shown and a wind-up that ends on time.
class FakeController : public StepController {
public:
    bool Exists() const override { return true; }
    // Keeps the step's two callbacks so that a test can call optionOn(i) or optionOff(i) itself,
    // in place of a press or release of button i.
    void SetOptionHooks(std::function<void(int)> on, std::function<void(int)> off) override {
        optionOn = std::move(on);
        optionOff = std::move(off);
    }
    void ShowAutoOptions(const std::vector<OptionPicture*>& sets) override {
        shown = static_cast<int>(sets.size());
    }
    // A call made while a wind-up is running is ignored, so a step may ask again each frame
    // without pushing the end of the wind-up further away.
    void StartCharacterProress(const Engine::Vector3&, bool, float seconds) override {
        if (!CharacterReady())
            return;
        readyAt = Engine::Time::TimeSinceStart() + seconds;
    }
    // Zero lies at or before the current time, so CharacterReady() is true again at once. It is
    // also true before the first wind-up, because readyAt starts at 0.
    void HideCharacterProgress() override { readyAt = 0; }
    bool CharacterReady() const override { return Engine::Time::TimeSinceStart() >= readyAt; }

    std::function<void(int)> optionOn, optionOff;
    // -1 means that no options were shown at all, which a call with an empty list (0) would not
    // be.
    int shown = -1;
    float readyAt = 0;
};

// What AddStep builds: the guide's points, then the sections as pairs of weight and expected
// kinds, then the number of sets. A kind is an index into the step's options, so optionCount must
// be larger than the largest kind a test presses.
struct StepSpec {
    std::vector<Vector2> points;
    std::vector<std::pair<float, std::vector<int>>> sections;
    int optionCount = 2;
};

// Fixture with one flat top and a fake controller. A test adds its steps first, then calls
// Begin(), then plays frames while it presses options through the controller's hooks.
class SprinkleAutoTest : public Testing::SprinklesWorld {
protected:
    void SetUp() override {
        SprinklesWorld::SetUp();
        WorldPort<StepController>::Use(world, &controller);
        top = MakeSurface();
    }
    // The controller is a member of the fixture and dies with it, so the port must drop its
    // pointer here.
    void TearDown() override { WorldPort<StepController>::Use(world, nullptr); }

    // Hangs the step under the top's transform. Tests with two steps rely on the one added first
    // being played first.
    SprinkleAuto* AddStep(const StepSpec& spec) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Auto", &top->GetTransform());
        auto* guide = object->AddComponent<Testing::FixedPath>();
        guide->points = spec.points;
        auto* step = object->AddComponent<SprinkleAuto>();
        step->path.path = guide;
        for (const auto& [weight, expected] : spec.sections) {
            // Weights are shares of the guide's length, not lengths: weights 0.1 and 0.9 on a
            // guide 4 long put the border at 0.4.
            step->path.sections.emplace_back(expected);
            step->path.sections.back().weight = weight;
        }
        // The order of creation fixes the kind's number: the set made in round i is the one that
        // optionOn(i) starts. Each set drops one piece per strew.
        for (int i = 0; i < spec.optionCount; ++i)
            step->options.emplace_back(MakeSet(*top, 1, &object->GetTransform()));
        return step;
    }

    // Call it after the last AddStep, since the tests expect the steps to be in place and the
    // hooks to be set once it returns.
    void Begin() {
        top->Init(false, false);
        top->Begin({});
    }

    /// Frames of the surface until its current step finishes or `seconds` have passed.
    void Play(float seconds) {
        // The 1e-5 absorbs the rounding of the summed t, so Play(FRAME) runs exactly one frame.
        // The loop itself counts only time; a test that must stop right at the finish plays single
        // frames and checks Finished() between them.
        for (float t = 0; t < seconds - 1e-5f; t += FRAME) {
            top->DoFrame();
            world.Tick(FRAME);
        }
    }

    FakeController controller;
    CakeSurface* top = nullptr;
};

// One row of the score table: the kinds the only section expects, the kinds held from start to
// end, and the score between 0 and 1.
struct ScoreCase {
    std::vector<int> expected;
    std::vector<int> held;
    float score;
    // GoogleTest finds this friend by argument lookup and prints its text when a row fails,
    // instead of the raw bytes of the struct.
    friend void PrintTo(const ScoreCase& c, std::ostream* os) {
        *os << c.held.size() << " held of " << c.expected.size() << " expected";
    }
};

class SprinkleAutoScoreTest : public SprinkleAutoTest,
                              public testing::WithParamInterface<ScoreCase> {};

// The options are pressed before the first frame and never released, so all samples along the
// guide see the same held kinds and the row's score is that of a single sample. Three sets are
// made because one row uses kind 2.
TEST_P(SprinkleAutoScoreTest, HeldKindsAreSampledAgainstTheExpectedOnes) {
    const ScoreCase& c = GetParam();
    SprinkleAuto* step = AddStep({{{0, 0}, {3, 0}}, {{1, c.expected}}, 3});
    Begin();
    for (int option : c.held)
        controller.optionOn(option);
    Play(3);
    ASSERT_TRUE(step->Finished());
    // The whole guide was travelled: 3 units with a record each 0.3 make the ten samples of the
    // table.
    EXPECT_FLOAT_EQ(step->CurrentPosition().length, 3);
    EXPECT_NEAR(step->GetScore(), c.score, 1e-4);
}

// In these rows a sample is worth the kinds both held and expected, divided by the larger of the
// two counts. Kinds 0 and 1 held for 0 expected give 1 / 2, so ten samples of 0.05 add up to 0.5.
INSTANTIATE_TEST_SUITE_P(Table, SprinkleAutoScoreTest,
                         testing::Values(ScoreCase{{0}, {0}, 1},        // ten samples of 0.1
                                         ScoreCase{{0}, {0, 1}, 0.5f},  // two held, one expected
                                         ScoreCase{{0, 1}, {1}, 0.5f},  // one of two expected
                                         ScoreCase{{0, 2}, {2, 0}, 1},  // both, in any order
                                         ScoreCase{{0}, {1}, 0}));      // the wrong kind

// Follows one step through its phases by the clock: wind-up at 0.2 s, head at the end of the guide
// by 1.4 s, finished by 2.4 s after the last pieces have come down.
TEST_F(SprinkleAutoTest, TravelStrewsEveryHeldKindAndEndsTheStepAtTheEnd) {
    SprinkleAuto* step = AddStep({{{0, 0}, {3, 0}}, {{1, {0}}}});
    Begin();
    EXPECT_EQ(controller.shown, 2);
    // A step may have no guide line; if it has one, it must be visible once the step has begun.
    ASSERT_TRUE(step->GuideLine() == nullptr || step->GuideLine()->GetSceneObject().ActiveSelf());
    controller.optionOn(0);
    Play(0.2f);
    EXPECT_EQ(step->CurrentPosition().length, 0) << "the wind-up holds it back";
    Play(1.2f);
    EXPECT_FLOAT_EQ(step->CurrentPosition().length, 3);
    EXPECT_FALSE(step->Finished()) << "the last pieces are still falling";
    Play(1);
    EXPECT_TRUE(step->Finished());
    // Only option 0 was pressed. Its set must have let go of its group and hidden its character
    // when the step finished.
    const Sprinkles& set = *step->options[0];
    EXPECT_EQ(set.Group(), nullptr) << "the step ended for every set";
    EXPECT_FALSE(set.Character()->ActiveSelf());
}

// The option is released 0.1 s after the press, inside the wind-up, so the head never sets off.
TEST_F(SprinkleAutoTest, AQuickTapMovesAndStrewsNothingButLeavesARecord) {
    SprinkleAuto* step = AddStep({{{0, 0}, {3, 0}}, {{1, {0}}}});
    Begin();
    controller.optionOn(0);
    Play(0.1f);
    controller.optionOff(0);
    Play(0.5f);
    EXPECT_EQ(step->CurrentPosition().length, 0);
    // The records are two parallel lists, the place along the guide and the kinds held there. The
    // tap leaves one entry in each: place 0 with kind 0.
    EXPECT_EQ(step->UserSections(), std::vector<float>{0});
    EXPECT_EQ(step->UserOptions(), std::vector<std::vector<int>>{{0}});
    EXPECT_EQ(step->Inactive(0), step->options[0].Get()) << "its head waits, idle";
    EXPECT_FALSE(step->Finished());
}

TEST_F(SprinkleAutoTest, TheFirstSectionIsExpectedUpToPointEight) {
    // On a guide 4 long the second section starts at 0.4.
    SprinkleAuto* step = AddStep({{{0, 0}, {4, 0}}, {{0.1f, {0}}, {0.9f, {1}}}});
    Begin();
    // 0.5 is already past the border at 0.4 and still belongs to the first section. The limit
    // itself, 0.8, is included; 0.81 is not.
    EXPECT_EQ(step->GetOptions(0.5f), std::vector<int>{0});
    EXPECT_EQ(step->GetOptions(0.8f), std::vector<int>{0});
    EXPECT_EQ(step->GetOptions(0.81f), std::vector<int>{1});
    // Nothing has travelled yet, so correctness is judged at the start of the guide, where only
    // kind 0 is expected.
    EXPECT_TRUE(step->IsOptionCorrect(0));
    EXPECT_FALSE(step->IsOptionCorrect(1));
}

// Both steps have the default two options, which is the condition for the carry-over. Option 1 is
// pressed once and never released.
TEST_F(SprinkleAutoTest, HeldKindsGoOnIntoTheNextStepWithAsManyOptions) {
    SprinkleAuto* first = AddStep({{{0, 0}, {1.5f, 0}}, {{1, {1}}}});
    SprinkleAuto* second = AddStep({{{0, 1}, {1.5f, 1}}, {{1, {1}}}});
    Begin();
    controller.optionOn(1);
    // Single frames, so that the checks below see the second step right after the change. The
    // limit of 3 s on the clock ends the loop if the first step never finishes.
    while (!first->Finished() && Engine::Time::TimeSinceStart() < 3)
        Play(FRAME);
    ASSERT_TRUE(first->Finished());
    EXPECT_TRUE(second->IsOptionActive(1)) << "taken over without a press";
    EXPECT_EQ(second->CurrentPosition().length, 1.5f) << "parked at the end";
    // The taken-over head stays parked at 1.5 for at least 0.45 s, and by 0.55 s it is back near
    // the start. The two checks bracket that moment.
    Play(0.45f);
    EXPECT_EQ(second->CurrentPosition().length, 1.5f);
    Play(0.1f);
    EXPECT_LT(second->CurrentPosition().length, 0.3f) << "back at the start, travelling";
    Play(1.7f);
    EXPECT_TRUE(second->Finished());
    // Kind 1 was active from the first record on, so the carry-over costs the second step no part
    // of its score.
    EXPECT_NEAR(second->GetScore(), 1, 1e-4);
}

// The counterpart of the carry-over test: option 0 is still held when the first step ends, but two
// options against three keep it from being taken over.
TEST_F(SprinkleAutoTest, ANextStepWithOtherOptionsStartsAfresh) {
    SprinkleAuto* first = AddStep({{{0, 0}, {1.5f, 0}}, {{1, {0}}}, 2});
    SprinkleAuto* second = AddStep({{{0, 1}, {1.5f, 1}}, {{1, {0}}}, 3});
    Begin();
    controller.optionOn(0);
    Play(2);
    ASSERT_TRUE(first->Finished());
    EXPECT_FALSE(second->IsOptionActive(0));
    EXPECT_EQ(second->ActiveCount(), 0);
}

}  // namespace
}  // namespace Tavi
