/*
 * Checks what Instantiate makes of live objects, single components and templates. The copying
 * tests share a small hierarchy whose probes refer to each other, to themselves and to an object
 * outside it, which shows which references are moved into the copy and which are kept. Probes also
 * write their callbacks to a common Journal and note their partner's value on waking, so the tests
 * can tell in which order things were created, filled in and woken. The rest covers placement,
 * null originals and the updates of copies after others were destroyed.
 */
#include <gtest/gtest.h>

#include "SerializeFixture.h"
#include "engine/core/Log.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Template.h"

namespace SerializeTest {
namespace {

using Engine::Instantiate;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SceneObject;
using Engine::Vector3;

// The three probes inside the hierarchy hold the values 1, 2 and 3, so a test can tell from
// `authored` alone which original a copy came from.
class InstantiateTest : public SerializeFixture {
protected:
    // root (probe: partner -> second probe of child, friends [child, outside, root, null],
    //       anchor -> outside object)
    //   child (probes: first -> partner root, anchor root; second)
    // outside (probe)
    void SetUp() override {
        SerializeFixture::SetUp();
        root = SceneObject::Create("Root");
        child = SceneObject::Create("Child", &root->GetTransform());
        outside = SceneObject::Create("Outside");
        rootProbe = root->AddComponent<Probe>();
        childProbe = child->AddComponent<Probe>();
        secondChildProbe = child->AddComponent<Probe>();
        outsideProbe = outside->AddComponent<Probe>();
        rootProbe->authored = 1;
        childProbe->authored = 2;
        secondChildProbe->authored = 3;
        rootProbe->partner = secondChildProbe;
        rootProbe->anchor = outside;
        // The order matters: tests read these by index as a probe in the child, one outside, the
        // probe itself and null.
        rootProbe->friends = {childProbe, outsideProbe, rootProbe, nullptr};
        childProbe->partner = rootProbe;
        childProbe->anchor = root;
        // Adding the probes above already wrote entries for their own waking. Clearing them leaves
        // the tests with only what their copies cause.
        Journal().clear();
    }

