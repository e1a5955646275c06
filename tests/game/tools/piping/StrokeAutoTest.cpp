// The piping step: held colours, pieces and their records, the wind-up before the cream, the
// continued gesture and the score.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/gameplay/Gameplay.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeSurface.h"
#include "game/render/Guideline.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/BrushTip.h"
#include "game/tools/piping/BrushTipShapes.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/StrokeAuto.h"
#include "game/tools/piping/StrokeDisplay.h"
#include "tests/game/tools/piping/PipingWorld.h"

namespace Tavi {
namespace {

using Engine::Vector2;

// Weights are relative shares of the path's length and need not add up to one. Weights 1, 1 and 2
// on a path 4 long put the section starts at 0, 1 and 2; weights 0.2 and 0.8 on a path 3 long put
// the second start at 0.6.
struct SectionSpec {
    float weight;
    std::vector<int> colors;
};

// Tests add their steps under the surface object first, then call Begin (or Init for a preview),
// and only then press colours and advance. Time moves only through Run, Tick and DoFrame, so a
// step advanced by hand sees no time pass between two calls.
class StrokeAutoTest : public Testing::PipingWorld {
protected:
    void SetUp() override {
        PipingWorld::SetUp();
        bag = MakeBag();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use the
        // bag without checking it again.
        ASSERT_NE(bag, nullptr);
        surfaceObject = Engine::SceneObject::Create("Surface");
        surface = surfaceObject->AddComponent<CakeSurface>();
    }

    // Builds a step as a child of the surface object, with its own fixed path, round tip and
    // brush. Sections keep the order of `specs`, which is their order along the path, and their
    // weights go in as given.
    StrokeAuto* AddStep(std::vector<Vector2> points, std::vector<SectionSpec> specs) {
        auto* object = Engine::SceneObject::Create("Step", &surfaceObject->GetTransform());
        auto* path = object->AddComponent<Testing::FixedPath>();
        path->points = std::move(points);
        auto* tip = object->AddComponent<BrushTip>();
        tip->segments = BrushTipShapes::Round();
        auto* brush = object->AddComponent<Brush>();
        brush->tip = tip;
        auto* step = object->AddComponent<StrokeAuto>();
        step->path = path;
        step->brush = brush;
        step->material = Engine::Resources::Load<Engine::Material>("Materials/Cream");
        for (const SectionSpec& spec : specs) {
            StrokeSection section;
            section.weight = spec.weight;
            section.colors = spec.colors;
            step->sections.push_back(section);
        }
        return step;
    }

    /// The surface initialised and begun, the bag settled.
    void Begin() {
        // The first flag is false for a step that is to be piped. The preview test passes true,
        // and then gets a finished display and no guide line.
        surface->Init(false, false);
        surface->Begin(bag);
        Run(0.6f);
    }

    /// Pipes `length` with the held options as one piece, the way a frame would start it.
    void Pipe(StrokeAuto& step, std::vector<int> held, float length) {
        // Colours are pressed before the piece is started, because a piece records the colours
        // held at its start and a later press does not change that record.
        for (int option : held)
            step.OptionOn(option);
        // A press on the step itself starts no cream, so the piece is started here unless one is
        // already running.
        if (!step.Stroke())
            step.CreateNewStroke();
        step.Advance(length);
        // Letting go of every colour ends the piece, so a second call of Pipe gets a new record
        // that begins at the length where this one stopped.
        for (int option : held)
            step.OptionOff(option);
    }

