#include "app/StartupScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace Frosting {
namespace {
using namespace Engine;

/// A closed cylinder standing on y = 0, its side and top with outward normals.
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 n(std::sin(a), 0, std::cos(a));
        vertices.push_back(n * radius);
        vertices.push_back(n * radius + Vector3(0, height, 0));
        normals.push_back(n);
        normals.push_back(n);
        uv.push_back({static_cast<float>(i) / static_cast<float>(segments), 0});
        uv.push_back({static_cast<float>(i) / static_cast<float>(segments), 1});
    }
    for (int i = 0; i < segments; ++i) {
        const int b = i * 2;
        // Clockwise seen from outside.
        triangles.insert(triangles.end(), {b, b + 3, b + 1, b, b + 2, b + 3});
    }
    const int centre = static_cast<int>(vertices.size());
    vertices.push_back({0, height, 0});
    normals.push_back(Vectors::Up);
    uv.push_back({0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        vertices.push_back({std::sin(a) * radius, height, std::cos(a) * radius});
        normals.push_back(Vectors::Up);
        uv.push_back({0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int i = 0; i < segments; ++i)
        triangles.insert(triangles.end(), {centre, centre + 1 + i, centre + 2 + i});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUv(uv);
    mesh->SetTriangles(triangles);
    return mesh;
}

void AddBody(const char* name, const std::shared_ptr<Mesh>& mesh, const Color& color,
             const Vector3& position) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto material = std::make_shared<Material>(Shader::Find("Lit"));
    material->SetColor(color);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}
}  // namespace

void StartupScene::Build() {
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 5.5f, -9.5f});
    cameraObject->GetTransform().LookAt({0, 0.9f, 0});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(45);
    camera->SetBackgroundColor(Color::FromBytes(250, 214, 226));

    SceneObject* lightObject = SceneObject::Create("Light");
    lightObject->GetTransform().SetEulerAngles({50, -30, 0});
    lightObject->AddComponent<Light>()->SetIntensity(0.8f);

    AddBody("Board", MakeCylinder(2.2f, 0.15f, 64), Color::FromBytes(226, 172, 199), {0, 0, 0});
    AddBody("Cake", MakeCylinder(1.5f, 1.4f, 64), Color::FromBytes(245, 222, 179), {0, 0.15f, 0});
    AddBody("Topping", MakeCylinder(1.55f, 0.2f, 64), Color::FromBytes(229, 229, 229),
            {0, 1.5f, 0});
}

}  // namespace Frosting
