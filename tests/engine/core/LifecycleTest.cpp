/*
 * Pins down the order in which a World calls the lifecycle methods of behaviours. Probe appends
 * each call to the shared list calls, and the tests compare that list with an exact sequence,
 * often clearing it first to look at a single step. The globals outlive each test, so the fixture
 * resets them in SetUp. Other small behaviours destroy or create objects from within Update, to
 * check that the world copes with changes during its own loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

std::vector<std::string> calls;
// Read once, when a Probe is constructed; changing it later does not rename existing probes.
std::string nextTag = "p";
// Off by default because fixed steps do not line up with frames: with 0.016 s ticks and 0.02 s
// steps, the first tick runs none and the second runs one, which would clutter the exact
// sequences.
bool recordFixed = false;

class Probe : public Behaviour {
public:
    // Copied at construction, so the tag is already set when Awake records its entry.
    std::string tag = nextTag;
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void FixedUpdate() override {
        if (recordFixed)
            calls.push_back(tag + ".FixedUpdate");
    }
    void Update() override { calls.push_back(tag + ".Update"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationQuit() override { calls.push_back(tag + ".Quit"); }
};

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        nextTag = "p";
        recordFixed = false;
    }
    World world;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AddingToAnActiveObjectAwakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    recordFixed = true;
    SceneObject::Create("o")->AddComponent<Probe>();
    EXPECT_EQ(calls, (Calls{"p.Awake", "p.OnEnable"}));
    calls.clear();
    // A tick of 0.02 s holds exactly one fixed step, so every phase shows up once, with Start
    // ahead of the first FixedUpdate.
    world.Tick(0.02f);
    EXPECT_EQ(calls, (Calls{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    SceneObject* o = SceneObject::Create("o");
    o->SetActive(false);
    o->AddComponent<Probe>();
    // Ticking does not wake it either; Awake waits for the activation below.
    world.Tick(0.016f);
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    EXPECT_EQ(calls, (Calls{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButIsNotEnabledOrUpdated) {
    SceneObject* o = SceneObject::Create("o");
    // The object is inactive while the probe is added, because on an active one AddComponent would
    // run Awake and OnEnable before SetEnabled(false) could act.
    o->SetActive(false);
    Probe* p = o->AddComponent<Probe>();
    p->SetEnabled(false);
    o->SetActive(true);
    world.Tick(0.016f);
    EXPECT_EQ(calls, (Calls{"p.Awake"}));
    calls.clear();
    // Awake has already run, so enabling brings only OnEnable, then Start ahead of the first
    // Update.
    p->SetEnabled(true);
    world.Tick(0.016f);
    EXPECT_EQ(calls, (Calls{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingDoesNotAwakeAgain) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    child->AddComponent<Probe>();
    world.Tick(0.016f);
    calls.clear();
    parent->SetActive(false);
    world.Tick(0.016f);
    EXPECT_EQ(calls, (Calls{"p.OnDisable"}));
    calls.clear();
    // Awake and Start run once in a behaviour's life, so reactivation repeats only OnEnable.
    parent->SetActive(true);
    world.Tick(0.016f);
    EXPECT_EQ(calls, (Calls{"p.OnEnable", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDisablesThenDestroysAtTheEndOfTheFrame) {
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<Probe>();
    world.Tick(0.016f);
    calls.clear();
    // Destroy only marks the object: it still gets this frame's Update and LateUpdate, and
    // OnDisable then comes before OnDestroy.
    Destroy(o);
    EXPECT_TRUE(calls.empty());
    world.Tick(0.016f);
    EXPECT_EQ(calls, (Calls{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, NeverAwokenBehaviourGetsNoOnDestroy) {
    SceneObject* o = SceneObject::Create("o");
    o->SetActive(false);
    o->AddComponent<Probe>();
    // Without an Awake there is nothing to pair with, so neither OnDisable nor OnDestroy is
    // called.
    DestroyImmediate(o);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, FixedUpdateRunsOncePerFixedStepOfElapsedTime) {
    recordFixed = true;
    SceneObject::Create("o")->AddComponent<Probe>();
    calls.clear();
    world.Tick(0.05f);  // two whole steps of 0.02 s
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.FixedUpdate"), 2);
    calls.clear();
    // The first tick left 0.01 s unused; it is carried over and, with this 0.01 s, completes a
    // step.
    world.Tick(0.01f);  // 0.06 total: one more step
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.FixedUpdate"), 1);
}

TEST_F(LifecycleTest, QuitReachesLiveBehavioursAndSetsTheFlag) {
    SceneObject::Create("o")->AddComponent<Probe>();
    calls.clear();
    world.Quit();
    // Quit itself disables or destroys nothing; the probe hears only the quit call.
    EXPECT_EQ(calls, (Calls{"p.Quit"}));
    EXPECT_TRUE(world.IsQuitting());
}

// Removes its own object while the world is still running the Update loop, the hardest moment for
// that loop.
class SelfDestroyer : public Behaviour {
public:
    void Update() override { DestroyImmediate(&GetSceneObject()); }
};

TEST_F(LifecycleTest, ObjectsDestroyedDuringUpdateAreSkippedSafely) {
    SceneObject::Create("a")->AddComponent<SelfDestroyer>();
    SceneObject::Create("b")->AddComponent<Probe>();
    SceneObject::Create("c")->AddComponent<SelfDestroyer>();
    world.Tick(0.016f);
    world.Tick(0.016f);
    EXPECT_EQ(world.ObjectCount(), 1u);
    // The objects before and after b vanish in the first tick, yet b must be updated once per
    // tick, neither skipped nor doubled.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.Update"), 2);
}

class Spawner : public Behaviour {
public:
    void Update() override {
        // Must be set before the Probe is constructed, since that is when the tag is read.
        nextTag = "s";
        // Limits the spawning to one probe, so the second tick shows only that probe's own calls.
        if (!spawned)
            SceneObject::Create("spawned")->AddComponent<Probe>();
        spawned = true;
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, BehaviourCreatedDuringUpdateStartsOnTheNextFrame) {
    SceneObject::Create("spawner")->AddComponent<Spawner>();
    world.Tick(0.016f);
    // The new probe wakes at once inside the running Update but joins no later phase of that
    // frame, not even LateUpdate.
    EXPECT_EQ(calls, (Calls{"s.Awake", "s.OnEnable"}));
    calls.clear();
    world.Tick(0.016f);
    EXPECT_EQ(calls, (Calls{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourAddedInABatchToAnOlderObjectWakesWithTheBatch) {
    SceneObject* older = SceneObject::Create("older");
    world.BeginLifecycleBatch();
    // Inside a batch even an active object that existed before it holds back Awake and OnEnable
    // until the batch ends.
    older->AddComponent<Probe>();
    EXPECT_TRUE(calls.empty());
    world.EndLifecycleBatch();
    EXPECT_EQ(calls, (Calls{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, TimeScaleScalesDeltaButNotUnscaledDelta) {
    world.Clock().timeScale = 0.5f;
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(world.Clock().deltaTime, 0.01f);
    EXPECT_FLOAT_EQ(world.Clock().unscaledDeltaTime, 0.02f);
    EXPECT_EQ(world.Clock().frameCount, 1u);
}

}  // namespace
