/*
 * Steps a particle system by hand with fixed time steps and checks how many particles live, how
 * they start and how they move, and finally what one looks like on screen. MakeSystem supplies a
 * playing system with a known rate and lifetime. Tests that need an exact number of particles stop
 * it first and call Emit, which works on a stopped system.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/engine/render/TestScenes.h"

namespace Engine::Testing {
namespace {

class ParticleSystemTest : public RenderTest {
protected:
    ParticleSystem* MakeSystem() {
        SceneObject* object = SceneObject::Create("Particles");
        auto* system = object->AddComponent<ParticleSystem>();
        system->rateOverTime = 10;
        // The lifetime lies halfway between two 0.1 s steps, so rounding in the summed steps
        // cannot decide whether a particle is still alive.
        system->startLifetime = 0.55f;
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhilePlayingAndLetsParticlesDie) {
    ParticleSystem* system = MakeSystem();
    EXPECT_TRUE(system->IsPlaying());
    for (int i = 0; i < 5; ++i)
        system->Simulate(0.1f);
    EXPECT_EQ(system->ParticleCount(), 5);
    for (int i = 0; i < 10; ++i)
        system->Simulate(0.1f);
    // One a tenth of a second, each living 0.55 s: ages 0, 0.1 ... 0.5 are alive.
    EXPECT_EQ(system->ParticleCount(), 6);
    system->Stop();
    // Six steps make 0.6 s, longer than one lifetime, so even a particle born just before Stop is
    // gone.
    for (int i = 0; i < 6; ++i)
        system->Simulate(0.1f);
    EXPECT_EQ(system->ParticleCount(), 0);
    system->Play();
    // At ten a second, 0.25 s is worth 2.5 particles, and only the two whole ones appear.
    system->Simulate(0.25f);
    EXPECT_EQ(system->ParticleCount(), 2);
}

TEST_F(ParticleSystemTest, StartValuesAndTheCapApply) {
    ParticleSystem* system = MakeSystem();
    system->Stop();
    system->startColor = Color::Red();
    system->startSpeed = 3;
    // With no cone the particles leave straight along +z, so the velocity must be (0, 0, 3) and
    // not merely have length 3.
    system->coneAngle = 0;
    system->maxParticles = 3;
    system->Emit(5);
    ASSERT_EQ(system->ParticleCount(), 3);
    for (const auto& p : system->Particles()) {
        EXPECT_EQ(p.color, Color::Red());
        EXPECT_NEAR(glm::length(p.velocity - Vector3(0, 0, 3)), 0, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, ConfettiTakesPaletteColoursSpinsTumblesAndDriftsDown) {
    ParticleSystem* system = MakeSystem();
    system->Stop();
    // The falling loop below simulates 100 * 0.05 = 5 s and then reads particle 0, which must
    // still be alive.
    system->startLifetime = 10;
    system->startSpeed = 4;
    system->coneAngle = 0;
    system->startColors = {Color::Red(), Color::Blue()};
    system->maxRotationSpeed = 360;
    system->maxFlipSpeed = 2;
    system->gravityModifier = 1;
    system->Emit(40);
    for (const auto& p : system->Particles()) {
        EXPECT_TRUE(p.color == Color::Red() || p.color == Color::Blue());
        EXPECT_GT(p.flipSpeed, 0.0f);
    }
    const auto& first = system->Particles();
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [](const auto& p) { return p.color == Color::Blue(); }));

    // Falling for a while: with drag a piece nears a slow terminal speed, without it it
    // keeps gaining speed.
    struct Case {
        float drag;
        bool slow;
    };
    for (const Case& c : {Case{0.0f, false}, Case{2.0f, true}}) {
        // Removes the earlier particles so that index 0 is the one emitted next, under the new
        // drag.
        system->Clear();
        system->drag = c.drag;
        system->Emit(1);
        // Copied before the simulation, as the stored rotation advances with each step; over 5 s
        // the gain should be five times the rotation speed.
        const float turn = system->Particles()[0].rotation;
        for (int i = 0; i < 100; ++i)
            system->Simulate(0.05f);
        const auto& p = system->Particles()[0];
        EXPECT_EQ(glm::length(p.velocity) < 20.0f, c.slow) << "drag " << c.drag;
        EXPECT_LT(p.velocity.y, 0.0f);
        EXPECT_NEAR(p.rotation - turn, p.rotationSpeed * 5.0f, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, BillboardsShowInTheirStartColour) {
    AddOrthoCamera(1.0f, Color::Black());
    ParticleSystem* system = MakeSystem();
    system->Stop();
    // A motionless particle stays where it was emitted, so its quad covers the sampled centre
    // pixel.
    system->startSpeed = 0;
    system->startSize = 1.0f;
    system->startColor = Color::Blue();
    system->Emit(1);
    auto screen = RenderScreen();
    EXPECT_EQ(screen->GetPixel32(32, 32), Color32(0, 0, 255, 255));
}

}  // namespace
}  // namespace Engine::Testing
