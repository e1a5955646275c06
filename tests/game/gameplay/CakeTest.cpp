// The cake's match and the materials it gives its renderer.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/render/Cake.h"
#include "game/render/CakeRenderer.h"
#include "game/render/CakeSurface.h"
#include "tests/game/gameplay/ScriptedStep.h"

namespace Tavi {
namespace {

using Testing::ScriptedStep;

// Builds a surface under the cake with one scripted step for each score. Init comes last because
// it gathers the steps that exist at that moment; an empty list gives a surface without steps.
CakeSurface* SurfaceWithScores(Engine::Transform& cake, std::initializer_list<float> scores) {
    auto* object = Engine::SceneObject::Create("Surface", &cake);
    auto* surface = object->AddComponent<CakeSurface>();
    for (float score : scores) {
        auto* step = Engine::SceneObject::Create("Step", &object->GetTransform())
                         ->AddComponent<ScriptedStep>();
        step->score = score;
    }
    surface->Init(false, false);
    return surface;
}

// The scores add up to 1 + 0 + 0.5 + 0.5 = 2 over four steps, so the match is 0.5. Averaging each
// surface first would give (1 + 1/3) / 2, about 0.67, and fail.
TEST(Cake, MatchWeightsEveryStepEquallyWhateverItsSurface) {
    Engine::World world;
    auto* cake = Engine::SceneObject::Create("Cake")->AddComponent<Cake>();
    cake->surfaces = {SurfaceWithScores(cake->GetTransform(), {1}),
                      SurfaceWithScores(cake->GetTransform(), {0, 0.5f, 0.5f})};
    cake->CaclMath();
    EXPECT_FLOAT_EQ(cake->Match(), 2.0f / 4);
}

// The step count is the divisor of the average, so a cake without steps needs a defined result,
// which is 0.
TEST(Cake, CakeWithoutStepsMatchesNothing) {
    Engine::World world;
    auto* cake = Engine::SceneObject::Create("Cake")->AddComponent<Cake>();
    cake->surfaces = {SurfaceWithScores(cake->GetTransform(), {})};
    cake->CaclMath();
    EXPECT_EQ(cake->Match(), 0);
}

TEST(Cake, RendererGetsTheMeshesAndItsOwnTintedMaterials) {
    Engine::World world;
    auto* cake = Engine::SceneObject::Create("Cake")->AddComponent<Cake>();
    cake->cakeMesh = std::make_shared<Engine::Mesh>();
    cake->shadowMesh = std::make_shared<Engine::Mesh>();
    cake->colliderMesh = std::make_shared<Engine::Mesh>();
    // The collider mesh gets one real triangle, unlike the two empty meshes, so that the triangle
    // count checked below shows its geometry arrived.
    const Engine::Vector3 triangle[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    cake->colliderMesh->SetVertices(triangle);
    cake->colliderMesh->SetTriangles(std::vector<int>{0, 1, 2});
    cake->cakeTexture = std::make_shared<Engine::Texture2D>(2, 2);
    cake->toppingTexture = std::make_shared<Engine::Texture2D>(2, 2);
    cake->cakeColor = Engine::Color(0.9f, 0.8f, 0.7f, 1);
    cake->cakeTextureOffset = {0.1f, 0.2f};
    cake->toppingTextureScale = {6, 2};

    auto* object = Engine::SceneObject::Create("CakeRenderer", &cake->GetTransform());
    auto* renderer = object->AddComponent<CakeRenderer>();
    // The renderer's parts are wired by hand and must all be in place before UpdateColors hands
    // out meshes and materials through them.
    renderer->cake = object->AddComponent<Engine::MeshRenderer>();
    renderer->cakeMesh = object->AddComponent<Engine::MeshFilter>();
    renderer->meshCollider = object->AddComponent<Engine::MeshCollider>();
    auto* board = Engine::SceneObject::Create("Disk", &object->GetTransform());
    renderer->disk = board->AddComponent<Engine::MeshRenderer>();
    auto* shadow = Engine::SceneObject::Create("Shadow", &object->GetTransform());
    renderer->shadowMesh = shadow->AddComponent<Engine::MeshFilter>();

    // These two serve as templates. They are const and are compared by address below, because the
    // renderer must end up with materials of its own: tinting a shared one would recolour every
    // other user of it.
    const Engine::Material cakeMaterial(nullptr);
    const Engine::Material diskMaterial(nullptr);
    // Besides filling the renderer, this call makes the cake remember it, which Renderer() and
    // Disk() are checked for next.
    cake->UpdateColors(*renderer, cakeMaterial, diskMaterial);

    EXPECT_EQ(cake->Renderer(), renderer);
    EXPECT_EQ(cake->Disk(), renderer->Disk());
    EXPECT_EQ(renderer->CakeMesh()->SharedMesh(), cake->cakeMesh);
    EXPECT_EQ(renderer->ShadowMesh()->SharedMesh(), cake->shadowMesh);
    ASSERT_NE(renderer->MeshCollider()->SharedMesh(), nullptr);
    EXPECT_EQ(renderer->MeshCollider()->SharedMesh()->TriangleCount(), 1);
    const auto& body = renderer->Cake()->SharedMaterial();
    ASSERT_NE(body.get(), &cakeMaterial);
    EXPECT_EQ(body->GetTexture("_CakeTex"), cake->cakeTexture);
    EXPECT_EQ(body->GetTexture("_ToppingTex"), cake->toppingTexture);
    EXPECT_EQ(body->GetColor("_CakeColor"), cake->cakeColor);
    // The test sets no topping colour, so this is the default. The same goes for the cake
    // texture's scale of (1, 1) and the board's colour below.
    EXPECT_EQ(body->GetColor("_ToppingColor"), Engine::Color::FromBytes(229, 229, 229));
    EXPECT_EQ(body->GetTextureOffset("_CakeTex"), Engine::Vector2(0.1f, 0.2f));
    EXPECT_EQ(body->GetTextureScale("_CakeTex"), Engine::Vector2(1, 1));
    // The cake texture's scale and the topping's differ, which shows that each texture slot
    // receives its own values.
    EXPECT_EQ(body->GetTextureScale("_ToppingTex"), Engine::Vector2(6, 2));
    EXPECT_EQ(renderer->Disk()->SharedMaterial()->Color(), Engine::Color::FromBytes(226, 172, 199));
    EXPECT_NE(renderer->Disk()->SharedMaterial().get(), &diskMaterial);
}

}  // namespace
}  // namespace Tavi
