/*
 * Builds a small lit scene in code: a board, a cake and a topping stacked on the y axis, one light
 * and three cameras. The shadow camera looks along the light, the background camera draws a
 * gradient, and the main camera draws the bodies over it. Build registers the game's shaders
 * first, because the helpers look them up by name.
 */
#include "app/StartupScene.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/framework/Layers.h"
#include "game/render/GradientBackground.h"
#include "game/render/RenderShaders.h"
#include "game/render/ShadowCaster.h"

namespace Frosting {
namespace {
using namespace Engine;

// Shared by the light and the shadow camera; if they differed, the shadows would not match the
// shading.
const Quaternion kLightRotation = Quaternions::Euler(50, 35, 0);

void AddBody(const char* name, std::shared_ptr<Mesh> mesh, const Color& color,
             const Vector3& position) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto material = std::make_shared<Material>(Shader::Find("Tavi/LitShadowed"));
    material->SetColor(color);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

void AddBackgroundCamera() {
    SceneObject* object = SceneObject::Create("Background Camera");
    // The object stays inactive until the component's fields are filled, so the component does not
    // wake with its camera and shader unset.
    object->SetActive(false);
    Camera* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetFarClipPlane(200);
    camera->SetCullingMask(Tavi::Layers::BackgroundMask);
    camera->SetDepth(-2);
    auto* background = object->AddComponent<Tavi::GradientBackground>();
    background->camera = camera;
    background->shader = Shader::Find("VertexColor");
    background->gradient =
        Gradient::TwoColor(Color::FromBytes(255, 190, 210), Color::FromBytes(255, 243, 232));
    object->SetActive(true);
}

void AddShadowCamera() {
    SceneObject* object = SceneObject::Create("Shadow Camera");
    object->SetActive(false);
    object->GetTransform().SetRotation(kLightRotation);
    // Steps back 12 units against the light's direction from a point near the middle of the stack,
    // which is 1.75 high. The stack then lies between the clip planes at 1 and 30.
    object->GetTransform().SetPosition(Vector3(0, 0.8f, 0) -
                                       object->GetTransform().Forward() * 12.0f);
    Camera* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // Half the height of the view: 7 units in all, enough for the board, which is 4.8 across.
    camera->SetOrthographicSize(3.5f);
    camera->SetNearClipPlane(1);
    camera->SetFarClipPlane(30);
    camera->SetCullingMask(~static_cast<std::uint32_t>(Tavi::Layers::BackgroundMask));
    camera->SetDepth(-3);
    auto* caster = object->AddComponent<Tavi::ShadowCaster>();
    caster->shader = Shader::Find("Tavi/ShadowDepth");
    object->SetActive(true);
}

void AddMainCamera() {
    SceneObject* object = SceneObject::Create("Main Camera");
    object->GetTransform().SetPosition({0, 5.5f, -9.5f});
    object->GetTransform().LookAt({0, 0.9f, 0});
    Camera* camera = object->AddComponent<Camera>();
    camera->SetFieldOfView(45);
    // Clears depth only, so the gradient already drawn stays visible behind the cake.
    camera->SetClearFlags(CameraClearFlags::Depth);
    camera->SetCullingMask(~static_cast<std::uint32_t>(Tavi::Layers::BackgroundMask));
}
}  // namespace

void StartupScene::Build() {
    Tavi::RenderShaders::Register();
    AddBackgroundCamera();
    AddShadowCamera();
    AddMainCamera();
    SceneObject* light = SceneObject::Create("Light");
    light->GetTransform().SetRotation(kLightRotation);
    light->AddComponent<Light>()->SetIntensity(0.8f);

    AddBody("Board", MeshPrimitives::Cylinder(2.4f, 0.15f, 64), Color::FromBytes(226, 172, 199),
            {0, 0, 0});
    // Each body stands on the one below: the board is 0.15 high, so the cake starts there, and
    // 0.15 + 1.4 puts the topping at 1.55. The topping's radius is 0.05 larger, which gives it a
    // slight overhang.
    AddBody("Cake", MeshPrimitives::Cylinder(1.5f, 1.4f, 64), Color::FromBytes(245, 222, 179),
            {0, 0.15f, 0});
    AddBody("Topping", MeshPrimitives::Cylinder(1.55f, 0.2f, 64), Color::FromBytes(250, 250, 250),
            {0, 1.55f, 0});
}

}  // namespace Frosting
