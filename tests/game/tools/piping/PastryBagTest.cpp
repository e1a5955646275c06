// The pastry bag's animations, read through the flags its tween fields double as.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/decoration/BrushConfig.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PastrySkin.h"
#include "tests/game/tools/piping/PipingWorld.h"

namespace Tavi {
namespace {

using Engine::Vector3;

// Drives one pastry bag through pressing, releasing, recolouring, travelling and changing skin,
// and checks its flags and transforms between frames. SetUp builds the bag and a display object to
// place it on, then lets half a second pass so that nothing started during creation is still
// running when a test begins. Time moves only when a test calls Run or ticks the world. An
// expectation right after a call therefore sees the state before the next frame, and one after Run
// sees what the animation has done by then.
class PastryBagTest : public Testing::PipingWorld {
protected:
    void SetUp() override {
        PipingWorld::SetUp();
        bag = MakeBag();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // bag and its skin without checking them again.
        ASSERT_NE(bag, nullptr);
        ASSERT_NE(bag->Skin(), nullptr);
        display = Engine::SceneObject::Create("Display");
        Run(0.5f);
    }

    PastryBag* bag = nullptr;
    Engine::SceneObject* display = nullptr;
};

TEST_F(PastryBagTest, StartsLiftedAndIdle) {
    EXPECT_FALSE(bag->Drawing());
    EXPECT_TRUE(bag->Ready());
    EXPECT_FLOAT_EQ(bag->bagTransform->LocalPosition().z, PastryBag::LIFTED_Z);
    EXPECT_TRUE(bag->Skin()->Idling());
}

TEST_F(PastryBagTest, PressOpensTheNozzleOnceLoweredAndIsReadyAfterTheStraighten) {
    bag->Press();
    EXPECT_FALSE(bag->Drawing()) << "the nozzle opens only when the bag is down";
    EXPECT_FALSE(bag->Ready());
    EXPECT_FALSE(bag->Skin()->Idling());
    // Six frames of 1/60 s are enough for the lowering but not for the straightening. Together
    // with the 0.3 s below, this places the moment of readiness between 0.1 s and 0.4 s after the
    // press.
    Run(0.1f);
    EXPECT_TRUE(bag->Drawing());
    EXPECT_FLOAT_EQ(bag->bagTransform->LocalPosition().z, PastryBag::PRESSED_Z);
    EXPECT_FALSE(bag->Ready()) << "still straightening";
    Run(0.3f);
    EXPECT_TRUE(bag->Ready());
}

TEST_F(PastryBagTest, ReleaseLiftsClosesAndIdles) {
    bag->Press();
    Run(0.4f);
    // Gives the effect a rate other than zero, so the zero read after Release shows that Release
    // reset it.
    bag->SetEmissionRate(30);
    bag->Release(true);
    EXPECT_FALSE(bag->Drawing());
    EXPECT_EQ(bag->fx->rateOverTime, 0);
    EXPECT_TRUE(bag->Skin()->Idling());
    Run(0.2f);
    EXPECT_FLOAT_EQ(bag->bagTransform->LocalPosition().z, PastryBag::LIFTED_Z);
    EXPECT_TRUE(bag->Ready());
}

TEST_F(PastryBagTest, TheSameColourAgainNeitherSpinsNorTints) {
    // Makes red the current colour without an effect, so that the next SetColor really is a
    // repeat.
    bag->SetColor(Engine::Color::Red(), false);
    Run(0.5f);
    ASSERT_TRUE(bag->Ready());
    Engine::Renderer& sleeve = *bag->Skin()->Renderers().front();
    EXPECT_FALSE(Engine::Tweens::IsTweening(&sleeve));
    bag->SetColor(Engine::Color::Red(), true);
    EXPECT_TRUE(bag->Ready()) << "no spin";
    EXPECT_FALSE(Engine::Tweens::IsTweening(&sleeve)) << "no colour tween";
    bag->SetColor(Engine::Color::Green(), true);
    EXPECT_FALSE(bag->Ready()) << "a new colour spins the bag";
    Run(0.5f);
    const Engine::Color tint = sleeve.Material()->Color();
    // The settled tint differs from plain green: its green channel goes above 1 and its alpha is a
    // half. Compare with these numbers, not with the colour passed in.
    EXPECT_NEAR(tint.g, 1.1f, 1e-4);
    EXPECT_NEAR(tint.a, 0.5f, 1e-4);
}

TEST_F(PastryBagTest, BeginWithoutEffectPlacesAtOnceWithEffectGlidesForHalfASecond) {
    bag->Begin(display->GetTransform(), {0.4f, 0.2f}, Engine::Color::Blue(), 0, false);
    EXPECT_FALSE(bag->Moving());
    EXPECT_EQ(bag->GetTransform().Parent(), &display->GetTransform());
    EXPECT_EQ(bag->GetTransform().LocalPosition(), Vector3(0.4f, 0.2f, 0));
    EXPECT_EQ(bag->Color(), Engine::Color::Blue());

    // Parent and colour stay the same and only x changes, from 0.4 to 1.0, so Moving reports the
    // glide alone.
    bag->Begin(display->GetTransform(), {1.0f, 0.2f}, Engine::Color::Blue(), 0, true);
    EXPECT_TRUE(bag->Moving());
    // 27 frames reach 0.45 s and six more reach 0.55 s, which brackets the half-second glide
    // without relying on the exact frame in which it ends.
    Run(0.45f);
    EXPECT_TRUE(bag->Moving());
    Run(0.1f);
    EXPECT_FALSE(bag->Moving());
    EXPECT_NEAR(bag->GetTransform().LocalPosition().x, 1.0f, 1e-4);
}

TEST_F(PastryBagTest, OnASideSurfaceTheBagIsRaisedAndTurnedByHalfTheArc) {
    const float radius = 1.5f;
    const float x = 0.9f;
    Vector3 position{0};
    Engine::Quaternion rotation;
    // This overload hands the computed pose to a callback, so the test can read position and
    // rotation directly.
    bag->Move({x, 0.3f}, radius, [&](const Vector3& p, const Engine::Quaternion& q) {
        position = p;
        rotation = q;
    });
    // With x = 0.9 and radius 1.5 the arc is 0.6 rad and half of it is 0.3 rad. The expected point
    // is about (0.860, 0.3 + height, 0.266), still 0.9 from the axis, and the turn about y is
    // about 17.2 degrees.
    const float a = x / radius * 0.5f;
    const float height = BrushConfig::Instance().BrushHeight;
    EXPECT_NEAR(glm::distance(position, Vector3(x * std::cos(a), 0.3f + height, x * std::sin(a))),
                0, 1e-5);
    EXPECT_NEAR(
        Engine::Quaternions::Angle(rotation, Engine::Quaternions::Euler(0, a * 57.29578f, 0)), 0,
        1e-2);
    // Radius 0 stands for a flat surface: the same point comes back with no added height and no
    // turn.
    bag->Move({x, 0.3f}, 0);
    EXPECT_EQ(bag->GetTransform().LocalPosition(), Vector3(x, 0.3f, 0));
    EXPECT_EQ(bag->GetTransform().LocalRotation(), Engine::Quaternions::Identity());
}

TEST_F(PastryBagTest, SecondFinishBeforeTheNextBeginChangesNothing) {
    // Two different targets are needed, because the parent then tells which of the two Finish
    // calls took effect.
    auto* away = Engine::SceneObject::Create("Controller");
    auto* other = Engine::SceneObject::Create("Other");
    bag->Begin(display->GetTransform(), {0.4f, 0.2f}, Engine::Color::Blue(), 0, false);
    bag->Finish(away->GetTransform());
    EXPECT_TRUE(bag->Finished());
    Run(0.6f);
    EXPECT_NEAR(glm::distance(bag->GetTransform().LocalPosition(), Vector3(0, 8, 0)), 0, 1e-4);
    bag->Finish(other->GetTransform());
    EXPECT_EQ(bag->GetTransform().Parent(), &away->GetTransform());
    EXPECT_FALSE(bag->Moving());
    bag->Begin(display->GetTransform(), {0, 0}, Engine::Color::Blue(), 0, false);
    EXPECT_FALSE(bag->Finished());
}

TEST_F(PastryBagTest, LoadSkinReplacesTheSkin) {
    // Held as a Ref instead of a raw pointer, so that the test can still ask after the next frame
    // whether the old skin exists.
    Engine::Ref<PastrySkin> old = bag->Skin();
    bag->LoadSkin("Pencil");
    ASSERT_NE(bag->Skin(), nullptr);
    EXPECT_NE(bag->Skin(), old.Get());
    world.Tick(1.0f / 60);
    EXPECT_FALSE(old);
}

}  // namespace
}  // namespace Tavi
