// Which first surfaces hide a key, and where on the guide line it is placed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/gameplay/Key.h"
#include "game/geometry/Path.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeSurface.h"
#include "game/tools/piping/PipingComponents.h"
#include "game/tools/piping/StrokeAuto.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/game/gameplay/ScriptedStep.h"
#include "tests/support/TempFolder.h"

namespace Tavi {
namespace {

// Hands back its stored points unchanged and ignores the transform it is given, so a test knows
// the exact guide line wherever the object stands.
class PointsPath : public Path {
public:
    std::vector<Engine::Vector2> points;
    std::vector<Engine::Vector2> GeneratePolyline(const Engine::Transform&) override {
        return points;
    }
};

class CakeKeyTest : public testing::Test {
protected:
    // The data folder is redirected first and TearDown puts it back, so the redirect does not
    // outlast a test. The component types are registered before the surface object is created.
    void SetUp() override {
        Engine::DataFolder::SetPath(folder.Path());
        Engine::Testing::UseHeadlessScreen(16, 16);
        Engine::RenderSystem::Install(world);
        Engine::RegisterRenderContent();
        Engine::RegisterPhysicsComponents();
        RegisterGameplayComponents();
        RegisterPipingComponents();
        surfaceObject = Engine::SceneObject::Create("Surface");
        surface = surfaceObject->AddComponent<CakeSurface>();
    }
    void TearDown() override { Engine::DataFolder::ResetPath(); }

    // Point i lies at (0.1 * i, 0.05 * i), so a key's position tells which point was picked.
    StrokeAuto* AddStroke(int points) {
        auto* object = Engine::SceneObject::Create("Stroke", &surfaceObject->GetTransform());
        auto* path = object->AddComponent<PointsPath>();
        for (int i = 0; i < points; ++i)
            path->points.push_back({0.1f * static_cast<float>(i), 0.05f * static_cast<float>(i)});
        auto* step = object->AddComponent<StrokeAuto>();
        step->path = path;
        return step;
    }

    // Changes the shared profile and statistics, not the surface. The tests call it before Init.
    void AtLevel(int level, bool collected = false) {
        Profile::Instance()->SetLevel(level);
        if (collected)
            Statistics::Instance()->CollectKey(level);
    }

    std::vector<Key*> Keys() const { return surfaceObject->GetComponentsInChildren<Key>(); }

    ::Testing::TempFolder folder;
    Engine::World world;
    Engine::SceneObject* surfaceObject = nullptr;
    CakeSurface* surface = nullptr;
};

// The last stroke has ten points against four in the others, so point 6 exists only there, and a
// wrong choice of step shows in both the parent and the position.
TEST_F(CakeKeyTest, KeyLiesTwoThirdsThroughThePipingWork) {
    AtLevel(6);
    AddStroke(4);
    AddStroke(4);
    StrokeAuto* third = AddStroke(10);
    surface->Init(false, true);
    EXPECT_TRUE(surface->KeyAppear());
    const std::vector<Key*> keys = Keys();
    ASSERT_EQ(keys.size(), 1u);
    // Step floor(3 * 2 / 3) = 2, point floor(10 * 2 / 3) = 6.
    const Engine::Transform& key = keys.front()->GetTransform();
    EXPECT_EQ(key.Parent(), third->KeyParent());
    // Point 6 of the guide line is (0.1 * 6, 0.05 * 6) = (0.6, 0.3), and the key sits 0.4 from it
    // along negative z.
    EXPECT_NEAR(glm::distance(key.LocalPosition(), Engine::Vector3(0.6f, 0.3f, -0.4f)), 0, 1e-5);
    EXPECT_NEAR(key.LocalEulerAngles().x, 280, 1e-2);
}

TEST_F(CakeKeyTest, NoKeyOffTheKeyLevelsOnceCollectedOrWithoutPiping) {
    struct Case {
        const char* why;
        int level;
        bool collected;
        bool addKey;
        bool stroke;
    };
    // Each row breaks one condition and keeps the others: 5 is no key level, 9 is one but its key
    // is collected, and 4 is one but lacks first the request for a key, then the stroke.
    const Case cases[] = {
        {"level 5", 5, false, true, true},
        {"already collected", 9, true, true, true},
        {"not the first surface", 4, false, false, true},
        {"no piping step", 4, false, true, false},
    };
    for (const Case& c : cases) {
        // Every row gets a fresh surface, and the fixture's pointers already name the new one when
        // the old is destroyed.
        Engine::SceneObject* before = surfaceObject;
        surfaceObject = Engine::SceneObject::Create("Surface");
        surface = surfaceObject->AddComponent<CakeSurface>();
        Engine::DestroyImmediate(before);
        // A collected key may stay recorded for later rows. That does not disturb them, as it
        // belongs to level 9 and they use level 4.
        AtLevel(c.level, c.collected);
        if (c.stroke)
            AddStroke(6);
        else
            Engine::SceneObject::Create("Step", &surfaceObject->GetTransform())
                ->AddComponent<Testing::ScriptedStep>();
        // An authored key is removed when none is wanted.
        Engine::SceneObject::Create("Authored key", &surfaceObject->GetTransform())
            ->AddComponent<Key>();
        surface->Init(false, c.addKey);
        // Keys are counted after one tick, so a removal that completes only at the end of a frame
        // passes too.
        world.Tick(1.0f / 60);
        EXPECT_FALSE(surface->KeyAppear()) << c.why;
        EXPECT_TRUE(Keys().empty()) << c.why;
    }
}

// The level, the request and the stroke would all allow a placed key. The authored one lies at (1,
// 2, 3), away from every stroke point, whose x is at most 0.5, so an unchanged position shows it
// was not moved.
TEST_F(CakeKeyTest, AnAuthoredKeyStaysWhereItIs) {
    AtLevel(11);
    AddStroke(6);
    auto* authored = Engine::SceneObject::Create("Authored key", &surfaceObject->GetTransform());
    authored->GetTransform().SetLocalPosition({1, 2, 3});
    authored->AddComponent<Key>();
    surface->Init(false, true);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(surface->KeyAppear());
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(Keys().front()->GetTransform().LocalPosition(), Engine::Vector3(1, 2, 3));
}

}  // namespace
}  // namespace Tavi
