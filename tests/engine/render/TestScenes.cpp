#include "tests/engine/render/TestScenes.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Engine::Testing {

std::shared_ptr<Mesh> MakeQuad(float size, const Color& color) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    const Vector3 vertices[] = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    const Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Color colors[] = {color, color, color, color};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(vertices);
    mesh->SetUv(uv);
    mesh->SetColors(colors);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    return mesh;
}

SceneObject* AddUnlitObject(const std::shared_ptr<Mesh>& mesh, const Color& color,
                            const Vector3& position) {
    SceneObject* object = SceneObject::Create("Unlit");
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto material = std::make_shared<Material>(Shader::Find("Unlit"));
    material->SetColor(color);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    object->GetTransform().SetPosition(position);
    return object;
}

Camera* AddOrthoCamera(float size, const Color& background) {
    SceneObject* object = SceneObject::Create("Camera");
    object->GetTransform().SetPosition({0, 0, -10});
    Camera* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(size);
    camera->SetBackgroundColor(background);
    return camera;
}

std::shared_ptr<Sprite> MakeSolidSprite(int pixels, const Color& color) {
    auto texture = std::make_shared<Texture2D>(pixels, pixels);
    texture->Fill(color);
    texture->Apply();
    return Sprite::Create(texture,
                          Rect{0, 0, static_cast<float>(pixels), static_cast<float>(pixels)},
                          {0.5f, 0.5f}, 100.0f);
}

}  // namespace Engine::Testing
