/*
 * Gathers vertices and indices in parallel arrays and hands them to a Mesh, either whole or from a
 * given vertex and index on. Positions, normals and UVs are reserved, cut and cleared together, so
 * one index means the same vertex in all three. Building a new mesh goes through the same full
 * copy as refilling an existing one.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <span>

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

void MeshBuilder::Truncate(std::size_t vertices, std::size_t indices) {
    if (vertices < vertices_.size()) {
        vertices_.resize(vertices);
        normals_.resize(vertices);
        uv_.resize(vertices);
    }
    if (indices < triangles_.size())
        triangles_.resize(indices);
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

void MeshBuilder::ApplyTailTo(Mesh& mesh, std::size_t firstVertex, std::size_t firstIndex) const {
    // A start past the end is clamped, because subspan beyond the size is undefined: with 10
    // values, a start of 12 becomes 10 and gives an empty span.
    const auto tail = [](const auto& values, std::size_t first) {
        return std::span(values).subspan(std::min(first, values.size()));
    };
    mesh.SetVertexTail(firstVertex, tail(vertices_, firstVertex), tail(normals_, firstVertex),
                       tail(uv_, firstVertex));
    mesh.SetTriangleTail(firstIndex, tail(triangles_, firstIndex));
}

}  // namespace Engine
