/*
 * Keeps mesh data in separate arrays on the CPU and sends the changed parts to GL buffers when the
 * mesh is bound for drawing. Setters replace an array or its tail and mark the range that changed;
 * ranges merge until BindForDraw calls Upload, which checks the indices, interleaves the vertices
 * and sends both. The buffers grow but do not shrink. BindInstances adds per-instance data to the
 * same vertex array, so it has to follow a BindForDraw that returned true.
 */
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/DriverTime.h"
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
    MarkVerticesChanged(0);
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
    Assign(normals_, normals);
    MarkVerticesChanged(0);
}

void Mesh::SetUv(std::span<const Vector2> uv) {
    Assign(uv_, uv);
    MarkVerticesChanged(0);
}

void Mesh::SetColors(std::span<const Engine::Color> colors) {
    Assign(colors_, colors);
    MarkVerticesChanged(0);
}

// Bounds come from the vertices present now, so set the vertices first or call RecalculateBounds
// afterwards.
void Mesh::SetTriangles(std::span<const int> triangles) {
    Assign(triangles_, triangles);
    RecalculateBounds();
    MarkIndicesChanged(0);
}

// Keeps the first entries of each array and replaces the rest. With 100 vertices, first = 96 and 8
// new positions there are 104 vertices, of which 96 to 103 are marked. Normals and uvs need as
// many entries as positions, or Upload leaves that array out for the whole mesh. Bounds are not
// updated.
void Mesh::SetVertexTail(std::size_t first, std::span<const Vector3> positions,
                         std::span<const Vector3> normals, std::span<const Vector2> uv) {
    if (first == vertices_.size() && positions.empty() && normals.empty() && uv.empty())
        return;
    vertices_.resize(first);
    vertices_.insert(vertices_.end(), positions.begin(), positions.end());
    normals_.resize(first);
    normals_.insert(normals_.end(), normals.begin(), normals.end());
    uv_.resize(first);
    uv_.insert(uv_.end(), uv.begin(), uv.end());
    // Without colours the whole mesh is drawn white. If colours were uploaded before, the layout
    // change makes the next Upload resend every vertex.
    colors_.clear();
    MarkVerticesChanged(first);
}

void Mesh::SetTriangleTail(std::size_t first, std::span<const int> triangles) {
    if (first == triangles_.size() && triangles.empty())
        return;
    triangles_.resize(first);
    triangles_.insert(triangles_.end(), triangles.begin(), triangles.end());
    MarkIndicesChanged(first);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    MarkVerticesChanged(0);
    MarkIndicesChanged(0);
}

// Merges into one range that covers both changes: 10 to 20 followed by 40 to 50 becomes 10 to 50.
// The end may lie beyond the array; Upload cuts it to the vertex count.
void Mesh::MarkVerticesChanged(std::size_t first, std::size_t end) {
    verticesFrom_ = verticesChanged_ ? std::min(verticesFrom_, first) : first;
    verticesTo_ = verticesChanged_ ? std::max(verticesTo_, end) : end;
    verticesChanged_ = true;
}

void Mesh::MarkIndicesChanged(std::size_t first) {
    indicesFrom_ = indicesChanged_ ? std::min(indicesFrom_, first) : first;
    indicesChanged_ = true;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3(0));
    const std::size_t n = vertices_.size();
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = static_cast<std::size_t>(triangles_[i]);
        const auto b = static_cast<std::size_t>(triangles_[i + 1]);
        const auto c = static_cast<std::size_t>(triangles_[i + 2]);
        // A negative index turns into a huge unsigned value, so this one comparison catches it as
        // well.
        if (a >= n || b >= n || c >= n)
            continue;
        // Clockwise triangles face the viewer in our left-handed space.
        const Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is added without normalizing. Its length is twice the triangle's area,
        // so larger triangles weigh more in a shared vertex's normal.
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vector3& normal : normals_)
        normal = Vectors::Normalized(normal);
    MarkVerticesChanged(0);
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

