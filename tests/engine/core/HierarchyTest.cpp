/*
 * Exercises transform parenting, activity, component lookup, destruction and type names through
 * the engine's public calls. Each test first builds its own World, because SceneObject::Create
 * takes no world argument and needs a current one. Objects are then linked through their
 * transforms, and the checks read the outcome back from positions, lookups or Ref handles. The
 * destruction tests drive time by hand with Tick, since a plain Destroy takes effect only inside a
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Carries no data or overrides, so a lookup that finds one can only have found what the test
// itself added.
class Marker : public Component {};

TEST(Transforms, ChildWorldPlacementFollowsParent) {
    World world;
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    parent->GetTransform().SetLocalPosition({1, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the yaw of 90 turns
    // it to (2, 0, 0), and the parent's position makes it (3, 0, 0).
    ExpectNear(child->GetTransform().Position(), {3, 0, 0});
    ExpectNear(child->GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child->GetTransform().InverseTransformPoint({3, 0, 0}), {0, 0, 0});
    // Setting a world position solves for the local one: taking off the parent's position leaves
    // (0, 0, 4), undoing the yaw gives (-4, 0, 0), and halving for the scale gives (-2, 0, 0).
    child->GetTransform().SetPosition({1, 0, 4});
    ExpectNear(child->GetTransform().LocalPosition(), {-2, 0, 0});
}

TEST(Transforms, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked) {
    World world;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    a->GetTransform().SetPosition({5, 0, 0});
    b->GetTransform().SetPosition({1, 1, 1});
    // With true the world position is held and the local one recomputed: on x, 1 - 5 = -4.
    b->GetTransform().SetParent(&a->GetTransform(), true);
    ExpectNear(b->GetTransform().Position(), {1, 1, 1});
    ExpectNear(b->GetTransform().LocalPosition(), {-4, 1, 1});
    // With false the local values are held, so (-4, 1, 1), now without a parent, becomes the world
    // position.
    b->GetTransform().SetParent(nullptr, false);
    ExpectNear(b->GetTransform().Position(), {-4, 1, 1});
}

TEST(Transforms, ParentCannotBecomeChildOfItsDescendant) {
    World world;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", &a->GetTransform());
    // This would close a loop, so the call must leave both existing links as they were.
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());
}

TEST(Transforms, SiblingOrderAndFindByPath) {
    World world;
    SceneObject* root = SceneObject::Create("root");
    auto* first = SceneObject::Create("first", &root->GetTransform());
    auto* second = SceneObject::Create("second", &root->GetTransform());
    SceneObject::Create("leaf", &second->GetTransform());
    EXPECT_EQ(root->GetTransform().GetChild(0), &first->GetTransform());
    second->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform().GetChild(0), &second->GetTransform());
    // Moving second to the front pushed first from index 0 to 1.
    EXPECT_EQ(first->GetTransform().GetSiblingIndex(), 1);
    EXPECT_NE(root->GetTransform().Find("second/leaf"), nullptr);
    EXPECT_EQ(root->GetTransform().Find("first/leaf"), nullptr);
    // Root has two children, so index 5 is out of range and yields null.
    EXPECT_EQ(root->GetTransform().GetChild(5), nullptr);
}

TEST(Activation, ActiveInHierarchyNeedsEveryAncestorActive) {
    World world;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", &a->GetTransform());
    SceneObject* c = SceneObject::Create("c", &b->GetTransform());
    a->SetActive(false);
    EXPECT_FALSE(c->ActiveInHierarchy());
    // An inactive ancestor changes only the combined state; the object's own flag stays true.
    EXPECT_TRUE(c->ActiveSelf());
    a->SetActive(true);
    b->SetActive(false);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_FALSE(c->ActiveInHierarchy());
    // Leaving the inactive b for the active a is enough to make c active again, with no SetActive
    // call on c.
    c->GetTransform().SetParent(&a->GetTransform());
    EXPECT_TRUE(c->ActiveInHierarchy());
}

TEST(Components, LookupsHonourActivity) {
    World world;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", &a->GetTransform());
    Marker* marker = b->AddComponent<Marker>();
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), marker);
    // The upward search begins at the component's own object, so it returns b's transform and not
    // a's.
    EXPECT_EQ(marker->GetComponentInParent<Transform>(), &b->GetTransform());
    b->SetActive(false);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    // Passing true makes the search include inactive objects, which are skipped by default.
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true), marker);
    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Marker>(true), marker);
}

TEST(Destroy, RefsTestFalseOnlyOnceTheObjectIsRemoved) {
    World world;
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    Ref<SceneObject> parentRef = parent;
    Ref<Marker> markerRef = child->AddComponent<Marker>();
    Destroy(parent);
    EXPECT_TRUE(parentRef);  // deferred to the end of the frame
    // Removing the parent takes its child and the child's component along, so both refs go null
    // and no object remains.
    world.Tick(0.016f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(markerRef);
    EXPECT_TRUE(markerRef == nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(Destroy, ImmediateAndDelayedDestroy) {
    World world;
    Ref<SceneObject> now = SceneObject::Create("now");
    Ref<SceneObject> later = SceneObject::Create("later");
    DestroyImmediate(now.Get());
    EXPECT_FALSE(now);
    // The delay runs on ticked time: 20 ticks of 0.02 s reach 0.4 s, short of 0.5, and 10 more
    // reach 0.6 s.
    Destroy(later.Get(), 0.5f);
    for (int i = 0; i < 20; ++i)
        world.Tick(0.02f);
    EXPECT_TRUE(later);
    for (int i = 0; i < 10; ++i)
        world.Tick(0.02f);
    EXPECT_FALSE(later);
}

TEST(Destroy, ComponentAloneLeavesItsObject) {
    World world;
    SceneObject* object = SceneObject::Create("o");
    Ref<Marker> marker = object->AddComponent<Marker>();
    Destroy(marker.Get());
    world.Tick(0.016f);
    EXPECT_FALSE(marker);
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    LogCapture log;
    // An object must keep its Transform, so the request is refused with one warning and the
    // component stays.
    DestroyImmediate(&object->GetTransform());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_NE(object->GetComponent<Transform>(), nullptr);
}

TEST(Destroy, RefToRecycledSlotStaysNull) {
    World world;
    Ref<SceneObject> old = SceneObject::Create("old");
    DestroyImmediate(old.Get());
    // Many new objects give the freed slot a chance to be used again; the old ref must not start
    // pointing at a newcomer.
    for (int i = 0; i < 100; ++i)
        SceneObject::Create("new");
    EXPECT_FALSE(old);
}

TEST(Types, FullTypeNameUsesDots) {
    World world;
    Marker* marker = SceneObject::Create("o")->AddComponent<Marker>();
    EXPECT_EQ(TypeNameOf<Engine::Transform>(), "Engine.Transform");
    // Marker sits in an unnamed namespace, whose spelling in a type name depends on the compiler,
    // so only the last part is checked.
    EXPECT_NE(marker->TypeName().find("Marker"), std::string_view::npos);
}

}  // namespace
