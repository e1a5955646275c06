#include "engine/render/MeshBuilder.h"

#include "engine/render/Mesh.h"

namespace Engine {

void MeshBuilder::Reserve(std::size_t vertices, std::size_t indices) {
    vertices_.reserve(vertices);
    normals_.reserve(vertices);
    uv_.reserve(vertices);
    triangles_.reserve(indices);
}

void MeshBuilder::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
}

void MeshBuilder::Release() {
    *this = MeshBuilder{};
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
    auto mesh = std::make_shared<Mesh>();
    ApplyTo(*mesh);
    return mesh;
}

void MeshBuilder::ApplyTo(Mesh& mesh) const {
    mesh.Clear();
    mesh.SetVertices(vertices_);
    mesh.SetNormals(normals_);
    mesh.SetUv(uv_);
    mesh.SetTriangles(triangles_);
}

}  // namespace Engine
