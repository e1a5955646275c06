/*
 * Turns the mesh of the object's MeshFilter into one draw item with its world matrix, material and
 * sorting order. Without a filter or a mesh it adds nothing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Shader.h"

namespace Engine {

void MeshRenderer::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh())
        return;
    DrawItem item;
    // The item holds a plain pointer, so the filter's mesh must outlive its use.
    item.mesh = filter->SharedMesh().get();
    item.material = DrawMaterial();
    item.model = GetTransform().LocalToWorldMatrix();
    item.sortingOrder = SortingOrder();
    item.renderer = this;
    out.push_back(item);
}

std::shared_ptr<Engine::Material> MeshRenderer::DefaultMaterial() const {
    // Built on the first call and shared afterwards.
    static const auto fallback = std::make_shared<Engine::Material>(Shader::Find("Lit"));
    return fallback;
}

}  // namespace Engine
