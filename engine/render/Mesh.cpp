#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

template <class T>
void Assign(std::vector<T>& target, std::span<const T> source) {
    target.assign(source.begin(), source.end());
}
}  // namespace

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    Assign(vertices_, vertices);
    dirty_ = true;
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
    Assign(normals_, normals);
    dirty_ = true;
}

void Mesh::SetUv(std::span<const Vector2> uv) {
    Assign(uv_, uv);
    dirty_ = true;
}

void Mesh::SetColors(std::span<const Engine::Color> colors) {
    Assign(colors_, colors);
    dirty_ = true;
}

void Mesh::SetTriangles(std::span<const int> triangles) {
    Assign(triangles_, triangles);
    RecalculateBounds();
    dirty_ = true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    dirty_ = true;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3(0));
    const std::size_t n = vertices_.size();
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = static_cast<std::size_t>(triangles_[i]);
        const auto b = static_cast<std::size_t>(triangles_[i + 1]);
        const auto c = static_cast<std::size_t>(triangles_[i + 2]);
        if (a >= n || b >= n || c >= n)
            continue;
        // Clockwise triangles face the viewer in our left-handed space.
        const Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vector3& normal : normals_)
        normal = Vectors::Normalized(normal);
    dirty_ = true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 min = vertices_[0], max = vertices_[0];
    for (const Vector3& v : vertices_) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    bounds_ = Bounds::FromMinMax(min, max);
}

bool Mesh::IndicesValid() const {
    const int n = VertexCount();
    for (int index : triangles_) {
        if (index < 0 || index >= n)
            return false;
    }
    return true;
}

void Mesh::Upload() {
    dirty_ = false;
    drawIndexCount_ = 0;
    if (!IndicesValid()) {
        Log::Warning("Mesh: triangle indices out of range; the mesh is not drawn");
        return;
    }
    const std::size_t n = vertices_.size();
    const bool hasNormals = normals_.size() == n;
    const bool hasUv = uv_.size() == n;
    const bool hasColors = colors_.size() == n;
    staging_.resize(n * kFloatsPerVertex);
    float* out = staging_.data();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = vertices_[i];
        const Vector3 nrm = hasNormals ? normals_[i] : Vector3(0, 0, -1);
        const Vector2 uv = hasUv ? uv_[i] : Vector2(0);
        const Engine::Color c = hasColors ? colors_[i] : Engine::Color::White();
        const float values[kFloatsPerVertex] = {p.x,  p.y,  p.z, nrm.x, nrm.y, nrm.z,
                                                uv.x, uv.y, c.r, c.g,   c.b,   c.a};
        std::copy(std::begin(values), std::end(values), out);
        out += kFloatsPerVertex;
    }
    indexStaging_.assign(triangles_.begin(), triangles_.end() - triangles_.size() % 3);

    if (!vertexArray_) {
        vertexArray_ = GlObject::Create(GlKind::VertexArray);
        vertexBuffer_ = GlObject::Create(GlKind::Buffer);
        indexBuffer_ = GlObject::Create(GlKind::Buffer);
        glBindVertexArray(vertexArray_.Id());
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.Id());
        constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int sizes[] = {3, 3, 2, 4};
        std::size_t offset = 0;
        for (GLuint attribute = 0; attribute < 4; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[attribute]);
        }
    } else {
        glBindVertexArray(vertexArray_.Id());
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
    }
    const GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::size_t vertexBytes = staging_.size() * sizeof(float);
    if (vertexBytes > vertexCapacity_) {
        vertexCapacity_ = std::max(vertexBytes, vertexCapacity_ * 3 / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, usage);
    }
    if (vertexBytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), staging_.data());
    const std::size_t indexBytes = indexStaging_.size() * sizeof(std::uint32_t);
    if (indexBytes > indexCapacity_) {
        indexCapacity_ = std::max(indexBytes, indexCapacity_ * 3 / 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                     usage);
    }
    if (indexBytes > 0)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                        indexStaging_.data());
    drawIndexCount_ = static_cast<int>(indexStaging_.size());
}

bool Mesh::BindForDraw() {
    if (dirty_)
        Upload();
    else if (vertexArray_)
        glBindVertexArray(vertexArray_.Id());
    return drawIndexCount_ > 0;
}

}  // namespace Engine
