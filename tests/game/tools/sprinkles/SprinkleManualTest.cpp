// The manual sprinkle step: a finger dragged off the buttons moves the bottle, which pours a
// track of points at least 0.05 apart once the wind-up is over; the poured length of each kind
// is scored against the expected one; the complete button waits for the last pieces to land.
// The bottle is filled with the selected set's pieces, as many as fit.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Screen.h"
#include "game/decoration/StepController.h"
#include "game/framework/Layers.h"
#include "game/framework/WorldPort.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeSurface.h"
#include "game/tools/sprinkles/Bottle.h"
#include "game/tools/sprinkles/SprinkleCharacterPart.h"
#include "game/tools/sprinkles/SprinkleManual.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "game/tools/sprinkles/Sprinkles.h"
#include "tests/game/tools/sprinkles/SprinklesWorld.h"

namespace Tavi {
namespace {

using Engine::TouchPhase;
using Engine::Vector2;
using Engine::Vector3;

/// A part that only counts what it was told.
class CountingPart : public SprinkleCharacterPart {
public:
    void Appear() override { ++appeared; }
    void PreUse() override { ++preUsed; }
    void Finish() override { ++finished; }
    // Counts of calls, not flags, so that a test can tell one call from a repeated one, such as
    // the second Appear() after a change of kind.
    int appeared = 0, preUsed = 0, finished = 0;
};

/// The controller's side: hooks, buttons, a wind-up that ends on time, the ring and bottle.
class FakeController : public StepController {
public:
    bool Exists() const override { return true; }
    // Keeps both callbacks for the tests: onSelected(i) stands for a press on kind i, finish() for
    // a press on the complete button.
    void SetManualHooks(std::function<void(int)> selected, std::function<void()> done) override {
        onSelected = std::move(selected);
        finish = std::move(done);
    }
    void ShowManualOptions(const std::vector<OptionPicture*>& sets) override {
        shown = static_cast<int>(sets.size());
    }
    // The step hands over a callback that sets its tutorial up. It is only stored here; a test
    // runs it and then looks at the hint it chose.
    void SetSetupTutorial(std::function<void()> setup) override { setupTutorial = setup; }
    void SetCurrentTutorial(int index) override { hint = index; }
    void ShowCompleteButton() override { completeShown = true; }
    void HideCompleteButton() override { completeShown = false; }
    // Ignored while a wind-up is running, so repeated calls from the step cannot postpone its end.
    void StartCharacterProress(const Vector3&, bool, float seconds) override {
        if (!CharacterReady())
            return;
        readyAt = Engine::Time::TimeSinceStart() + seconds;
    }
    // With readyAt at 0 the character counts as ready at once, as it does before the first
    // wind-up.
    void HideCharacterProgress() override { readyAt = 0; }
    bool CharacterReady() const override { return Engine::Time::TimeSinceStart() >= readyAt; }
    // Both objects are made by the fixture's SetUp; the step moves them between its sets but the
    // fake goes on returning the same two.
    Engine::SceneObject* Pointer() const override { return pointer; }
    Engine::SceneObject* Bottle() const override { return bottle; }

