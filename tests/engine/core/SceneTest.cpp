/*
 * Covers loading, unloading and searching scenes. The fixture gives the world a scene source made
 * of two callbacks: one says whether a name exists, the other fills the scene with objects. A load
 * request returns a handle straight away, and the next Tick builds the scene and notifies
 * listeners. Tests therefore tick between asking for a change and checking it, except where
 * LoadSceneNow is used.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class Tag : public Behaviour {};

struct SceneTest : testing::Test {
    void SetUp() override {
        world.SetSceneSource({
            [](const std::string& name) { return name == "Home" || name == "Shop"; },
            [](const std::string& name, EngineScene&) {
                // Naming the root after its scene lets tests tell which scene an object came from.
                SceneObject::Create(name + " root")->AddComponent<Tag>();
                return true;
            },
        });
    }
    World world;
};

TEST_F(SceneTest, LoadIsAdditiveAndAsynchronousWithANotification) {
    std::vector<std::string> loaded;
    world.AddSceneLoadedListener([&](EngineScene& s) { loaded.push_back(s.name); });
    SceneObject::Create("boot object");
    const int handle = world.LoadSceneAsync("Home");
    // Zero means refusal, and the handle is used to reach the scene on the next line, so the test
    // must stop here if it fails.
    ASSERT_NE(handle, 0);
    EXPECT_FALSE(world.GetScene(handle)->isLoaded);
    EXPECT_TRUE(loaded.empty());
    world.Tick(0.016f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Home"});
    EngineScene* home = world.GetScene(handle);
    ASSERT_EQ(home->RootCount(), 1);
    EXPECT_EQ(home->GetRootObjects()[0]->Name(), "Home root");
    EXPECT_EQ(world.ActiveScene().RootCount(), 1);  // the boot object stayed where it was
}

class Finder : public Behaviour {
public:
    Tag* found = nullptr;
    // Searches during Awake, so the result shows what could be found at that very moment.
    void Awake() override { found = World::Current().FindObjectOfType<Tag>(); }
};

TEST_F(SceneTest, ObjectsWakingWhileTheirSceneIsBuiltFindTheRestOfIt) {
    Finder* finder = nullptr;
    world.SetSceneSource({
        [](const std::string&) { return true; },
        [&](const std::string&, EngineScene&) {
            SceneObject* root = SceneObject::Create("root");
            // Held inactive until both components are on, so Finder cannot wake before the rest of
            // the object is there.
            root->SetActive(false);
            root->AddComponent<Tag>();
            finder = root->AddComponent<Finder>();
            root->SetActive(true);
            return true;
        },
    });
    // Builds the scene before it returns, so finder is set without a tick.
    world.LoadSceneNow("Boot");
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->found, finder->GetComponent<Tag>());
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAWarning) {
    LogCapture log;
    // The source does not know this name, so the request fails at once with handle 0 and one
    // warning.
    EXPECT_EQ(world.LoadSceneAsync("Nowhere"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(SceneTest, UnloadDestroysTheSceneButNotWhatMovedOut) {
    SceneObject* manager = SceneObject::Create("manager");
    Ref<SceneObject> moved, left;
    world.AddSceneLoadedListener([&](EngineScene& s) {
        moved = s.GetRootObjects()[0];
        left = SceneObject::Create("leftover");
        left->GetTransform().SetParent(&moved->GetTransform());
        left->GetTransform().SetParent(nullptr);
        // Parenting under manager moves the object into manager's scene, which takes it out of
        // reach of the unload requested next.
        moved->GetTransform().SetParent(&manager->GetTransform());
        world.UnloadSceneAsync(s.handle);
    });
    const int handle = world.LoadSceneAsync("Shop");
    // The first tick loads the scene and runs the listener, which asks for the unload; by the end
    // of the second the scene is gone.
    world.Tick(0.016f);
    world.Tick(0.016f);
    EXPECT_EQ(world.GetScene(handle), nullptr);
    EXPECT_TRUE(moved);
    EXPECT_EQ(moved->Scene(), manager->Scene());
}

TEST_F(SceneTest, KeptAliveObjectsSurviveUnloadAndAreFound) {
    int handle = world.LoadSceneAsync("Home");
    world.Tick(0.016f);
    SceneObject* keeper = world.GetScene(handle)->GetRootObjects()[0];
    Ref<SceneObject> keeperRef = keeper;
    // Must come before the unload, which would otherwise take this root along with its scene.
    world.KeepAlive(*keeper);
    world.UnloadSceneAsync(handle);
    world.Tick(0.016f);
    EXPECT_TRUE(keeperRef);
    // The kept object no longer belongs to a loaded scene of its own, but type searches must still
    // reach it.
    EXPECT_EQ(world.FindObjectOfType<Tag>(), keeper->GetComponent<Tag>());
}

TEST_F(SceneTest, FindObjectOfTypeSearchesScenesInLoadOrder) {
    world.LoadSceneAsync("Home");
    world.LoadSceneAsync("Shop");
    world.Tick(0.016f);
    // Both scenes load in the same tick, so the order of the requests decides which Tag is found
    // first.
    EXPECT_EQ(world.FindObjectOfType<Tag>()->Name(), "Home root");
    EXPECT_EQ(world.FindObjectsOfType<Tag>().size(), 2u);
}

}  // namespace
