#pragma once
// Triangle mesh with positions, normals, UVs and vertex colours. CPU arrays are the truth;
// the GPU copy is refreshed on the next draw after a change, reusing its buffers when the
// new data fits, so a mesh rebuilt every frame does not reallocate.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resource.h"
#include "engine/render/GlObject.h"

namespace Engine {

class Mesh : public Resource {
public:
    Mesh();
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Vector2>& Uv() const { return uv_; }
    const std::vector<Engine::Color>& Colors() const { return colors_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::span<const Vector3> vertices);
    /// The positions and normals to change in place; the GPU copy follows on the next draw.
    std::span<Vector3> EditVertices() {
        dirty_ = true;
        return vertices_;
    }
    std::span<Vector3> EditNormals() {
        dirty_ = true;
        return normals_;
    }
    /// Normals, UVs and colours are used only when their count matches the vertices.
    void SetNormals(std::span<const Vector3> normals);
    void SetUv(std::span<const Vector2> uv);
    void SetColors(std::span<const Engine::Color> colors);
    /// Indices out of range are refused with a warning at the next draw.
    void SetTriangles(std::span<const int> triangles);
    void Clear();

    void RecalculateNormals();
    void RecalculateBounds();
    const Engine::Bounds& Bounds() const { return bounds_; }
    void SetBounds(const Engine::Bounds& bounds) { bounds_ = bounds; }
    /// A hint that the mesh changes often.
    void MarkDynamic() { dynamic_ = true; }

    /// True when the CPU arrays changed since the last upload.
    bool UploadPending() const { return dirty_; }
    /// Uploads changes and binds the vertex array; false when there is nothing to draw.
    bool BindForDraw();
    int IndexCount() const { return drawIndexCount_; }

private:
    void Upload();
    bool IndicesValid() const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Engine::Color> colors_;
    std::vector<int> triangles_;
    Engine::Bounds bounds_;

    std::vector<float> staging_;
    std::vector<std::uint32_t> indexStaging_;
    GlObject vertexArray_;
    GlObject vertexBuffer_;
    GlObject indexBuffer_;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
    int drawIndexCount_ = 0;
    bool dirty_ = true;
    bool dynamic_ = false;
};

}  // namespace Engine