    std::function<void(int)> onSelected;
    std::function<void()> finish, setupTutorial;
    int shown = -1;
    int hint = -1;
    bool completeShown = false;
    double readyAt = 0;
    Engine::SceneObject* pointer = nullptr;
    Engine::SceneObject* bottle = nullptr;
};

constexpr int SCREEN_WIDTH = 400;
/// Pixels of a drag that move the bottle one unit sideways.
constexpr float PIXELS_PER_UNIT = SCREEN_WIDTH / SprinkleManual::SCREEN_WIDTH_UNITS;
// The touch's id. Began, Moved and Ended must carry the same one to be taken as a single finger.
constexpr int FINGER = 5;

// Fixture with a fake controller, a pointer ring, a bottle and one simulated finger. Tests build a
// surface and a step, call Begin(), then drive the step through PressAndWait, Drag or PourRight,
// and Lift, all of which run frames themselves.
class SprinkleManualTest : public Testing::SprinklesWorld {
protected:
    void SetUp() override {
        SprinklesWorld::SetUp();
        // The width fixes the scale between pixels and units that Drag uses, so it must be the
        // same SCREEN_WIDTH from which PIXELS_PER_UNIT is computed.
        Engine::Screen::SetSurface({.width = SCREEN_WIDTH, .height = 800});
        WorldPort<StepController>::Use(world, &controller);
        Engine::SceneObject* ring = Engine::SceneObject::Create("Pointer");
        pointer = ring->AddComponent<CountingPart>();
        controller.pointer = ring;
        Engine::SceneObject* jar = Engine::SceneObject::Create("Bottle");
        // The bottle starts hidden; the refill test checks that the step has switched it on.
        jar->SetActive(false);
        // The pieces inside must end up on this layer too, or they would not be drawn with the
        // bottle.
        jar->SetLayer(Layers::Pastry);
        bottleMesh = std::make_shared<Engine::Mesh>();
        // Centre and half extents: the bottle is 1 unit across in each direction, the size the
        // filling counts of the refill test rest on.
        bottleMesh->SetBounds({Vector3(0), Vector3(0.5f)});
        jar->AddComponent<Engine::MeshFilter>()->SetSharedMesh(bottleMesh);
        bottle = jar->AddComponent<Bottle>();
        controller.bottle = jar;
    }
    void TearDown() override {
        // Input and screen are static and outlive the fixture, so a finger still down or a changed
        // screen size would leak into the next test.
        Engine::Input::ReleaseAll();
        WorldPort<StepController>::Use(world, nullptr);
        Engine::Screen::SetSurface({});
    }

    /// A step on `surface` along a straight guide of `length` cut into equal sections, each
    /// expecting the kinds listed; `kinds` sets of one piece per strew.
    SprinkleManual* AddStep(CakeSurface& surface, float length,
                            const std::vector<std::vector<int>>& sections, int kinds = 2) {
        Engine::SceneObject* object =
            Engine::SceneObject::Create("Manual", &surface.GetTransform());
        auto* guide = object->AddComponent<Testing::FixedPath>();
        // The guide starts at the origin and runs along x, so a drag to the right by some units
        // pours the same length along it.
        guide->points = {{0, 0}, {length, 0}};
        auto* step = object->AddComponent<SprinkleManual>();
        step->paths.emplace_back();
        step->paths.back().path = guide;
        for (const std::vector<int>& expected : sections) {
            step->paths.back().sections.emplace_back(expected);
            // Equal weights cut the guide evenly: a length of 3 with three sections gives each a
            // length of 1.
            step->paths.back().sections.back().weight = 1;
        }
        for (int i = 0; i < kinds; ++i)
            step->options.emplace_back(MakeSet(surface, 1, &object->GetTransform()));
        return step;
    }

    // Steps have to be added before this call, and a test that changes a set or the physics flag
    // does so before it as well.
    void Begin(CakeSurface& surface) {
        surface.Init(false, false);
        surface.Begin({});
    }

    /// One frame: the touches come in, then the step and the world run.
    void Frame(CakeSurface& surface) {
        // The clock moves first, so the step sees the new time when it asks whether the wind-up is
        // over. The pieces are counted after the tick and again after the step's frame, so a
        // higher count means this very frame strewed, and the counter goes back to 0.
        world.Tick(FRAME);
        const std::size_t before = AllPieces(surface);
        surface.DoFrame();
        framesSinceStrew = AllPieces(surface) > before ? 0 : framesSinceStrew + 1;
    }
    /// The pieces strewn on `surface` (the sets' templates are inactive).
    static std::size_t AllPieces(const CakeSurface& surface) {
        // The call without arguments skips inactive objects, which is what keeps the templates out
        // of the count.
        return surface.GetSceneObject().GetComponentsInChildren<SprinkleObject>().size();
    }
    void Frames(CakeSurface& surface, float seconds) {
        for (float t = 0; t < seconds - 1e-5f; t += FRAME)
            Frame(surface);
    }

