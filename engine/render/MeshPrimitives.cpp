/*
 * Builds a quad, a box and a capped cylinder by feeding corners into a local MeshBuilder and
 * returning the mesh it makes. Flat faces go through one helper, while the cylinder lays out its
 * wall and caps itself. Vertices are repeated wherever a normal or UV must differ, so hard edges
 * stay hard.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

namespace Engine {
namespace {
/// Corners in clockwise order as seen from the front.
void AddFace(MeshBuilder& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
             const Vector3& d, const Vector3& normal) {
    // The face gets four vertices of its own, since its normal and UVs are not shared with
    // neighbours. Both triangles start at corner a and meet along the diagonal a to c, which keeps
    // the clockwise order.
    const int i = mesh.AddVertex(a, normal, {0, 0});
    mesh.AddVertex(b, normal, {0, 1});
    mesh.AddVertex(c, normal, {1, 1});
    mesh.AddVertex(d, normal, {1, 0});
    mesh.AddTriangle(i, i + 1, i + 2);
    mesh.AddTriangle(i, i + 2, i + 3);
}
}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Quad(float width, float height) {
    MeshBuilder mesh;
    const float w = width * 0.5f, h = height * 0.5f;
    AddFace(mesh, {-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}, {0, 0, -1});
    return mesh.Build();
}

std::shared_ptr<Mesh> MeshPrimitives::Cube(float size) {
    MeshBuilder mesh;
    const float s = size * 0.5f;
    // Each face seen from outside: bottom-left, top-left, top-right, bottom-right.
    AddFace(mesh, {-s, -s, -s}, {-s, s, -s}, {s, s, -s}, {s, -s, -s}, {0, 0, -1});
    AddFace(mesh, {s, -s, s}, {s, s, s}, {-s, s, s}, {-s, -s, s}, {0, 0, 1});
    AddFace(mesh, {s, -s, -s}, {s, s, -s}, {s, s, s}, {s, -s, s}, {1, 0, 0});
    AddFace(mesh, {-s, -s, s}, {-s, s, s}, {-s, s, -s}, {-s, -s, -s}, {-1, 0, 0});
    AddFace(mesh, {-s, s, -s}, {-s, s, s}, {s, s, s}, {s, s, -s}, {0, 1, 0});
    AddFace(mesh, {-s, -s, s}, {-s, -s, -s}, {s, -s, -s}, {s, -s, s}, {0, -1, 0});
    return mesh.Build();
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
    // Fewer than three sides would enclose no volume.
    segments = std::max(segments, 3);
    MeshBuilder mesh;
    auto around = [&](int i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3(std::sin(a), 0, std::cos(a));
    };
    // One column more than there are segments: the last lies on the first but carries u = 1
    // instead of 0, so the texture does not run backwards across the final segment. With 48
    // segments that makes 98 wall vertices.
    for (int i = 0; i <= segments; ++i) {
        const Vector3 n = around(i);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        mesh.AddVertex(n * radius, n, {u, 0});
        mesh.AddVertex(n * radius + Vector3(0, height, 0), n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column is a bottom vertex at an even index and a top one after it. For i = 1, b is
        // 2, and the triangles are 2, 5, 3 and 2, 4, 5.
        const int b = i * 2;
        mesh.AddTriangle(b, b + 3, b + 1);
        mesh.AddTriangle(b, b + 2, b + 3);
    }
    for (const float y : {height, 0.0f}) {
        const Vector3 n = y > 0 ? Vectors::Up : Vectors::Down;
        const int centre = mesh.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            const Vector3 d = around(i);
            mesh.AddVertex(d * radius + Vector3(0, y, 0), n,
                           {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            // The rim runs the same way round for both caps, so the lower one swaps its last two
            // indices to face downwards.
            if (y > 0)
                mesh.AddTriangle(centre, centre + 1 + i, centre + 2 + i);
            else
                mesh.AddTriangle(centre, centre + 2 + i, centre + 1 + i);
        }
    }
    return mesh.Build();
}

}  // namespace Engine
