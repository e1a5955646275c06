#pragma once
// Triangle mesh with positions, normals, UVs and vertex colours. CPU arrays are the truth;
// the GPU copy is refreshed on the next draw after a change, reusing its buffers when the
// new data fits, so a mesh rebuilt every frame does not reallocate. Vertices and indices are
// tracked apart, each from the first changed element on: a mesh that only moves its
// vertices, or only rewrites its last ones, sends just that part to the GPU; one that edits
// a range of its vertices in place sends that range.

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
    /// To the last vertex, however many there are.
    static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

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
    /// Given a range, only vertices first..end (exclusive) may change, and only the span of
    /// the ranges edited since the last draw is sent.
    std::span<Vector3> EditVertices(std::size_t first = 0, std::size_t end = kAll) {
        MarkVerticesChanged(first, end);
        return vertices_;
    }
    std::span<Vector3> EditNormals(std::size_t first = 0, std::size_t end = kAll) {
        MarkVerticesChanged(first, end);
        return normals_;
    }
    /// Normals, UVs and colours are used only when their count matches the vertices.
    void SetNormals(std::span<const Vector3> normals);
    void SetUv(std::span<const Vector2> uv);
    void SetColors(std::span<const Engine::Color> colors);
    /// Indices out of range are refused with a warning at the next draw.
    void SetTriangles(std::span<const int> triangles);
    /// Replaces the vertices from `first` on with `positions`, `normals` and `uv`, keeping
    /// those before it; the vertex count becomes `first` plus the new ones. Colours are
    /// dropped. For meshes rebuilt from the back: only the new part is uploaded.
    void SetVertexTail(std::size_t first, std::span<const Vector3> positions,
                       std::span<const Vector3> normals, std::span<const Vector2> uv);
    /// Replaces the indices from `first` on, keeping those before it. The bounds stay as they
    /// are: the caller who knows the change sets them.
    void SetTriangleTail(std::size_t first, std::span<const int> triangles);
    void Clear();

    void RecalculateNormals();
    void RecalculateBounds();
    const Engine::Bounds& Bounds() const { return bounds_; }
    void SetBounds(const Engine::Bounds& bounds) { bounds_ = bounds; }
    /// A hint that the mesh changes often.
    void MarkDynamic() { dynamic_ = true; }

    /// True when the CPU arrays changed since the last upload.
    bool UploadPending() const { return verticesChanged_ || indicesChanged_; }
    /// Uploads changes and binds the vertex array; false when there is nothing to draw.
    bool BindForDraw();
    int IndexCount() const { return drawIndexCount_; }
    /// Floats per copy in an instanced draw: its model-view-projection matrix, its
    /// world-to-object matrix (both column by column) and its colour.
    static constexpr int FLOATS_PER_INSTANCE = 36;
    /// After BindForDraw: sends `count` copies' values (FLOATS_PER_INSTANCE each) to the
    /// mesh's instance buffer, which feeds attributes 4 to 12 once per copy.
    void BindInstances(const float* values, std::size_t count);
    /// Bytes sent to the GPU over the mesh's life, for benchmarks and the frame figures.
    std::size_t UploadedBytes() const { return uploadedBytes_; }

private:
    /// Which optional attributes the uploaded vertices carry; a change re-uploads them all.
    struct Layout {
        bool normals = false;
        bool uv = false;
        bool colors = false;
        bool operator==(const Layout&) const = default;
    };

    void MarkVerticesChanged(std::size_t first, std::size_t end = kAll);
    void MarkIndicesChanged(std::size_t first);
    void Upload();
    void CreateVertexArray();
    bool IndicesValid(std::size_t first, std::size_t count) const;
    void UploadVertices(std::size_t first, std::size_t end, Layout layout, unsigned usage);
    void UploadIndices(std::size_t first, std::size_t count, unsigned usage);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Engine::Color> colors_;
    std::vector<int> triangles_;
    Engine::Bounds bounds_;

    std::vector<float> staging_;
    GlObject vertexArray_;
    GlObject vertexBuffer_;
    GlObject indexBuffer_;
    GlObject instanceBuffer_;
    std::size_t vertexCapacity_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
    int drawIndexCount_ = 0;
    // Everything from these on differs from the GPU copy, for vertices up to verticesTo_.
    std::size_t verticesFrom_ = 0;
    std::size_t verticesTo_ = kAll;
    std::size_t indicesFrom_ = 0;
    bool verticesChanged_ = true;
    bool indicesChanged_ = true;
    /// Set when the GPU copy cannot be trusted at all (never uploaded, refused indices).
    bool uploadAll_ = true;
    Layout uploadedLayout_;
    /// Vertex count the uploaded indices were checked against.
    std::size_t checkedVertexCount_ = 0;
    std::size_t uploadedBytes_ = 0;
    bool dynamic_ = false;
};

}  // namespace Engine
