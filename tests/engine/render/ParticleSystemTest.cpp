#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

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
    for (int i = 0; i < 6; ++i)
        system->Simulate(0.1f);
    EXPECT_EQ(system->ParticleCount(), 0);
    system->Play();
    system->Simulate(0.25f);
    EXPECT_EQ(system->ParticleCount(), 2);
}

TEST_F(ParticleSystemTest, StartValuesAndTheCapApply) {
    ParticleSystem* system = MakeSystem();
    system->Stop();
    system->startColor = Color::Red();
    system->startSpeed = 3;
    system->coneAngle = 0;
    system->maxParticles = 3;
    system->Emit(5);
    ASSERT_EQ(system->ParticleCount(), 3);
    for (const auto& p : system->Particles()) {
        EXPECT_EQ(p.color, Color::Red());
        EXPECT_NEAR(glm::length(p.velocity - Vector3(0, 0, 3)), 0, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, BillboardsShowInTheirStartColour) {
    AddOrthoCamera(1.0f, Color::Black());
    ParticleSystem* system = MakeSystem();
    system->Stop();
    system->startSpeed = 0;
    system->startSize = 1.0f;
    system->startColor = Color::Blue();
    system->Emit(1);
    auto screen = RenderScreen();
    EXPECT_EQ(screen->GetPixel32(32, 32), Color32(0, 0, 255, 255));
}

}  // namespace
}  // namespace Engine::Testing