// Checks from first up to count, where count is the end position and not a length.
bool Mesh::IndicesValid(std::size_t first, std::size_t count) const {
    const int n = VertexCount();
    for (std::size_t i = first; i < count; ++i) {
        if (triangles_[i] < 0 || triangles_[i] >= n)
            return false;
    }
    return true;
}

void Mesh::Upload() {
    const std::size_t n = vertices_.size();
    // An array takes part only if it has one entry per vertex; UploadVertices fills in a fixed
    // value for the others.
    const Layout layout{normals_.size() == n, uv_.size() == n, colors_.size() == n};
    const std::size_t indexCount = triangles_.size() - triangles_.size() % 3;
    // A trailing partial triangle was never uploaded, so a tail starts no later than that.
    const auto uploadedIndices = static_cast<std::size_t>(drawIndexCount_);
    const bool allVertices = uploadAll_ || layout != uploadedLayout_;
    const std::size_t vertexFrom = allVertices ? 0 : (verticesChanged_ ? verticesFrom_ : n);
    const std::size_t vertexTo = allVertices ? n : std::min(verticesTo_, n);
    // With 8 indices only 6 were uploaded. Adding a ninth marks position 8, but the upload has to
    // begin at 6 to complete the third triangle, hence the minimum with the uploaded count.
    const std::size_t indexFrom =
        uploadAll_
            ? 0
            : std::min({indicesChanged_ ? indicesFrom_ : indexCount, uploadedIndices, indexCount});
    const bool indicesTouched = uploadAll_ || indicesChanged_;
    verticesChanged_ = false;
    indicesChanged_ = false;
    // Stays zero if the check below fails, so BindForDraw reports nothing to draw.
    drawIndexCount_ = 0;
    // Indices already checked stay valid while no vertex goes away.
    const std::size_t checkFrom = n < checkedVertexCount_ ? 0 : indexFrom;
    if (!IndicesValid(checkFrom, indexCount)) {
        Log::Warning("Mesh: triangle indices out of range; the mesh is not drawn");
        // The changed ranges were dropped above, so the next upload has to send everything.
        uploadAll_ = true;
        return;
    }
    checkedVertexCount_ = n;

    if (!vertexArray_) {
        CreateVertexArray();
    } else {
        // The index buffer's binding belongs to the vertex array and comes back with it. The
        // GL_ARRAY_BUFFER binding does not, so it is set separately.
        glBindVertexArray(vertexArray_.Id());
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
    }
    const GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const DriverTime::Scope driver;
    UploadVertices(vertexFrom, vertexTo, layout, usage);
    if (indicesTouched)
        UploadIndices(indexFrom, indexCount, usage);
    uploadAll_ = false;
    uploadedLayout_ = layout;
    drawIndexCount_ = static_cast<int>(indexCount);
}

void Mesh::CreateVertexArray() {
    vertexArray_ = GlObject::Create(GlKind::VertexArray);
    vertexBuffer_ = GlObject::Create(GlKind::Buffer);
    indexBuffer_ = GlObject::Create(GlKind::Buffer);
    glBindVertexArray(vertexArray_.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.Id());
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {3, 3, 2, 4};
    std::size_t offset = 0;
    // Attributes 0 to 3 start at floats 0, 3, 6 and 8 of each vertex, which must match the order
    // of values in UploadVertices.
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
}