    /// Puts the finger down at the middle of the screen, past the wind-up.
    void PressAndWait(CakeSurface& surface) {
        // Each press starts again from the middle of the screen, wherever the last one ended. The
        // head does not jump there, since the step follows the finger's movement and not its
        // place.
        finger = {200, 400};
        Engine::Input::InjectTouch(FINGER, TouchPhase::Began, finger);
        // 0.4 s is longer than the wind-up, so a pour has begun when this returns.
        Frames(surface, 0.4f);
    }
    /// Drags the finger by `units` of the work plane in one frame.
    void Drag(CakeSurface& surface, Vector2 units) {
        // The inverse of what the step does with a drag: the vertical part is divided by the
        // stretch the step applies, so that the head moves by exactly `units`. The finger's place
        // is kept, so drags add up.
        finger += Vector2(units.x, units.y / SprinkleManual::VERTICAL_STRETCH) * PIXELS_PER_UNIT;
        Engine::Input::InjectTouch(FINGER, TouchPhase::Moved, finger);
        Frame(surface);
    }
    /// Pours `units` to the right in equal drags of about 0.1.
    void PourRight(CakeSurface& surface, float units) {
        // Rounded up, so no drag is longer than 0.1: 0.94 units become 10 drags of 0.094, each
        // above the 0.05 a track point needs. The 1e-4 keeps a quotient that rounding has put just
        // above a whole number from costing one drag more.
        const int drags = static_cast<int>(std::ceil(units / 0.1f - 1e-4f));
        for (int i = 0; i < drags; ++i)
            Drag(surface, {units / static_cast<float>(drags), 0});
    }
    // Two frames follow the end of the touch, so a test looks at the step only after a frame in
    // which the finger is already gone.
    void Lift(CakeSurface& surface) {
        Engine::Input::InjectTouch(FINGER, TouchPhase::Ended, finger);
        Frame(surface);
        Frame(surface);
    }
    /// The pieces a set has dropped in this step.
    std::size_t PieceCount(const Sprinkles& set) const { return Pieces(set).size(); }

    FakeController controller;
    CountingPart* pointer = nullptr;
    Bottle* bottle = nullptr;
    std::shared_ptr<Engine::Mesh> bottleMesh;
    Vector2 finger{0};
    // Time since the last strew, in frames. Tests wait on this count because the last strew
    // usually falls somewhere before the end of a pour, not at it.
    int framesSinceStrew = 0;
};

// One row for the static Score function: poured and expected lengths, both indexed by kind and of
// the same size.
struct ScoreCase {
    const char* name;
    std::vector<float> answers;
    std::vector<float> solutions;
    float score;
    friend void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }
};

// Score is static, so these rows need no world, surface or controller.
class SprinkleManualScoreTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(SprinkleManualScoreTest, PouredLengthsAreComparedKindByKind) {
    const ScoreCase& c = GetParam();
    EXPECT_NEAR(SprinkleManual::Score(c.answers, c.solutions), c.score, 1e-6);
}

// The rows follow 1 - E / S, where E is the sum of the differences per kind and S the sum of the
// expected lengths. Three of A for {2, 1} gives E = 1 + 1 = 2 and S = 3, hence 1/3. With S = 0
// there is nothing to divide by: pouring nothing scores 1, pouring anything scores 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SprinkleManualScoreTest,
    testing::Values(ScoreCase{"exactly as expected", {2, 1, 0}, {2, 1, 0}, 1},
                    ScoreCase{"nothing poured", {0, 0}, {2, 1}, 0},
                    ScoreCase{"twice the only kind", {4, 0}, {2, 0}, 0},
                    ScoreCase{"three of A for two of A and one of B", {3, 0}, {2, 1}, 1.0f / 3},
                    ScoreCase{"half of each", {1, 0.5f}, {2, 1}, 0.5f},
                    ScoreCase{"a kind nobody expects", {2, 1}, {2, 0}, 0.5f},
                    ScoreCase{"nothing expected, nothing poured", {0, 0}, {0, 0}, 1},
                    ScoreCase{"nothing expected, something poured", {0.5f, 0}, {0, 0}, 0}));

