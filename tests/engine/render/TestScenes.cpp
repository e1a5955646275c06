/*
 * Builds the geometry, textures, cameras and objects that rendering tests draw. Meshes, sprites
 * and textures come back as shared pointers, while scene objects and cameras come back as raw
 * pointers to things made through SceneObject::Create. The small helpers each make one such item;
 * BuildCakeScene puts a whole scene together, using AddBody for its solid objects and MakeChecker
 * for the cake's texture. The light and the shadow camera there take their direction from one
 * shared rotation, so a change to it moves both.
 */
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

// The corners lie half the size from the origin on each axis, so a size of 2 spans -1 to 1. The
// colour is stored in all four vertices.
std::shared_ptr<Mesh> MakeQuad(float size, const Color& color) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    // Corners run bottom left, top left, top right, bottom right, and the texture coordinates
    // follow the same order. Triangles 0-1-2 and 0-2-3 share the diagonal; the cross product of
    // their edges points to -Z, which fixes the side the quad faces.
    const Vector3 vertices[] = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    const Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Color colors[] = {color, color, color, color};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(vertices);
    mesh->SetUv(uv);
    mesh->SetColors(colors);
    mesh->SetTriangles(triangles);
    // Normals are worked out from the vertices and triangles, so both must be set before this
    // call.
    mesh->RecalculateNormals();
    return mesh;
}

SceneObject* AddUnlitObject(const std::shared_ptr<Mesh>& mesh, const Color& color,
                            const Vector3& position) {
    SceneObject* object = SceneObject::Create("Unlit");
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    // Each object gets a material of its own, so its colour does not spread to other objects
    // drawing the same mesh.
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
    // The rectangle covers the whole texture and the pivot is its middle. At 100 pixels per unit a
    // 50-pixel sprite is 0.5 units wide.
    return Sprite::Create(texture,
                          Rect{0, 0, static_cast<float>(pixels), static_cast<float>(pixels)},
                          {0.5f, 0.5f}, 100.0f);
}

}  // namespace Engine::Testing

#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"

namespace Engine::Testing {
namespace {
SceneObject* AddBody(const char* name, const std::shared_ptr<Mesh>& mesh,
                     const std::shared_ptr<Material>& material, const Vector3& position) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return object;
}
}  // namespace

std::shared_ptr<Texture2D> MakeChecker(int size, int cells, const Color& a, const Color& b) {
    auto texture = std::make_shared<Texture2D>(size, size);
    // 64 pixels in 8 cells gives squares of 8 pixels. The lower limit of 1 keeps the divisions
    // below from dividing by zero when there are more cells than pixels; `cells` itself must not
    // be zero.
    const int cell = std::max(size / cells, 1);
    for (int y = 0; y < size; ++y) {
        // The parity of column plus row picks the colour: pixel (0, 0) has sum 0 and gets `b`,
        // pixel (8, 0) with 8-pixel squares has sum 1 and gets `a`.
        for (int x = 0; x < size; ++x)
            texture->SetPixel(x, y, ((x / cell) + (y / cell)) % 2 ? a : b);
    }
    texture->Apply();
    return texture;
}

CakeScene BuildCakeScene(const std::string& cakeShader, const std::string& boardShader) {
    CakeScene scene;
    const Quaternion lightRotation = Quaternions::Euler(50, 120, 0);
    scene.light = SceneObject::Create("Light");
    scene.light->GetTransform().SetRotation(lightRotation);
    scene.light->AddComponent<Light>()->SetIntensity(0.8f);

    SceneObject* shadowObject = SceneObject::Create("Shadow Camera");
    shadowObject->GetTransform().SetRotation(lightRotation);
    // Steps back 12 units from (0, 0.7, 0) against the viewing direction, so the camera looks
    // straight at that point. The rotation has to be set first because Forward() depends on it,
    // and the distance of 12 falls between the clip planes at 1 and 30.
    shadowObject->GetTransform().SetPosition(Vector3(0, 0.7f, 0) -
                                             shadowObject->GetTransform().Forward() * 12.0f);
    scene.shadowCamera = shadowObject->AddComponent<Camera>();
    scene.shadowCamera->SetOrthographic(true);
    scene.shadowCamera->SetOrthographicSize(3.5f);
    scene.shadowCamera->SetNearClipPlane(1);
    scene.shadowCamera->SetFarClipPlane(30);
    scene.shadowCamera->SetBackgroundColor(Color::White());
    scene.shadowCamera->SetDepth(-1);

    SceneObject* viewObject = SceneObject::Create("Main Camera");
    viewObject->GetTransform().SetPosition({0, 5.5f, -9.5f});
    viewObject->GetTransform().LookAt({0, 0.8f, 0});
    scene.view = viewObject->AddComponent<Camera>();
    scene.view->SetFieldOfView(40);
    scene.view->SetBackgroundColor(Color::FromBytes(250, 214, 226));

    auto cakeMaterial = std::make_shared<Material>(Shader::Find(cakeShader));
    cakeMaterial->SetMainTexture(
        MakeChecker(64, 8, Color::FromBytes(245, 222, 179), Color::FromBytes(205, 150, 110)));
    // U is scaled by four and V left alone, so the squares come out narrower along U.
    cakeMaterial->SetMainTextureScale({4, 1});
    auto boardMaterial = std::make_shared<Material>(Shader::Find(boardShader));
    boardMaterial->SetColor(Color::FromBytes(226, 172, 199));
    scene.board = AddBody("Board", MeshPrimitives::Cylinder(2.4f, 0.15f, 64), boardMaterial, {});
    // The lift of 0.15 equals the board's thickness, so the cake stands on the board instead of
    // sinking into it.
    scene.cake =
        AddBody("Cake", MeshPrimitives::Cylinder(1.4f, 1.3f, 64), cakeMaterial, {0, 0.15f, 0});
    scene.cake->SetLayer(8);
    return scene;
}

}  // namespace Engine::Testing
