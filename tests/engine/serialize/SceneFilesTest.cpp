/*
 * Loads scenes from files into a world, either on a later tick or at once. SetUp connects the
 * scene files to the world and adds a listener that records each loaded scene's name and the frame
 * it arrived on. LoadSceneAsync returns a handle immediately, with 0 meaning refusal, and the
 * scene is built and announced during a following Tick. Tests therefore have to tick the world
 * before they look at the result.
 */
#include <gtest/gtest.h>

#include "SerializeFixture.h"
#include "engine/core/Log.h"
#include "engine/serialize/SceneFiles.h"

namespace SerializeTest {
namespace {

using Engine::EngineScene;
using Engine::LogCapture;
using Engine::LogLevel;

class SceneFilesTest : public SerializeFixture {
protected:
    void SetUp() override {
        SerializeFixture::SetUp();
        Engine::InstallSceneFiles(world);
        world.AddSceneLoadedListener([this](EngineScene& scene) {
            loaded.push_back(scene.name);
            loadedAtFrame = world.Clock().frameCount;
        });
    }

    std::vector<std::string> loaded;
    std::uint64_t loadedAtFrame = 0;
};

TEST_F(SceneFilesTest, LoadSceneAsyncBuildsTheFileOnALaterFrameThenNotifies) {
    // This tick makes the frame count 1, so the load requested after it completes in frame 2, the
    // value expected below.
    world.Tick(0.016f);
    const int handle = world.LoadSceneAsync("Home");
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);

    world.Tick(0.016f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Home"});
    EXPECT_EQ(loadedAtFrame, 2u);
    EngineScene* scene = world.GetScene(handle);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isLoaded);
    ASSERT_EQ(scene->RootCount(), 2);
    const auto roots = scene->GetRootObjects();
    EXPECT_EQ(roots[0]->Name(), "HomeScreen");
    EXPECT_EQ(roots[0]->GetTransform().GetChild(0)->GetSceneObject().Layer(), 5);
    EXPECT_FALSE(roots[1]->ActiveSelf());

    auto* probe = roots[0]->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->authored, 5);
    EXPECT_EQ(probe->anchor, roots[1]);
    EXPECT_EQ(probe->Owner()->Scene(), scene);
    // The journal is emptied in SetUp, so its first entry comes from this load: the root wakes
    // before anything else in the scene.
    EXPECT_EQ(Journal().front(), "Awake HomeScreen");
    EXPECT_EQ(&world.ActiveScene(), world.GetSceneByName("Main")) << "loading is additive";
}

TEST_F(SceneFilesTest, AnUnknownSceneIsRefusedAtOnce) {
    LogCapture log;
    EXPECT_EQ(world.LoadSceneAsync("NoSuchScene"), 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "NoSuchScene"), 1u);
}

TEST_F(SceneFilesTest, ABrokenSceneFileLoadsEmptyWithAWarningNamingIt) {
    LogCapture log;
    const int handle = world.LoadSceneAsync("Broken");
    ASSERT_NE(handle, 0);
    world.Tick(0.016f);
    // A file that can't be parsed still completes the load: the handle is valid and the listener
    // is called, but the scene has no roots.
    EXPECT_EQ(loaded, std::vector<std::string>{"Broken"});
    EXPECT_EQ(world.GetScene(handle)->RootCount(), 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Scenes/Broken.json"), 1u);
}

TEST_F(SceneFilesTest, LoadSceneNowBuildsAtOnce) {
    EngineScene* scene = world.LoadSceneNow("Home");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->RootCount(), 2);
    // The listener hasn't been called when LoadSceneNow returns, even though the scene is already
    // built.
    EXPECT_TRUE(loaded.empty());
}

}  // namespace
}  // namespace SerializeTest