// Three sections of length 1. Kind 0 is listed in two of them and so expects 2; kinds 1 and 2 are
// listed once each and expect 1. A section that lists two kinds counts in full for both.
TEST_F(SprinkleManualTest, ExpectedLengthsAddUpTheSectionsThatListEachKind) {
    CakeSurface* top = MakeSurface();
    SprinkleManual* step = AddStep(*top, 3, {{0}, {0, 2}, {1}}, 3);
    Begin(*top);
    ASSERT_EQ(step->Solutions().size(), 3u);
    EXPECT_NEAR(step->Solutions()[0], 2, 1e-5);
    EXPECT_NEAR(step->Solutions()[1], 1, 1e-5);
    EXPECT_NEAR(step->Solutions()[2], 1, 1e-5);
    // One answer per option, all zero before the first pour.
    EXPECT_EQ(step->Answers(), std::vector<float>(3, 0));
    EXPECT_TRUE(step->IsOptionCorrect(0));
    // Kind 1 is expected in the last section only, so it is not a correct choice at the start.
    EXPECT_FALSE(step->IsOptionCorrect(1));
    EXPECT_EQ(controller.shown, 3);
    EXPECT_FALSE(controller.completeShown);
    // The hint is set only when the callback runs, so the test calls it the way the controller
    // would.
    ASSERT_TRUE(controller.setupTutorial);
    controller.setupTutorial();
    EXPECT_EQ(controller.hint, SprinkleManual::HINT);
}

TEST_F(SprinkleManualTest, ATrackTakesOnlyPointsAtLeastAFiftiethAwayAndStrewsPerSpacing) {
    CakeSurface* top = MakeSurface();
    SprinkleManual* step = AddStep(*top, 2, {{0}});
    Begin(*top);
    const Sprinkles& set = *step->options[0];
    PressAndWait(*top);
    ASSERT_TRUE(step->Pressed());
    // With the finger still, the pour has one point and therefore no length, yet it has already
    // dropped its first piece.
    EXPECT_EQ(step->Track().Points().size(), 1u);
    EXPECT_EQ(PieceCount(set), 1u) << "one strew where the pour starts";

    // Too close to be taken: neither the track nor the poured length changes.
    Drag(*top, {0.04f, 0});
    EXPECT_EQ(step->Track().Points().size(), 1u) << "0.04 from the last point";
    EXPECT_EQ(step->Answers()[0], 0);
    // The distance is measured from the last point taken, not from the last place of the finger.
    // 0.04 and 0.02 together make 0.06, which is enough, and the whole 0.06 is added to the
    // answer.
    Drag(*top, {0.02f, 0});
    EXPECT_EQ(step->Track().Points().size(), 2u) << "0.06 from the last point";
    EXPECT_NEAR(step->Answers()[0], 0.06f, 1e-4);
    EXPECT_EQ(PieceCount(set), 1u) << "no spacing covered yet";

    // Brings the total to 1. With strews 0.4 apart that means pieces at 0, 0.4 and 0.8, three in
    // all; the next would need 1.2.
    PourRight(*top, 0.94f);
    EXPECT_NEAR(step->Answers()[0], 1, 1e-3);
    EXPECT_EQ(PieceCount(set), 3u) << "strews at 0.4 and 0.8";
    EXPECT_EQ(step->Answers()[1], 0);
}

