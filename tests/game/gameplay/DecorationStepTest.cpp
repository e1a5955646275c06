// The shared services of every decoration step: display placement on flat and curved
// surfaces, paced vibration and the option-set similarity.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Vibrator.h"
#include "game/decoration/DecorationStep.h"
#include "game/framework/Preference.h"
#include "game/render/CakeSurface.h"
#include "tests/game/gameplay/ScriptedStep.h"
#include "tests/support/TempFolder.h"

namespace Tavi {
namespace {

using Engine::Vector3;

struct OptionsCase {
    std::vector<int> a;
    std::vector<int> b;
    float expected;
};

TEST(DecorationStep, OptionsEqualIsTheShareOfTheLongerSetFoundInTheShorter) {
    // The count of shared options is divided by the size of the longer set: {0, 2} and {2} share
    // one of two, giving 0.5 whichever comes first. Order within a set does not matter, so {1, 3}
    // and {3, 1} give 1. Two empty sets give 0, not 1.
    const OptionsCase cases[] = {
        {{0, 2}, {2}, 0.5f}, {{2}, {0, 2}, 0.5f}, {{1}, {1}, 1},
        {{0}, {1, 2}, 0},    {{1, 3}, {3, 1}, 1}, {{1, 2}, {1, 4}, 0.5f},
        {{0, 1, 2}, {4}, 0}, {{}, {}, 0},         {{}, {1}, 0},
    };
    for (const OptionsCase& c : cases)
        EXPECT_FLOAT_EQ(DecorationStep::OptionsEqual(c.a, c.b), c.expected);
}

class DisplayPlacementTest : public testing::Test {
protected:
    // Builds a surface at the given depth with a step as its child at `at`, and ties the two
    // together. Each call makes a new pair and points `surface` at the newest one; earlier pairs
    // stay in the world until it is destroyed.
    Testing::ScriptedStep& StepOn(CakeSurface::Type type, float surfaceZ, const Vector3& at) {
        auto* surfaceObject = Engine::SceneObject::Create("Surface");
        surfaceObject->GetTransform().SetLocalPosition({0, 0, surfaceZ});
        surface = surfaceObject->AddComponent<CakeSurface>();
        surface->type = type;
        auto* stepObject = Engine::SceneObject::Create("Step", &surfaceObject->GetTransform());
        stepObject->GetTransform().SetLocalPosition(at);
        auto* step = stepObject->AddComponent<Testing::ScriptedStep>();
        // The type is set before this line, so the radius read here is that of a surface whose
        // type is already known.
        step->SetSurface(surface, surface->GetTransform(), surface->Radius());
        return *step;
    }

    Engine::World world;
    CakeSurface* surface = nullptr;
};

// The display is a sibling of the step under the surface, so its local position equals the step's,
// and the surface's own depth of -1.5 does not show in it.
TEST_F(DisplayPlacementTest, OnAFlatSurfaceTheDisplayTakesTheStepsPlace) {
    auto& step = StepOn(CakeSurface::Type::Flat, -1.5f, {0.3f, 0.2f, -0.1f});
    Engine::SceneObject* display = step.CreateDisplay("Display of test");
    ASSERT_EQ(step.Display(), display);
    EXPECT_EQ(display->Name(), "Display of test");
    EXPECT_EQ(display->GetTransform().Parent(), &surface->GetTransform());
    EXPECT_EQ(display->GetTransform().LocalPosition(), Vector3(0.3f, 0.2f, -0.1f));
    EXPECT_EQ(display->GetTransform().LocalRotation(), Engine::Quaternions::Identity());
}

TEST_F(DisplayPlacementTest, OnTheSideTheDisplayIsWrappedAroundTheCake) {
    const float r = 1.5f;
    struct Case {
        float x;
        Vector3 position;
        float yaw;
    };
    const float pi = Engine::Mathf::PI;
    // The expected places lie on a circle of radius r around local z = r, at the angle a = x /
    // (2r): position (r sin a, y, r - r cos a) and yaw -a. For x = r * pi, a is 90 degrees, which
    // gives (r, 0.4, r) and a yaw of -90, that is 270. For x = r * pi / 3, a is 30 degrees and the
    // yaw 330.
    const Case cases[] = {
        {r * pi, {r, 0.4f, r}, 270},
        {0, {0, 0.4f, 0}, 0},
        {r * pi / 3, {r * 0.5f, 0.4f, r - r * std::sqrt(3.0f) / 2}, 330},
        {-r * pi / 3, {-r * 0.5f, 0.4f, r - r * std::sqrt(3.0f) / 2}, 30},
    };
    for (const Case& c : cases) {
        auto& step = StepOn(CakeSurface::Type::Round, -r, {c.x, 0.4f, 0});
        const Engine::Transform& t = step.CreateDisplay("Display")->GetTransform();
        EXPECT_NEAR(glm::distance(t.LocalPosition(), c.position), 0, 1e-4) << "x " << c.x;
        // DeltaAngle takes the short way round, so a yaw just under 360 still matches an expected
        // 0.
        EXPECT_NEAR(std::abs(Engine::Mathf::DeltaAngle(t.LocalEulerAngles().y, c.yaw)), 0, 1e-2)
            << "x " << c.x;
    }
}

TEST_F(DisplayPlacementTest, RefreshPreviewReplacesTheDisplayAndInitialisesAsAPreview) {
    auto& step = StepOn(CakeSurface::Type::Flat, 0, {0, 0, 0});
    // A Ref can be tested after its object is destroyed, which a plain pointer could not. The step
    // lets go of the display at once, and the object itself is checked after the next tick.
    Engine::Ref<Engine::SceneObject> old = step.CreateDisplay("Display");
    step.RefreshPreview();
    EXPECT_EQ(step.Display(), nullptr);
    EXPECT_EQ(step.inits, 1);
    EXPECT_TRUE(step.lastPreview);
    world.Tick(0.02f);
    EXPECT_FALSE(old);
}

TEST_F(DisplayPlacementTest, VibrationIsPacedToOnePulsePerTenthOfASecond) {
    ::Testing::TempFolder folder;
    Engine::DataFolder::SetPath(folder.Path());
    Preference::Instance()->SetVibrationOn(true);
    auto& step = StepOn(CakeSurface::Type::Flat, 0, {0, 0, 0});
    Engine::Vibrator& vibrator = Engine::Vibrator::Current();
    // The first call pulses at once; then every frame adds its time.
    std::vector<int> pulsesAfterFrame;
    for (int frame = 0; frame < 12; ++frame) {
        world.Tick(0.04f);
        step.VibrateLight();
        pulsesAfterFrame.push_back(static_cast<int>(vibrator.RequestCount()));
    }
    // With frames of 0.04 s, two frames after a pulse make 0.08 s, too little, and three make 0.12
    // s. Pulses therefore fall on frames 1, 4, 7 and 10, and the running count ends at 4.
    EXPECT_EQ(pulsesAfterFrame, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
    Engine::DataFolder::ResetPath();
}

}  // namespace
}  // namespace Tavi