    SceneObject* root = nullptr;
    SceneObject* child = nullptr;
    SceneObject* outside = nullptr;
    Probe* rootProbe = nullptr;
    Probe* childProbe = nullptr;
    Probe* secondChildProbe = nullptr;
    Probe* outsideProbe = nullptr;
};

// A reference is moved into the copy when its target was copied too, and otherwise keeps pointing
// at the old target. Matching goes by position among the components, since two probes on one
// object cannot be told apart by type.
TEST_F(InstantiateTest, ReferencesInsideTheCopyPointIntoItAndOthersStay) {
    LogCapture log;
    SceneObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    SceneObject& copyChild = copy->GetTransform().GetChild(0)->GetSceneObject();
    const auto copyProbes = copyChild.GetComponents<Probe>();
    ASSERT_EQ(copyProbes.size(), 2u);
    auto* copyRootProbe = copy->GetComponent<Probe>();

    EXPECT_EQ(copyRootProbe->partner, copyProbes[1]) << "the second probe, not the first";
    EXPECT_EQ(copyRootProbe->anchor, outside);
    ASSERT_EQ(copyRootProbe->friends.size(), 4u);
    EXPECT_EQ(copyRootProbe->friends[0], copyProbes[0]);
    EXPECT_EQ(copyRootProbe->friends[1], outsideProbe);
    EXPECT_EQ(copyRootProbe->friends[2], copyRootProbe);
    EXPECT_EQ(copyRootProbe->friends[3], nullptr);
    EXPECT_EQ(copyProbes[0]->partner, copyRootProbe);
    // References to whole objects follow the same rule as references to components.
    EXPECT_EQ(copyProbes[0]->anchor, copy);
    // The original is untouched.
    EXPECT_EQ(rootProbe->partner, secondChildProbe);
    EXPECT_EQ(childProbe->anchor, root);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Copying a component copies the whole object that holds it and returns the component in the same
// place. The value 3 belongs to the second probe, so returning merely the first probe of the copy
// would fail.
TEST_F(InstantiateTest, ComponentCopyReturnsItsCounterpartAndKeepsRefsLeavingTheSubtree) {
    Probe* copy = Instantiate(secondChildProbe);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, secondChildProbe);
    EXPECT_EQ(copy->authored, 3);
    EXPECT_EQ(copy->Owner()->Name(), "Child(Clone)");
    // The original has a parent, but without one given the copy is placed at the top level.
    EXPECT_EQ(copy->Owner()->GetTransform().Parent(), nullptr);

    // The first probe came along although only the second was asked for. Its references lead to
    // the parent, which lies outside the copied part, so they stay on the original.
    auto* firstOfCopy = copy->Owner()->GetComponent<Probe>();
    EXPECT_EQ(firstOfCopy->partner, rootProbe) << "the root was not copied";
    EXPECT_EQ(firstOfCopy->anchor, root);
}

TEST_F(InstantiateTest, AuthoredFieldsAreCopiedAndRunTimeFieldsStartAtDefaults) {
    // These three changes separate what is copied from what is not: the enabled flag and the layer
    // carry over, the run-time value of 42 does not.
    rootProbe->runtime = 42;
    childProbe->SetEnabled(false);
    child->SetLayer(5);
    SceneObject* copy = Instantiate(root);
    auto* copyProbe = copy->GetComponent<Probe>();
    SceneObject& copyChild = copy->GetTransform().GetChild(0)->GetSceneObject();

    EXPECT_EQ(copyProbe->authored, 1);
    EXPECT_EQ(copyProbe->runtime, 0);
    EXPECT_FALSE(copyChild.GetComponent<Probe>()->Enabled());
    EXPECT_EQ(copyChild.Layer(), 5);
    // Only the top object of a copy gets the suffix; its children keep their names.
    EXPECT_EQ(copy->Name(), "Root(Clone)");
    EXPECT_EQ(copyChild.Name(), "Child");
}

// Destroying the object takes its probe with it, so both the object reference and the list entry
// lose their target. The entry stays in the list as null and does not move the ones after it.
TEST_F(InstantiateTest, ReferencesToDestroyedObjectsCopyAsNull) {
    Engine::DestroyImmediate(outside);
    SceneObject* copy = Instantiate(root);
    auto* copyProbe = copy->GetComponent<Probe>();
    EXPECT_EQ(copyProbe->anchor, nullptr);
    EXPECT_EQ(copyProbe->friends[1], nullptr);
}

TEST_F(InstantiateTest, EverythingWakesAfterTheWholeTreeHasItsFields) {
    SceneObject* copy = Instantiate(root);
    auto* copyProbe = copy->GetComponent<Probe>();
    const auto copyChildProbes =
        copy->GetTransform().GetChild(0)->GetSceneObject().GetComponents<Probe>();

    // Each Awake already saw its partner's fields, set after the partner was created.
    EXPECT_EQ(copyProbe->partnerAtAwake, 3);
    EXPECT_EQ(copyChildProbes[0]->partnerAtAwake, 1);
    // Parents wake before children, and each probe gets Awake and OnEnable together before the
    // next one's turn. The child has two probes and so appears twice.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Awake Root(Clone)", "OnEnable Root(Clone)", "Awake Child",
                                        "OnEnable Child", "Awake Child", "OnEnable Child"}));
    Journal().clear();
    // Start does not run during the copy but waits for the next frame, and then runs once.
    world.Tick(0.016f);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Start Root(Clone)"), 1);
}