    /// A controller with only the wind-up timer, enough for the step's hooks.
    // A controller with every reference it checks, kept disabled: the test drives the step.
    Gameplay* MakeController() {
        // References between objects go by the numeric ids, so an id in "fields" must match an
        // object in the children list that carries the named component. Changing one side alone
        // breaks the link.
        auto source = Engine::Template::Parse(R"({
            "name": "Gameplay", "id": 1,
            "components": [{"type": "Tavi.Gameplay", "enabled": false, "fields": {
                "camera": {"object": 3, "component": "Engine.Camera"},
                "cameraController": {"object": 3, "component": "Tavi.CameraController"},
                "winFx": 4, "ui": 5, "optionHub": 6,
                "levelName": {"object": 7, "component": "Engine.Text"},
                "light": {"object": 8, "component": "Engine.Light"},
                "pastryBag": {"object": 9, "component": "Tavi.PastryBag"},
                "table": {"object": 10, "component": "Engine.MeshRenderer"},
                "boxProgress": {"object": 11, "component": "Engine.CanvasGroup"},
                "boxProgressDots": {"object": 11, "component": "Engine.RectTransform"},
                "keyGroup": {"object": 12, "component": "Tavi.KeyGroup"},
                "previewCamera": {"object": 13, "component": "Engine.Camera"},
                "previewCameraForResult": {"object": 13, "component": "Engine.Camera"},
                "previewImage": {"object": 14, "component": "Engine.RawImage"},
                "textSuggest": {"object": 14, "component": "Engine.RectTransform"},
                "completeButton": {"object": 15, "component": "Engine.Button"},
                "completeButtonText": {"object": 7, "component": "Engine.Text"},
                "charProgress": 2}}],
            "children": [
                {"name": "Progress", "id": 2, "transformType": "Engine.RectTransform",
                 "components": [{"type": "Engine.Slider"}]},
                {"name": "Camera", "id": 3,
                 "components": [{"type": "Engine.Camera"}, {"type": "Tavi.CameraController"}]},
                {"name": "WinFx", "id": 4, "active": false},
                {"name": "UI", "id": 5},
                {"name": "OptionHub", "id": 6},
                {"name": "Label", "id": 7, "transformType": "Engine.RectTransform",
                 "components": [{"type": "Engine.Text"}]},
                {"name": "Light", "id": 8, "components": [{"type": "Engine.Light"}]},
                {"name": "Bag", "id": 9, "components": [{"type": "Tavi.PastryBag"}]},
                {"name": "Table", "id": 10, "components": [{"type": "Engine.MeshRenderer"}]},
                {"name": "BoxProgress", "id": 11, "transformType": "Engine.RectTransform",
                 "components": [{"type": "Engine.CanvasGroup"}]},
                {"name": "Keys", "id": 12, "transformType": "Engine.RectTransform",
                 "components": [{"type": "Tavi.KeyGroup"}]},
                {"name": "PreviewCamera", "id": 13, "active": false,
                 "components": [{"type": "Engine.Camera"}]},
                {"name": "Picture", "id": 14, "transformType": "Engine.RectTransform",
                 "components": [{"type": "Engine.RawImage"}]},
                {"name": "Complete", "id": 15, "transformType": "Engine.RectTransform",
                 "components": [{"type": "Engine.Button"}]}]})",
                                              "test gameplay");
        // The new object is not kept here; the controller is fetched through its shared instance,
        // the way the tests also reach its hooks.
        Engine::Instantiate(source);
        return Gameplay::Instance();
    }

    PastryBag* bag = nullptr;
    Engine::SceneObject* surfaceObject = nullptr;
    CakeSurface* surface = nullptr;
};

// The table fills the members by position: path length, colours the only section expects, colours
// held, score. An empty `held` means that no piece is piped at all.
struct ScoreCase {
    float length;
    std::vector<int> expected;
    std::vector<int> held;
    float score;
    // gtest finds this function by argument lookup and prints its text for a failing case in place
    // of the raw bytes of the struct.
    friend void PrintTo(const ScoreCase& c, std::ostream* os) {
        *os << "length " << c.length << ", " << c.held.size() << " held of " << c.expected.size()
            << " expected";
    }
};

class StrokeScoreTest : public StrokeAutoTest, public testing::WithParamInterface<ScoreCase> {};