TEST_F(SprinkleManualTest, ADragDuringTheWindUpMovesTheBottleWithoutPouring) {
    CakeSurface* top = MakeSurface();
    SprinkleManual* step = AddStep(*top, 2, {{0}});
    Begin(*top);
    finger = {200, 400};
    Engine::Input::InjectTouch(FINGER, TouchPhase::Began, finger);
    Frame(*top);
    EXPECT_TRUE(step->Touched());
    // PreUse belongs to the start of the touch, not to the start of the pour, which is still a
    // wind-up away.
    EXPECT_EQ(pointer->preUsed, 1);
    Drag(*top, {0.5f, 0.3f});
    EXPECT_FALSE(step->Pressed()) << "still winding up";
    EXPECT_EQ(PieceCount(*step->options[0]), 0u);
    // The head follows the finger during the wind-up, in both directions, although nothing is
    // poured.
    EXPECT_NEAR(step->CurrentPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(step->CurrentPosition().y, 0.3f, 1e-4);
    // The finger does not move again; the end of the wind-up alone starts the pour.
    Frames(*top, 0.4f);
    ASSERT_TRUE(step->Pressed());
    EXPECT_NEAR(step->Track().FirstPoint().x, 0.5f, 1e-4) << "the track starts at the head";
    EXPECT_NEAR(step->Track().FirstPoint().y, 0.3f, 1e-4);
    // The 0.5 units moved during the wind-up are not counted, because the track begins only now.
    EXPECT_EQ(step->Answers()[0], 0);
    EXPECT_FALSE(controller.completeShown);
    Lift(*top);
    EXPECT_FALSE(step->Pressed());
    EXPECT_TRUE(controller.completeShown) << "shown once a pour ends";
    EXPECT_EQ(pointer->finished, 1);
}

// Pours 1 unit of kind 0 and 2 units of kind 1, then presses the complete button before and after
// the pieces have had their second to land.
TEST_F(SprinkleManualTest, CompleteWaitsASecondAfterTheLastStrewThenScores) {
    CakeSurface* top = MakeSurface();
    SprinkleManual* step = AddStep(*top, 2, {{0}, {1}});
    Begin(*top);
    PressAndWait(*top);
    PourRight(*top, 1);
    Lift(*top);
    // Chosen while no finger is down; the next pour then counts for kind 1.
    controller.onSelected(1);
    PressAndWait(*top);
    PourRight(*top, 2);
    Lift(*top);
    // At 60 frames a second 57 frames are 0.95 s. The counter may already have advanced during the
    // pour's end and the lift, so this waits only for what is left.
    while (framesSinceStrew < 57)
        Frame(*top);
    // Pressed too early, the button has no effect and stays visible, so it has to be pressed again
    // below.
    controller.finish();
    EXPECT_FALSE(step->Finished()) << "0.95 s after the last strew";
    EXPECT_TRUE(step->AnyFalling());
    EXPECT_TRUE(controller.completeShown) << "the button stays";
    // 59 and 61 frames lie on both sides of one second. Frame 60 is left out, as rounding of the
    // clock could decide it either way.
    while (framesSinceStrew < 59)
        Frame(*top);
    EXPECT_TRUE(step->AnyFalling()) << "0.98 s";
    while (framesSinceStrew < 61)
        Frame(*top);
    EXPECT_FALSE(step->AnyFalling()) << "1.02 s";
    controller.finish();
    ASSERT_TRUE(step->Finished());
    EXPECT_FALSE(controller.completeShown);
    // One of A and two of B for one of each: E = 0 + 1 over S = 2.
    EXPECT_NEAR(step->GetScore(), 0.5f, 1e-3);
    EXPECT_EQ(step->options[0]->Group(), nullptr) << "the step ended for every set";
}

// The ring hangs under the selected set's character and the bottle under its vertical part, so a
// change of kind must move both to the new set.
TEST_F(SprinkleManualTest, AKindChosenBetweenPoursTakesTheBottleAndThePointer) {
    CakeSurface* top = MakeSurface();
    SprinkleManual* step = AddStep(*top, 2, {{0}, {1}});
    Begin(*top);
    Sprinkles& first = *step->options[0];
    Sprinkles& second = *step->options[1];
    // Kind 0 is selected as soon as the step begins, without a press.
    EXPECT_EQ(controller.pointer->GetTransform().Parent(), &first.Character()->GetTransform());
    EXPECT_EQ(controller.bottle->GetTransform().Parent(), &first.Vertical()->GetTransform());
    PressAndWait(*top);
    PourRight(*top, 0.6f);
    Lift(*top);
    controller.onSelected(1);
    EXPECT_TRUE(step->IsOptionActive(1));
    EXPECT_FALSE(step->IsOptionActive(0));
    EXPECT_EQ(controller.pointer->GetTransform().Parent(), &second.Character()->GetTransform());
    EXPECT_EQ(controller.bottle->GetTransform().Parent(), &second.Vertical()->GetTransform());
    // After the change of parent the bottle must stand at its own start position relative to the
    // new one, not keep an offset from the old set.
    EXPECT_EQ(controller.bottle->GetTransform().LocalPosition(), bottle->StartPosition());
    const Vector3 head = second.Character()->GetTransform().LocalPosition();
    EXPECT_NEAR(head.x, 0.6f, 1e-4) << "the new head waits where the last pour ended";
    // Once for the kind selected at the start and once for the change.
    EXPECT_EQ(pointer->appeared, 2);
    // Out of range is ignored.
    controller.onSelected(7);
    EXPECT_TRUE(step->IsOptionActive(1));
}

// The finger stays down throughout, so the pointer's visibility depends here only on where the
// head is.
TEST_F(SprinkleManualTest, ThePointerHidesOverTheTableAndShowsOverTheCake) {
    CakeSurface* top = MakeSurface();
    AddStep(*top, 2, {{0}});
    Begin(*top);
    PressAndWait(*top);
    ASSERT_TRUE(controller.pointer->ActiveSelf());
    // The probe from the ring aims down and away from the centre: past the rim it finds the
    // table.
    Drag(*top, {CAKE_HALF_WIDTH + 0.5f, 0});
    EXPECT_FALSE(controller.pointer->ActiveSelf());
    // Moves back by half the cake's width, which leaves the head 0.5 from where it started and
    // over the cake again.
    Drag(*top, {-CAKE_HALF_WIDTH, 0});
    EXPECT_TRUE(controller.pointer->ActiveSelf());
}

// The surface is made with a radius of 1.5 instead of flat. Pieces on it must be fixed in place
// from the start.
TEST_F(SprinkleManualTest, PiecesOnARoundSideAreBentOntoItAndNeverFall) {
    CakeSurface* side = MakeSurface(1.5f);
    SprinkleManual* step = AddStep(*side, 2, {{0}});
    // Switched on deliberately: even with physics allowed, the pieces of a round side stay
    // kinematic and have no fall to play.
    step->physicsEnabled = true;
    Begin(*side);
    PressAndWait(*side);
    PourRight(*side, 1);
    for (const SprinkleObject* piece : Pieces(*step->options[0])) {
        EXPECT_TRUE(piece->IsKinematic());
        EXPECT_EQ(piece->AnimationType(), SprinkleAnimation::None);
    }
    // The strew count is that of a flat top: 1 unit at a spacing of 0.4 gives pieces at 0, 0.4 and
    // 0.8.
    EXPECT_EQ(PieceCount(*step->options[0]), 3u);
}

// Sizes of the piece and the bottle as full edges, then the expected number of pieces and the
// factor by which they are scaled.
struct FillingCase {
    const char* name;
    Vector3 piece;
    Vector3 bottle;
    int count;
    float scale;
    friend void PrintTo(const FillingCase& c, std::ostream* os) { *os << c.name; }
};

class BottleFillingTest : public testing::TestWithParam<FillingCase> {};

TEST_P(BottleFillingTest, AsManyPiecesAsTheBottleHolds) {
    const FillingCase& c = GetParam();
    const Sprinkles::BottleFilling filling = Sprinkles::FillingFor(c.piece, c.bottle);
    EXPECT_EQ(filling.count, c.count);
    EXPECT_NEAR(filling.scale, c.scale, 1e-5);
}

// The piece's longest edge decides. 0.6 / 0.4 = 1.5 is under two across, so 6 pieces are shrunk by
// 1.5 / 2 = 0.75. 0.6 / 0.25 = 2.4 is cut to 2 and cubed to 8; 0.75 / 0.25 = 3 gives 27. A piece
// of 0.2 fits 5 times along the side of 1 and gets the full 64. A zero size would be a division by
// zero and yields no pieces.
INSTANTIATE_TEST_SUITE_P(
    Table, BottleFillingTest,
    testing::Values(
        FillingCase{"four pieces and more along the longest side",
                    {0.2f, 0.1f, 0.1f},
                    {0.6f, 1, 0.6f},
                    64,
                    1},
        FillingCase{
            "under two pieces across the narrowest", {0.4f, 0.2f, 0.2f}, {0.6f, 1, 0.7f}, 6, 0.75f},
        FillingCase{"just two across, four along: a cube of what fits",
                    {0.25f, 0.25f, 0.25f},
                    {0.75f, 1, 0.5f},
                    27,
                    1},
        FillingCase{
            "between: trunc(x / piece) cubed", {0.25f, 0.1f, 0.1f}, {0.6f, 0.9f, 0.6f}, 8, 1},
        FillingCase{"a piece without a size", {0, 0, 0}, {1, 1, 1}, 0, 1}));

// Covers both ends of the filling rule on a real bottle: a full load of 64, then 6 pieces that had
// to be shrunk, with the first load removed in between.
TEST_F(SprinkleManualTest, TheBottleIsRefilledWithTheSelectedKindInsideItsRange) {
    CakeSurface* top = MakeSurface();
    SprinkleManual* step = AddStep(*top, 2, {{0}, {1}});
    // Pieces of edge PIECE_SCALE: a full load; the second kind's are too big for the bottle.
    auto cube = std::make_shared<Engine::Mesh>();
    // Half extents of 0.5 make a mesh of edge 1, so a piece's scale is also its size.
    cube->SetBounds({Vector3(0), Vector3(0.5f)});
    for (const Engine::Ref<Sprinkles>& set : step->options)
        set->objects[0]->GetSceneObject().AddComponent<Engine::MeshFilter>()->SetSharedMesh(cube);
    // A constant curve takes the chance out of the size: pieces of the second kind are 0.6 along
    // x.
    step->options[1]->objectSizeX = Engine::AnimationCurve::Constant(0, 1, 0.6f);
    Begin(*top);
    Frame(*top);
    // Reads the children anew on each call, because a refill replaces them and pointers kept from
    // before would be stale.
    const auto filling = [&] {
        std::vector<Engine::Transform*> pieces = controller.bottle->GetTransform().Children();
        return pieces;
    };
    EXPECT_TRUE(controller.bottle->ActiveSelf());
    ASSERT_EQ(filling().size(), 64u);
    for (Engine::Transform* piece : filling()) {
        const Vector3 at = piece->LocalPosition();
        // Half a piece's edge. A centre has to stay this far inside the range for the whole piece
        // to be within the bottle.
        const float c = PIECE_SCALE * 0.5f;
        EXPECT_LE(std::abs(at.x), bottle->RangeX() - c + 1e-5f);
        EXPECT_LE(std::abs(at.y), bottle->RangeY() - c + 1e-5f);
        EXPECT_LE(std::abs(at.z), bottle->RangeZ() - c + 1e-5f);
        // The filling is only for show: without a collider and with a kinematic body it neither
        // pushes anything nor falls out of the moving bottle.
        EXPECT_FALSE(piece->GetSceneObject().GetComponent<Engine::BoxCollider>()->Enabled());
        EXPECT_TRUE(piece->GetSceneObject().GetComponent<Engine::Rigidbody>()->IsKinematic());
        EXPECT_EQ(piece->GetSceneObject().Layer(), Layers::Pastry) << "drawn with the bottle";
    }
    controller.onSelected(1);
    Frame(*top);
    // 1 / 0.6 is about 1.67, under two across, which gives 6 pieces. Had the old ones stayed,
    // there would be 70.
    ASSERT_EQ(filling().size(), 6u) << "the first kind's filling went";
    // Largest piece 0.6 in a bottle 1 across: scaled by 1 / 1.2.
    EXPECT_NEAR(filling().front()->LocalScale().x, 0.6f / 1.2f, 1e-4);
}

}  // namespace
}  // namespace Tavi
