/*
 * Loads an object with a body and three colliders from JSON text, checks that the authored fields
 * arrive in the components, and then lets two copies fall. The first copy comes from the template
 * and the second from the live first copy, so both ways of instantiating must yield a working
 * body.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Template.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

constexpr const char* SPRINKLE = R"({
  "name": "Sprinkle",
  "layer": 16,
  "transform": {"localPosition": [0, 3, 0]},
  "components": [
    {"type": "Engine.Rigidbody", "fields": {"mass": 0.2, "drag": 1.5, "useGravity": true,
                                             "isKinematic": false, "interpolation": 1}},
    {"type": "Engine.BoxCollider", "fields": {"size": [0.1, 0.3, 0.1], "center": [0, 0.05, 0]}},
    {"type": "Engine.SphereCollider", "fields": {"radius": 0.4, "isTrigger": true}},
    {"type": "Engine.MeshCollider", "fields": {"convex": true}}
  ]
})";

class PhysicsTemplateTest : public PhysicsTest {
protected:
    // The template names its components by type string, so they have to be registered before it is
    // parsed.
    void SetUp() override { RegisterPhysicsComponents(); }
};

TEST_F(PhysicsTemplateTest, AuthoredFieldsLoadAndEveryCopySimulates) {
    LogCapture log;
    const auto sprinkle = Template::Parse(SPRINKLE, "Sprinkle.json");
    ASSERT_TRUE(sprinkle);
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, Motion::Static);
    SceneObject* first = Instantiate(sprinkle);
    ASSERT_TRUE(first);
    // Counted after parsing and instantiating, so neither may warn.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    const auto* body = first->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->Mass(), 0.2f);
    EXPECT_FLOAT_EQ(body->Drag(), 1.5f);
    EXPECT_EQ(body->Interpolation(), RigidbodyInterpolation::Interpolate);
    const auto* box = first->GetComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), Vector3(0.1f, 0.3f, 0.1f));
    EXPECT_EQ(box->Center(), Vector3(0, 0.05f, 0));
    // The trigger sphere reaches 0.4 below the origin, further than the box. Were it solid, the
    // copies would rest at 0.4 instead of 0.1.
    EXPECT_TRUE(first->GetComponent<SphereCollider>()->IsTrigger());
    EXPECT_FLOAT_EQ(first->GetComponent<SphereCollider>()->Radius(), 0.4f);
    EXPECT_TRUE(first->GetComponent<MeshCollider>()->Convex());

    SceneObject* second = Instantiate(first);
    // Moved 2 units aside so that the copies do not land on each other.
    second->GetTransform().SetPosition({2, 3, 0});
    Run(150);
    for (SceneObject* copy : {first, second}) {
        // The box reaches from 0.1 below the origin to 0.2 above it.
        EXPECT_NEAR(PositionOf(copy).y, 0.1f, 0.02f) << copy->Name();
    }
}

}  // namespace