// One section covers the whole path and one piece runs its full length, so the score depends only
// on the sample count and on how many of the expected colours were held.
TEST_P(StrokeScoreTest, OnePieceScoresItsShareOfSamples) {
    const ScoreCase& c = GetParam();
    StrokeAuto* step = AddStep({{0, 0}, {c.length, 0}}, {{1, c.expected}});
    Begin();
    // Pipe starts a piece even when its list of colours is empty, so the case with nothing piped
    // has to skip the call.
    if (!c.held.empty())
        Pipe(*step, c.held, c.length);
    EXPECT_NEAR(step->GetScore(), c.score, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrokeScoreTest,
    testing::Values(ScoreCase{3, {0}, {0}, 1.0f},         // ten samples of 0.1
                    ScoreCase{3.1f, {0}, {0}, 3 / 3.1f},  // ten samples of 0.3 / 3.1
                    ScoreCase{3, {0}, {1}, 0},            // the wrong colour
                    ScoreCase{3, {0}, {}, 0},             // nothing piped
                    ScoreCase{3, {0, 1}, {0}, 0.5f},      // one of a twist's two colours
                    ScoreCase{3, {0, 1}, {1, 0}, 1.0f},   // both, in any order
                    ScoreCase{1.4f, {0}, {0}, 1.0f}));    // five samples of 0.3 / 1.4, capped

// The sections meet at 1.5, exactly where the colour changes. The first half matches and earns
// 0.5; the second half expects colour 1 but gets 2 and earns nothing.
TEST_F(StrokeAutoTest, ScoreSamplesEachPieceAgainstTheSectionsItCrosses) {
    StrokeAuto* step = AddStep({{0, 0}, {3, 0}}, {{1, {0}}, {1, {1}}});
    Begin();
    Pipe(*step, {0}, 1.5f);
    Pipe(*step, {2}, 1.5f);
    EXPECT_NEAR(step->GetScore(), 0.5f, 1e-4);
    // Two pieces give three entries: the two starts and the closing length of the path.
    EXPECT_EQ(step->UserSections(), (std::vector<float>{0, 1.5f, 3}));
    EXPECT_EQ(step->UserOptions().front(), std::vector<int>{0});
    EXPECT_NEAR(step->GetScore(), 0.5f, 1e-4) << "asking again changes nothing";
}

TEST_F(StrokeAutoTest, FirstSectionsColoursAreExpectedForTheFirstPointEight) {
    // The second section starts at 0.6 of a path 3 long.
    StrokeAuto* step = AddStep({{0, 0}, {3, 0}}, {{0.2f, {0}}, {0.8f, {1}}});
    Begin();
    // 0.7 already lies in the second section, yet the first section's colours still hold there.
    // The limit of 0.8 is inclusive, and 0.85 is the first length asked for that gets the second
    // section's colour.
    EXPECT_EQ(step->GetOptions(0.7f), std::vector<int>{0});
    EXPECT_EQ(step->GetOptions(0.8f), std::vector<int>{0});
    EXPECT_EQ(step->GetOptions(0.85f), std::vector<int>{1});
    // Nothing has been piped yet, so correctness is judged at the start of the path. Colour 1 is
    // wrong there although a later section wants it.
    EXPECT_TRUE(step->IsOptionCorrect(0));
    EXPECT_FALSE(step->IsOptionCorrect(1));
}

// Once two colours are held, further presses are dropped and do not push out an older colour. The
// order of pressing is kept, and the bag shows the colour that was pressed first.
TEST_F(StrokeAutoTest, AtMostTwoColoursAreHeld) {
    StrokeAuto* step = AddStep({{0, 0}, {3, 0}}, {{1, {0}}});
    Begin();
    step->OptionOn(0);
    step->OptionOn(3);
    step->OptionOn(1);
    step->OptionOn(9);
    EXPECT_TRUE(step->IsOptionActive(0));
    EXPECT_TRUE(step->IsOptionActive(3));
    EXPECT_FALSE(step->IsOptionActive(1));
    EXPECT_EQ(step->GetActiveOptions(), (std::vector<int>{0, 3}));
    EXPECT_EQ(step->ActiveColors().size(), 2u);
    EXPECT_EQ(bag->Color(), step->options[0]);
}

TEST_F(StrokeAutoTest, ASecondColourCountsFromTheNextPieceAndReleasingOneStartsIt) {
    StrokeAuto* step = AddStep({{0, 0}, {3, 0}}, {{1, {0}}});
    Begin();
    step->OptionOn(0);
    step->CreateNewStroke();
    step->Advance(0.5f);
    // Keeps hold of the first piece, because Stroke() will answer with another one after the
    // release.
    Engine::Ref<StrokeDisplay> first = step->Stroke();
    step->OptionOn(1);
    EXPECT_EQ(step->Stroke(), first.Get()) << "the piece goes on in its own colour";
    EXPECT_EQ(step->UserOptions().size(), 1u);
    // Colour 1 is still held, so the release does not lift the bag. The step closes the two-colour
    // gesture by starting a new piece at 0.5, the length reached so far, with colour 1 as its only
    // record.
    step->OptionOff(0);
    ASSERT_NE(step->Stroke(), nullptr);
    EXPECT_NE(step->Stroke(), first.Get());
    EXPECT_EQ(step->UserOptions().back(), std::vector<int>{1});
    EXPECT_FLOAT_EQ(step->UserSections().back(), 0.5f);
}

TEST_F(StrokeAutoTest, ReleasingEveryColourLiftsTheBagAndTheNextPressGoesOnFromThere) {
    StrokeAuto* step = AddStep({{0, 0}, {3, 0}}, {{1, {0}}});
    Begin();
    step->OptionOn(2);
    Run(0.4f);
    step->CreateNewStroke();
    step->Advance(1);
    // Checked before the release so that the later check for a bag that no longer draws proves a
    // change.
    ASSERT_TRUE(bag->Drawing());
    step->OptionOff(2);
    EXPECT_EQ(step->Stroke(), nullptr);
    EXPECT_FALSE(bag->Drawing());
    // Lifting the bag leaves the position on the path alone; the next piece takes its start of 1
    // from it.
    EXPECT_FLOAT_EQ(step->CurrentPosition().length, 1);
    Run(0.2f);
    EXPECT_FLOAT_EQ(bag->bagTransform->LocalPosition().z, PastryBag::LIFTED_Z);
    step->OptionOn(2);
    step->CreateNewStroke();
    EXPECT_FLOAT_EQ(step->UserSections().back(), 1);
}

TEST_F(StrokeAutoTest, HeldColourStartsTheCreamOnlyAfterTheWindUp) {
    Gameplay* gameplay = MakeController();
    ASSERT_NE(gameplay, nullptr);
    StrokeAuto* step = AddStep({{0, 0}, {6, 0}}, {{1, {0}}});
    Begin();
    ASSERT_TRUE(gameplay->Hooks().OptionOn);
    // The press goes through the controller's hook because that is the route with the wind-up.
    // Calling CreateNewStroke directly, as other tests do, starts the piece at once.
    gameplay->Hooks().OptionOn(0);
    float waited = 0;
    // The limit of one second ends the loop if the cream never starts, and the assertion after it
    // then reports the failure.
    while (!step->Stroke() && waited < 1) {
        world.Tick(1.0f / 60);
        // The controller is disabled, so the surface's frame has to be run by hand after each tick
        // of the world.
        surface->DoFrame();
        waited += 1.0f / 60;
    }
    ASSERT_NE(step->Stroke(), nullptr);
    // The tolerance is two and a half frames, about 0.042 s, since the start can only be seen at a
    // frame's end. Waits from about 0.26 s to 0.34 s pass.
    EXPECT_NEAR(waited, 0.3f, 2.5f / 60);
    EXPECT_FLOAT_EQ(step->UserSections().front(), 0);
}

TEST_F(StrokeAutoTest, HoldingOnIntoTheNextPipingStepPipesAtOnce) {
    Gameplay* gameplay = MakeController();
    ASSERT_NE(gameplay, nullptr);
    // The first path is only 0.3 long so that it ends well within the 120 frames, or two seconds,
    // of the loop. The colour is pressed once and never released, which makes the gesture run on
    // into the second step.
    StrokeAuto* first = AddStep({{0, 0}, {0.3f, 0}}, {{1, {1}}});
    StrokeAuto* second = AddStep({{0, 0.5f}, {2, 0.5f}}, {{1, {1}}});
    Begin();
    gameplay->Hooks().OptionOn(1);
    for (int frame = 0; frame < 120 && !first->Finished(); ++frame) {
        world.Tick(1.0f / 60);
        surface->DoFrame();
    }
    ASSERT_TRUE(first->Finished());
    EXPECT_EQ(surface->CurrentStep(), second);
    EXPECT_TRUE(second->IsOptionActive(1)) << "the held colour carried over";
    ASSERT_NE(second->Stroke(), nullptr) << "no wind-up for a continued gesture";
    EXPECT_TRUE(bag->Moving()) << "the bag glides to the new start";
    // Finishing a step clears its hooks, so a filled hook here shows that the second step has put
    // in its own.
    ASSERT_TRUE(gameplay->Hooks().OptionOn) << "the second step's hooks";
}

TEST_F(StrokeAutoTest, ReachingTheEndFinishesAndSendsTheBagAway) {
    Gameplay* gameplay = MakeController();
    StrokeAuto* step = AddStep({{0, 0}, {1, 0}, {1, 1}}, {{1, {0}}});
    Begin();
    ASSERT_NE(step->GuideLine(), nullptr);
    EXPECT_TRUE(step->GuideLine()->GetSceneObject().ActiveSelf());
    step->OptionOn(0);
    step->CreateNewStroke();
    // The path is 2 long. After 1.5 the step is still open; the next advance of 1 asks for 2.5 in
    // all, which passes the end and finishes the step.
    step->Advance(1.5f);
    EXPECT_FALSE(step->Finished());
    step->Advance(1);
    EXPECT_TRUE(step->Finished());
    EXPECT_FALSE(step->GuideLine()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(gameplay->Hooks().OptionOn);
    EXPECT_TRUE(bag->Finished());
    // A finished step hands the bag over to the controller's object, which is why this test needs
    // a controller even though it presses colours on the step.
    EXPECT_EQ(bag->GetTransform().Parent(), &gameplay->GetTransform());
}

/// Height of the highest vertex above the work plane (the surface's outward side is -Z).
float Highest(const Engine::Mesh& mesh) {
    // Starting from zero means the work plane itself is the lowest answer: vertices below it are
    // ignored and an empty mesh gives 0.
    float top = 0;
    for (const Engine::Vector3& v : mesh.Vertices())
        top = std::max(top, -v.z);
    return top;
}

struct PathEndCase {
    const char* name;
    std::vector<Vector2> points;
    // Length asked for when only 0.01 of the path is left. It overshoots the closed square by 0.04
    // and the open corner by 0.39.
    float lastAdvance;
    friend void PrintTo(const PathEndCase& c, std::ostream* os) { *os << c.name; }
};

class StrokePathEndTest : public StrokeAutoTest, public testing::WithParamInterface<PathEndCase> {};

// The last advance of a frame runs past the path's end; the cream stops where the path does
// and lies on the surface, so a closed ring's end does not rise over its start.
TEST_P(StrokePathEndTest, CreamStopsAtThePathsEndAndLiesDown) {
    MakeController();
    StrokeAuto* step = AddStep(GetParam().points, {{1, {0}}});
    Begin();
    step->OptionOn(0);
    step->CreateNewStroke();
    StrokeDisplay* piece = step->Stroke();
    ASSERT_NE(piece, nullptr);
    const float length = step->Poly().Length();
    // Stops just short of the end so that the next advance is the one that crosses it, with the
    // step still unfinished in between.
    step->Advance(length - 0.01f);
    step->Advance(GetParam().lastAdvance);
    ASSERT_TRUE(step->Finished());
    EXPECT_NEAR(piece->Finish(), length, 1e-4f);
    // Built before any time passes, when a nozzle lift left on the last ring would still show at
    // full height.
    const auto justFinished = piece->MakeMesh();
    Run(1);
    const auto settled = piece->MakeMesh();
    ASSERT_TRUE(justFinished && settled);
    // The swelling may still run a few per cent over the settled width; a lift is far more.
    EXPECT_LE(Highest(*justFinished), Highest(*settled) * 1.05f);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Paths, StrokePathEndTest,
    testing::Values(PathEndCase{"ClosedSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0.05f},
                    PathEndCase{"OpenCorner", {{0, 0}, {1, 0}, {1, 1}}, 0.4f}),
    [](const testing::TestParamInfo<PathEndCase>& info) { return info.param.name; });

// The weights 1, 1 and 2 on a path 4 long give pieces from 0 to 1, 1 to 2 and 2 to 4. The middle
// section has two colours, which is what makes the step report a twist.
TEST_F(StrokeAutoTest, PreviewShowsEverySectionInItsColours) {
    StrokeAuto* step = AddStep({{0, 0}, {2, 0}, {2, 2}}, {{1, {0}}, {1, {1, 2}}, {2, {3}}});
    surface->Init(true, false);
    ASSERT_NE(step->Display(), nullptr);
    EXPECT_EQ(step->Display()->GetTransform().Parent(), &surfaceObject->GetTransform());
    const auto pieces = step->Display()->GetComponentsInChildren<StrokeDisplay>();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(pieces[1]->StartPosition().length, 1, 1e-5);
    EXPECT_NEAR(pieces[2]->Finish(), 4, 1e-5);
    // A preview is shown in its final shape, so its pieces run without the settling effects.
    EXPECT_FALSE(pieces[0]->EffectEnabled());
    EXPECT_EQ(step->GuideLine(), nullptr) << "a preview has no guide line";
    EXPECT_TRUE(step->HasTwist());
}

}  // namespace
}  // namespace Tavi
