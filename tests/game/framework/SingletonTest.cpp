/*
 * Pins down how Singleton finds, creates and refuses instances, using two small services so that
 * state kept per type can be told from state shared by all. Instance() looks in the current world
 * first and creates an object when it finds none. Destroying the instance, or quitting the world,
 * turns later lookups into null plus a warning, and a new world clears that. Every test therefore
 * starts by making its own World.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "game/framework/Singleton.h"

using namespace Engine;

namespace Tavi {
class TestService : public Singleton<TestService> {
public:
    // Counts wakes, so that an instance woken twice would show.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};
class OtherService : public Singleton<OtherService> {};
}  // namespace Tavi

namespace {

using Tavi::OtherService;
using Tavi::TestService;

TEST(Singleton, CreatesANamedSurvivorWhenNoneIsLoadedAndReturnsItAgain) {
    World world;
    TestService* first = TestService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSceneObject().Name(), "Tavi.TestService (Singleton)");
    EXPECT_EQ(first->GetSceneObject().Scene(), &world.KeepAliveScene());
    EXPECT_EQ(TestService::Instance(), first);
    EXPECT_EQ(first->awakeCount, 1);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(Singleton, FindsAnInstancePlacedInALoadedSceneWithoutMovingIt) {
    World world;
    SceneObject* placed = SceneObject::Create("Services");
    TestService* service = placed->AddComponent<TestService>();
    EXPECT_EQ(TestService::Instance(), service);
    EXPECT_EQ(placed->Scene(), &world.ActiveScene());
    EXPECT_EQ(placed->Name(), "Services");
}

TEST(Singleton, NullForeverAfterTheInstanceIsDestroyedWithTheFullNameInTheWarning) {
    World world;
    TestService* service = TestService::Instance();
    // Destroyed at once and not at the end of a frame, so the very next lookup already meets the
    // destroyed state. The log capture starts after it and holds just the warnings of the lookups.
    DestroyImmediate(&service->GetSceneObject());
    LogCapture log;
    EXPECT_EQ(TestService::Instance(), nullptr);
    // A live TestService exists again from here, yet the lookup still has to give null.
    SceneObject::Create("again")->AddComponent<TestService>();
    EXPECT_EQ(TestService::Instance(), nullptr);  // no new search after shutdown
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "[Singleton] Instance 'Tavi.TestService' already destroyed. Returning null.",
                  "[Singleton] Instance 'Tavi.TestService' already destroyed. Returning null."}));
    EXPECT_NE(OtherService::Instance(), nullptr);  // the rule is per type
}

TEST(Singleton, EveryInstanceIsNullOnceQuittingBegan) {
    World world;
    TestService::Instance();
    world.Quit();
    LogCapture log;
    EXPECT_EQ(TestService::Instance(), nullptr);
    // OtherService was never created in this world; quitting refuses it all the same, with its own
    // warning, hence two in the count.
    EXPECT_EQ(OtherService::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(Singleton, ConcurrentFirstLookupsCreateOneInstance) {
    World world;
    std::vector<std::thread> threads;
    // Sized before the threads start: each thread writes its own slot, so the vector never
    // reallocates and needs no lock. The index is captured by value because the loop goes on
    // changing it.
    std::vector<TestService*> seen(4, nullptr);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { seen[i] = TestService::Instance(); });
    for (auto& t : threads)
        t.join();
    for (TestService* s : seen)
        EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(Singleton, EachWorldStartsClean) {
    {
        World world;
        TestService::Instance();
        world.Quit();
    }
    // The world that quit is gone by the end of the block above, so a non-null result shows that
    // its quitting did not carry over.
    World fresh;
    EXPECT_NE(TestService::Instance(), nullptr);
}

}  // namespace
