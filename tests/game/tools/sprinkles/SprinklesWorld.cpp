/*
 * Builds the scene the sprinkle tests run in and gives them the means to drive it. SetUp registers
 * the components and lays down the cake and the table; a test then makes a surface, makes a set on
 * it, and steps the world. MakeSurface has to come before MakeSet, because the set's step begins
 * with the display that the latest surface left in the shared member. Pieces reads the results
 * back from the set's group.
 */
#include "tests/game/tools/sprinkles/SprinklesWorld.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Layers.h"
#include "game/render/CakeComponents.h"
#include "game/render/CakeSurface.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "game/tools/sprinkles/Sprinkles.h"
#include "game/tools/sprinkles/SprinklesComponents.h"

namespace Tavi::Testing {

namespace {

Engine::SceneObject* StaticBox(const char* name, const Engine::Vector3& center,
                               const Engine::Vector3& size, int layer) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(center);
    object->AddComponent<Engine::BoxCollider>()->SetSize(size);
    return object;
}

}  // namespace

void SprinklesWorld::SetUp() {
    Engine::RegisterPhysicsComponents();
    RegisterCakeComponents();
    RegisterSprinklesComponents();
    // Pieces on this layer pass through one another.
    Engine::Physics::IgnoreLayerCollision(Layers::NoCollideSprinkle, Layers::NoCollideSprinkle);
    // Centred at half its height, the cake reaches from 0 to TOP; the table, 1 thick and centred
    // at -0.5, has its top at 0, so the cake stands on it.
    cakeBody = StaticBox("Cake body", {0, TOP / 2, 0},
                         {CAKE_HALF_WIDTH * 2, TOP, CAKE_HALF_WIDTH * 2}, Layers::CakeSurface);
    table = StaticBox("Table", {0, -0.5f, 0}, {40, 1, 40}, Layers::Background);
}

CakeSurface* SprinklesWorld::MakeSurface(float radius) {
    Engine::SceneObject* object = Engine::SceneObject::Create(radius > 0 ? "Side" : "Top");
    auto* surface = object->AddComponent<CakeSurface>();
    if (radius > 0) {
        surface->type = CakeSurface::Type::Round;
        object->GetTransform().SetLocalPosition({0, TOP / 2, -radius});
    } else {
        // Local -z points up, away from the cake.
        object->GetTransform().SetLocalPosition({0, TOP, 0});
        object->GetTransform().SetLocalEulerAngles({90, 0, 0});
    }
    // Each call replaces the display, so a test with several surfaces should make each set before
    // the next surface.
    display = &Engine::SceneObject::Create("Display", &object->GetTransform())->GetTransform();
    return surface;
}

Sprinkles* SprinklesWorld::MakeSet(CakeSurface& surface, int count, Engine::Transform* step) {
    if (!step)
        step = &Engine::SceneObject::Create("Step", &surface.GetTransform())->GetTransform();
    Engine::SceneObject* setObject = Engine::SceneObject::Create("Set", step);

    Engine::SceneObject* piece = Engine::SceneObject::Create("Piece", &setObject->GetTransform());
    // The template stays inactive; it sits below the set itself and not in the group, so Pieces
    // does not count it.
    piece->SetActive(false);
    auto* body = piece->AddComponent<Engine::Rigidbody>();
    piece->AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(1));
    auto* sprinkle = piece->AddComponent<SprinkleObject>();
    sprinkle->rigidbody = body;

    // Awake runs when the set is added, so the templates are in place first.
    Engine::SceneObject* holder = Engine::SceneObject::Create("Holder");
    // The inactive holder keeps the set inactive while its fields are filled in; afterwards the
    // set moves back below its step.
    holder->SetActive(false);
    setObject->GetTransform().SetParent(&holder->GetTransform(), false);
    auto* set = setObject->AddComponent<Sprinkles>();
    set->objects = {sprinkle};
    // Constant curves take chance out of size and turn, so tests can expect exact positions and
    // radii.
    for (Engine::AnimationCurve* size : {&set->objectSizeX, &set->objectSizeY, &set->objectSizeZ})
        *size = Engine::AnimationCurve::Constant(0, 1, PIECE_SCALE);
    for (Engine::AnimationCurve* turn : {&set->rotationX, &set->rotationY, &set->rotationZ})
        *turn = Engine::AnimationCurve::Constant(0, 1, 0);
    set->radius = 0;
    set->count = count;
    setObject->GetTransform().SetParent(step, false);
    holder->SetActive(true);
    set->OnStepBegan(&surface, *display);
    return set;
}

std::vector<SprinkleObject*> SprinklesWorld::Pieces(const Sprinkles& set) const {
    std::vector<SprinkleObject*> found;
    if (!set.Group())
        return found;
    for (Engine::Transform* child : set.Group()->GetTransform().Children()) {
        // The group can hold other children, such as the character's head, so only those with a
        // SprinkleObject count.
        if (auto* piece = child->GetSceneObject().GetComponent<SprinkleObject>())
            found.push_back(piece);
    }
    return found;
}

void SprinklesWorld::Run(float seconds) {
    // The margin absorbs rounding in the summed frame times, which could otherwise add a frame. A
    // time that is not a whole number of frames is rounded up: 0.02 s takes two.
    for (float t = 0; t < seconds - 1e-5f; t += FRAME)
        world.Tick(FRAME);
}

}  // namespace Tavi::Testing