TEST_F(InstantiateTest, CopiesOfInactiveObjectsOrUnderInactiveParentsStayAsleep) {
    SceneObject* holder = SceneObject::Create("Holder");
    holder->SetActive(false);
    Journal().clear();
    SceneObject* copy = Instantiate(root, &holder->GetTransform());
    // The copy is active itself but sits under an inactive parent, so none of its callbacks may
    // run yet.
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(copy->ActiveInHierarchy());
    holder->SetActive(true);
    // Switching the parent on wakes the copy late, again beginning with its top object.
    EXPECT_EQ(Journal().front(), "Awake Root(Clone)");

    child->SetActive(false);
    Journal().clear();
    SceneObject* second = Instantiate(root);
    // The copy takes over the child's own inactive flag, so only the root's probe wakes.
    EXPECT_FALSE(second->GetTransform().GetChild(0)->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Root(Clone)", "OnEnable Root(Clone)"}));
}

// `expectedLocal` is relative to the new parent, or to the world when there is none.
struct PlacementCase {
    const char* name;
    bool withParent;
    bool worldPositionStays;
    Vector3 expectedLocal;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class InstantiatePlacementTest : public SerializeFixture,
                                 public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(InstantiatePlacementTest, PlacesTheCopy) {
    const PlacementCase& c = GetParam();
    // The original sits at world (4, 0, 0): local (1, 0, 0) under a parent at (3, 0, 0).
    SceneObject* holder = SceneObject::Create("Holder");
    holder->GetTransform().SetLocalPosition({3, 0, 0});
    SceneObject* original = SceneObject::Create("Original", &holder->GetTransform());
    original->GetTransform().SetLocalPosition({1, 0, 0});
    // The new parent at (10, 0, 0), scaled by 2.
    SceneObject* target = SceneObject::Create("Target");
    target->GetTransform().SetLocalPosition({10, 0, 0});
    target->GetTransform().SetLocalScale({2, 2, 2});

    SceneObject* copy = Instantiate(original, c.withParent ? &target->GetTransform() : nullptr,
                                    c.worldPositionStays);
    EXPECT_EQ(copy->GetTransform().Parent(), c.withParent ? &target->GetTransform() : nullptr);
    const Vector3 local = copy->GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, c.expectedLocal.x, 1e-5f);
    EXPECT_NEAR(local.y, c.expectedLocal.y, 1e-5f);
    EXPECT_NEAR(local.z, c.expectedLocal.z, 1e-5f);
}

// Under the parent at x = 10 with scale 2, keeping the world position of 4 needs a local x of (4 -
// 10) / 2 = -3. Otherwise the local value of 1 is taken over unchanged. Without a parent the copy
// lands at world x = 4 even though `worldPositionStays` is false, not at the original's local 1.
INSTANTIATE_TEST_SUITE_P(
    Placements, InstantiatePlacementTest,
    ::testing::Values(PlacementCase{"KeepsLocalValuesUnderParent", true, false, {1, 0, 0}},
                      PlacementCase{"KeepsWorldPoseUnderParent", true, true, {-3, 0, 0}},
                      PlacementCase{"TakesWorldPoseWithoutParent", false, false, {4, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerializeFixture, TemplateCopiesResolveFileIdsAndKeepTemplateNames) {
    const auto tmpl = Engine::Resources::Load<Engine::Template>("Templates/Pair");
    ASSERT_NE(tmpl, nullptr);
    LogCapture log;
    SceneObject* holder = SceneObject::Create("Holder");
    // Two copies of one template live side by side, so an id from the file must lead to the object
    // within its own copy and not to the other one.
    Probe* first = Instantiate<Probe>(tmpl, &holder->GetTransform());
    Probe* second = Instantiate<Probe>(tmpl, &holder->GetTransform());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Owner()->Name(), "Pair(Clone)");
    EXPECT_EQ(first->Owner()->GetTransform().Parent(), &holder->GetTransform());

    auto* firstChild =
        first->Owner()->GetTransform().Find("Right")->GetSceneObject().GetComponent<Probe>();
    auto* secondChild =
        second->Owner()->GetTransform().Find("Right")->GetSceneObject().GetComponent<Probe>();
    EXPECT_EQ(first->partner, firstChild);
    EXPECT_EQ(second->partner, secondChild);
    EXPECT_EQ(firstChild->partner, first) << "a reference back to an object earlier in the file";
    // The probes see each other's values, 10 and 20, so references forwards and backwards in the
    // file are both in place before anything wakes.
    EXPECT_EQ(firstChild->partnerAtAwake, 10);
    EXPECT_EQ(first->partnerAtAwake, 20);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(SerializeFixture, TemplateRotationsReadAsEulerAnglesOrQuaternions) {
    const auto tmpl = Engine::Resources::Load<Engine::Template>("Templates/Pair");
    ASSERT_NE(tmpl, nullptr);
    SceneObject* copy = Instantiate(tmpl);
    const Engine::Transform& left = copy->GetTransform();
    const Engine::Transform& right = *left.Find("Right");
    const Engine::Quaternion expected = Engine::Quaternions::Euler(0, 90, 0);
    // Both rotations are a quarter turn about Y. For quaternions of length one a dot product of 1
    // means the same rotation, which allows for small rounding differences.
    EXPECT_NEAR(glm::dot(left.LocalRotation(), expected), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(right.LocalRotation(), expected), 1.0f, 1e-6f);
    EXPECT_EQ(right.LocalPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(right.LocalScale(), Vector3(3, 3, 3));
}

TEST_F(SerializeFixture, AskingForAComponentTheTemplateRootLacksGivesNullAndNoCopy) {
    const auto tmpl = Engine::Resources::Load<Engine::Template>("Templates/Pair");
    LogCapture log;
    // The count is taken before the call so that a copy made on the way and not removed again
    // would show up.
    const std::size_t before = world.ObjectCount();
    EXPECT_EQ(Instantiate<AllFields>(tmpl), nullptr);
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Templates/Pair.json"), 1u);
    EXPECT_TRUE(Journal().empty()) << "nothing of the discarded copy woke";
}

TEST_F(SerializeFixture, NullOriginalsGiveNull) {
    LogCapture log;
    // The casts choose between the forms for an object and for a component; each gives a warning
    // of its own, two in all.
    EXPECT_EQ(Instantiate(static_cast<SceneObject*>(nullptr)), nullptr);
    EXPECT_EQ(Instantiate(static_cast<Probe*>(nullptr)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    // A null template comes from a load that has already warned.
    EXPECT_EQ(Instantiate(std::shared_ptr<Engine::Template>()), nullptr);
    EXPECT_EQ(Instantiate<Probe>(std::shared_ptr<Engine::Template>()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

// Protects the list of behaviours to update while entries are removed, switched off and added
// again: no survivor may be skipped or updated twice in a frame.
TEST_F(InstantiateTest, SurvivorsOfManyDestroyedCopiesUpdateOncePerFrame) {
    std::vector<Probe*> copies;
    // Each call copies the whole root with its child, but returns only the root's probe, whose
    // updates are counted.
    for (int i = 0; i < 10; ++i)
        copies.push_back(Instantiate(rootProbe));
    world.Tick(0.016f);
    // Seven of ten go (the world tidies its list of live behaviours on the way), one is
    // switched off and on again while the holes are there.
    for (int i = 0; i < 7; ++i)
        Engine::DestroyImmediate(copies[i]->Owner());
    // Off and on between two frames must not enter the probe twice, so it ends with 2 updates and
    // not 3.
    copies[8]->SetEnabled(false);
    copies[8]->SetEnabled(true);
    copies[9]->SetEnabled(false);
    world.Tick(0.016f);
    EXPECT_EQ(copies[7]->updates, 2);
    EXPECT_EQ(copies[8]->updates, 2);
    // Switched off before the second frame, this probe keeps the single update of the first.
    // Switched on again, it gets its second in the third frame, while the untouched one reaches 3.
    EXPECT_EQ(copies[9]->updates, 1);
    copies[9]->SetEnabled(true);
    world.Tick(0.016f);
    EXPECT_EQ(copies[7]->updates, 3);
    EXPECT_EQ(copies[9]->updates, 2);
}

}  // namespace
}  // namespace SerializeTest