void Mesh::UploadVertices(std::size_t first, std::size_t end, Layout layout, unsigned usage) {
    constexpr std::size_t stride = kFloatsPerVertex * sizeof(float);
    const std::size_t n = vertices_.size();
    const std::size_t bytes = n * stride;
    // Grows by at least half so that a mesh that gains a few vertices at a time does not
    // reallocate on each upload: 1000 vertices take 48000 bytes, and one more raises the capacity
    // to 72000. The old contents are lost, so the range widens to all vertices.
    if (bytes > vertexCapacity_) {
        // A new store holds nothing yet.
        vertexCapacity_ = std::max(bytes, vertexCapacity_ * 3 / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, usage);
        first = 0;
        end = n;
    }
    if (first >= end)
        return;
    // Interleaved a run at a time: a whole large mesh would keep a staging copy of itself.
    constexpr std::size_t RUN_VERTICES = 4096;
    // 10000 vertices go up in runs of 4096, 4096 and 1808, through a staging buffer sized for the
    // largest run.
    staging_.resize(std::min(end - first, RUN_VERTICES) * kFloatsPerVertex);
    for (std::size_t start = first; start < end; start += RUN_VERTICES) {
        const std::size_t stop = std::min(end, start + RUN_VERTICES);
        float* out = staging_.data();
        for (std::size_t i = start; i < stop; ++i) {
            const Vector3 p = vertices_[i];
            const Vector3 nrm = layout.normals ? normals_[i] : Vector3(0, 0, -1);
            const Vector2 uv = layout.uv ? uv_[i] : Vector2(0);
            const Engine::Color c = layout.colors ? colors_[i] : Engine::Color::White();
            const float values[kFloatsPerVertex] = {p.x,  p.y,  p.z, nrm.x, nrm.y, nrm.z,
                                                    uv.x, uv.y, c.r, c.g,   c.b,   c.a};
            std::copy(std::begin(values), std::end(values), out);
            out += kFloatsPerVertex;
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(start * stride),
                        static_cast<GLsizeiptr>((stop - start) * stride), staging_.data());
    }
    uploadedBytes_ += (end - first) * stride;
}

// Needs the mesh's vertex array bound, since that decides which index buffer the calls write to. A
// new store is filled from index 0.
void Mesh::UploadIndices(std::size_t first, std::size_t count, unsigned usage) {
    // Checked indices are never negative, so the ints go up as they are.
    static_assert(sizeof(int) == sizeof(GLuint));
    const std::size_t bytes = count * sizeof(GLuint);
    if (bytes > indexCapacity_) {
        indexCapacity_ = std::max(bytes, indexCapacity_ * 3 / 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                     usage);
        first = 0;
    }
    if (first >= count)
        return;
    const std::size_t changed = (count - first) * sizeof(GLuint);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(GLuint)),
                    static_cast<GLsizeiptr>(changed), triangles_.data() + first);
    uploadedBytes_ += changed;
}

void Mesh::BindInstances(const float* values, std::size_t count) {
    if (!vertexArray_)
        return;
    constexpr GLsizei stride = FLOATS_PER_INSTANCE * sizeof(float);
    // The attribute setup is recorded in the bound vertex array, so it is done once, when the
    // buffer is created. Attributes 4 to 12 follow the four per-vertex ones, and a divisor of 1
    // advances them once per instance.
    if (!instanceBuffer_) {
        instanceBuffer_ = GlObject::Create(GlKind::Buffer);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Id());
        // Two matrices of four columns, then the colour; plain draws of the mesh leave them be.
        for (GLuint column = 0; column < 9; ++column) {
            const GLuint attribute = 4 + column;
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(column * 4 * sizeof(float)));
            glVertexAttribDivisor(attribute, 1);
        }
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Id());
    }
    const std::size_t bytes = count * stride;
    const DriverTime::Scope driver;
    // No old contents need keeping, as each call writes its instances from offset 0.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 3 / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), values);
    uploadedBytes_ += bytes;
}

// Leaves the mesh's vertex array bound when it returns true, either through Upload or directly.
// False means that there is nothing to draw, such as after a failed index check.
bool Mesh::BindForDraw() {
    if (UploadPending())
        Upload();
    else if (vertexArray_)
        glBindVertexArray(vertexArray_.Id());
    return drawIndexCount_ > 0;
}

}  // namespace Engine
