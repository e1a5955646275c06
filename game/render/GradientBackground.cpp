/*
 * Keeps one child quad whose vertex colours show color0 at the bottom and color1 at the top.
 * Reset, the setters and the fade routine write those two fields, and CreateOrGetBackgroundObject
 * turns them into a new mesh and refits the quad to the camera. The quad object is made on first
 * use and then reused.
 */
#include "game/render/GradientBackground.h"

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/framework/Layers.h"

namespace Tavi {
using namespace Engine;

void GradientBackground::OnEnable() {
    Reset();
}

void GradientBackground::OnDisable() {
    // A fade cut off here does not resume: OnEnable goes through Reset, which takes both colours
    // from `gradient` again.
    StopRoutine(fade_);
}

void GradientBackground::Reflect(Reflector& r) {
    r.Field("camera", camera);
    r.Field("gradient", gradient);
    r.Field("shader", shader);
}

void GradientBackground::Reset() {
    color0 = gradient.Evaluate(0);
    color1 = gradient.Evaluate(1);
    CreateOrGetBackgroundObject();
}

void GradientBackground::SetGradient(const Gradient& value) {
    gradient = value;
    color0 = gradient.Evaluate(0);
    color1 = gradient.Evaluate(1);
    UpdateGradient();
}

void GradientBackground::SetGradientColor(const Color& bottom, const Color& top) {
    color0 = bottom;
    color1 = top;
    UpdateGradient();
}

void GradientBackground::UpdateGradient() {
    CreateOrGetBackgroundObject();
}

// Starts from the colours shown now, so a fade that interrupts another does not jump. `gradient`
// itself is left alone, so a later Reset returns to the old gradient, not to the target.
void GradientBackground::FadeTo(const Gradient& target) {
    // Two running fades would both write color0 and color1, so the old one has to end first.
    StopRoutine(fade_);
    fade_ = StartRoutine(Fade(color0, color1, target.Evaluate(0), target.Evaluate(1)));
}

Routine GradientBackground::Fade(Color from0, Color from1, Color to0, Color to1) {
    float elapsed = 0;
    while (true) {
        // The clamp makes the last pass land exactly on the target colours, however long the final
        // frame was. At 0.25 s the mix is a quarter target and three quarters start.
        const float t = Mathf::Clamp01(elapsed / FADE_DURATION);
        color0 = to0 * t + from0 * (1 - t);
        color1 = to1 * t + from1 * (1 - t);
        UpdateGradient();
        if (t >= 1)
            break;
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
    }
}

SceneObject* GradientBackground::CreateOrGetBackgroundObject() {
    if (!bgObj)
        bgObj = CreateGradientObject(DISTANCE);
    // The colours live in the vertices, so a colour change needs a new mesh; the scale is set
    // again with it, which also picks up a changed camera size.
    bgObj->GetComponent<MeshFilter>()->SetMesh(CreateMesh(color0, color1));
    SetMeshLocalScale();
    return bgObj.Get();
}

SceneObject* GradientBackground::CreateGradientObject(float distance) {
    SceneObject* object = SceneObject::Create("GradientBackgroundObject", &GetTransform());
    Transform& transform = object->GetTransform();
    transform.SetLocalRotation(Quaternions::Identity());
    transform.SetLocalPosition({0, 0, distance});
    object->SetLayer(Layers::Background);
    object->AddComponent<MeshFilter>();
    object->AddComponent<MeshRenderer>();
    // Passing the transform directs the settings to the quad; with null they would go to this
    // component's own object.
    CreateMeshRenderer(&transform);
    return object;
}

void GradientBackground::CreateMeshRenderer(Transform* transform) {
    SceneObject& target = transform ? transform->GetSceneObject() : GetSceneObject();
    MeshRenderer* renderer = target.GetComponent<MeshRenderer>();
    if (!renderer)
        renderer = target.AddComponent<MeshRenderer>();
    renderer->SetShadowCasting(ShadowCastingMode::Off);
    renderer->SetReceiveShadows(false);
    std::shared_ptr<Shader> quadShader = shader ? shader : Shader::Find("VertexColor");
    renderer->SetMaterial(std::make_shared<Material>(quadShader));
}

void GradientBackground::SetMeshLocalScale() {
    Camera* view = ViewCamera();
    if (!view || !bgObj)
        return;
    view->ResetAspect();
    const float h = view->OrthographicSize();
    // The orthographic size is half the view height. With size 5 and aspect 0.5 the unit quad
    // becomes 5 wide and 10 high.
    bgObj->GetTransform().SetLocalScale({2 * h * view->Aspect(), 2 * h, 0});
}

Camera* GradientBackground::ViewCamera() {
    // An authored camera wins; otherwise one on the same object is looked up once and kept. While
    // none is found, each call searches and warns again.
    if (!camera) {
        camera = GetComponent<Camera>();
        if (!camera)
            Log::Warning("GradientBackground: no camera to fill");
    }
    return camera.Get();
}

std::shared_ptr<Mesh> GradientBackground::CreateMesh(const Color& bottom, const Color& top) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 vertices[] = {
        {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const Color colors[] = {bottom, bottom, top, top};
    const Vector3 normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const Vector2 uv[] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    // Corners run bottom left, bottom right, top right, top left. Both triangles wind clockwise
    // seen from negative z, the side the normals point to.
    const int triangles[] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetNormals(normals);
    mesh->SetUv(uv);
    mesh->SetTriangles(triangles);
    return mesh;
}

}  // namespace Tavi
