// Where a finger on the cake lands for the fill step: on the cake, even where the pastry bag
// hovers over the brush or a key waits on the guide line of a later piping step.

#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/decoration/StepController.h"
#include "game/framework/Layers.h"
#include "game/gameplay/StepControllerLink.h"
#include "tests/game/gameplay/GameplayRig.h"

using namespace Tavi;

namespace {

class FingerRayTest : public ::Testing::GameplayRig {
protected:
    void SetUp() override {
        StepControllerLink::Install();
        GameplayRig::SetUp();
        camera->GetTransform().SetPosition({0, 6, -8});
        camera->GetTransform().LookAt({0, 0, 0});
        // The relief's collider lying on the top of the cake.
        Engine::SceneObject* top = Engine::SceneObject::Create("Fill surface");
        top->SetLayer(Layers::Background);
        top->AddComponent<Engine::BoxCollider>()->SetSize({4, 0.01f, 4});
    }

    /// A point on the way from the camera to `target`, `share` of the way along.
    Engine::Vector3 OnTheWayTo(const Engine::Vector3& target, float share) const {
        const Engine::Vector3 eye = camera->GetTransform().Position();
        return eye + (target - eye) * share;
    }
};

TEST_F(FingerRayTest, TheFingerLandsOnTheCakeUnderTheBagAndAWaitingKey) {
    const Engine::Vector3 target{0.3f, 0.005f, 0.2f};
    enum class Obstacle { None, Key, Bag, Solid };
    struct Case {
        const char* what;
        Obstacle obstacle;
        bool reachesTheCake;
    };
    const Case cases[] = {
        {"nothing in between", Obstacle::None, true},
        {"a key's trigger", Obstacle::Key, true},
        {"the pastry bag", Obstacle::Bag, true},
        // Anything solid of the cake itself still stands in front, as a finger would meet it.
        {"a solid piece of the cake", Obstacle::Solid, false},
    };
    for (const Case& c : cases) {
        Engine::SceneObject* obstacle = nullptr;
        if (c.obstacle != Obstacle::None) {
            obstacle = Engine::SceneObject::Create(c.what);
            obstacle->GetTransform().SetPosition(OnTheWayTo(target, 0.9f));
        }
        if (c.obstacle == Obstacle::Key || c.obstacle == Obstacle::Solid) {
            obstacle->SetLayer(Layers::Background);
            auto* box = obstacle->AddComponent<Engine::BoxCollider>();
            box->SetSize(Engine::Vector3(0.5f));
            box->SetIsTrigger(c.obstacle == Obstacle::Key);
        } else if (c.obstacle == Obstacle::Bag) {
            obstacle->SetLayer(Layers::Pastry);
            auto* body = obstacle->AddComponent<Engine::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            obstacle->AddComponent<Engine::SphereCollider>()->SetRadius(0.12f);
        }
        Frame();
        const Engine::Vector3 screen = camera->WorldToScreenPoint(target);
        const std::optional<Engine::Vector3> hit =
            StepController::Current().RayHit({screen.x, screen.y}, 100);
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_EQ(glm::distance(*hit, target) < 0.01f, c.reachesTheCake)
            << c.what << ": landed at " << hit->x << ", " << hit->y << ", " << hit->z;
        if (obstacle)
            Engine::DestroyImmediate(obstacle);
    }
}

}  // namespace
