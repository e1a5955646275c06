#pragma once
// Geometry gathered vertex by vertex and then handed to a mesh: the procedural meshes of the
// engine and of the game are all built with it. A builder that is reused keeps its capacity,
// so a mesh rebuilt every frame does not allocate.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Mesh;

class MeshBuilder {
public:
    void Reserve(std::size_t vertices, std::size_t indices);

    /// The new vertex's index.
    int AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        vertices_.push_back(position);
        normals_.push_back(normal);
        uv_.push_back(uv);
        return static_cast<int>(vertices_.size()) - 1;
    }
    /// Rewrites a vertex already added.
    void SetVertex(std::size_t index, const Vector3& position, const Vector3& normal,
                   const Vector2& uv) {
        vertices_[index] = position;
        normals_[index] = normal;
        uv_[index] = uv;
    }
    /// Clockwise as seen from the front.
    void AddTriangle(int a, int b, int c) {
        triangles_.push_back(a);
        triangles_.push_back(b);
        triangles_.push_back(c);
    }

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    bool IsEmpty() const { return vertices_.empty(); }
    /// Writable, for passes over the finished vertices (bending, offsets).
    std::vector<Vector3>& Vertices() { return vertices_; }
    std::vector<Vector3>& Normals() { return normals_; }
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Vector2>& Uv() const { return uv_; }
    const std::vector<int>& Triangles() const { return triangles_; }

    /// Empties the builder and keeps its capacity for the next mesh.
    void Clear();
    /// Empties the builder and gives its memory back.
    void Release();
    /// Keeps only the first `vertices` vertices and `indices` indices.
    void Truncate(std::size_t vertices, std::size_t indices);

    /// A new mesh with the geometry.
    std::shared_ptr<Mesh> Build() const;
    /// Replaces the mesh's geometry, so a mesh drawn every frame keeps its GPU buffers.
    void ApplyTo(Mesh& mesh) const;
    /// Hands over only the vertices from `firstVertex` and the indices from `firstIndex` on,
    /// for a mesh that already holds this geometry before them. The bounds are the caller's.
    void ApplyTailTo(Mesh& mesh, std::size_t firstVertex, std::size_t firstIndex) const;

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
};

}  // namespace Engine
