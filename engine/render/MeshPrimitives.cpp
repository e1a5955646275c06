#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace Engine {
namespace {
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int Add(const Vector3& p, const Vector3& n, const Vector2& t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<int>(vertices.size()) - 1;
    }
    /// Corners in clockwise order as seen from the front.
    void AddFace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                 const Vector3& normal) {
        const int i = Add(a, normal, {0, 0});
        Add(b, normal, {0, 1});
        Add(c, normal, {1, 1});
        Add(d, normal, {1, 0});
        triangles.insert(triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    std::shared_ptr<Mesh> Build() const {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetNormals(normals);
        mesh->SetUv(uv);
        mesh->SetTriangles(triangles);
        return mesh;
    }
};
}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Quad(float width, float height) {
    MeshData data;
    const float w = width * 0.5f, h = height * 0.5f;
    data.AddFace({-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}, {0, 0, -1});
    return data.Build();
}

std::shared_ptr<Mesh> MeshPrimitives::Cube(float size) {
    MeshData data;
    const float s = size * 0.5f;
    // Each face seen from outside: bottom-left, top-left, top-right, bottom-right.
    data.AddFace({-s, -s, -s}, {-s, s, -s}, {s, s, -s}, {s, -s, -s}, {0, 0, -1});
    data.AddFace({s, -s, s}, {s, s, s}, {-s, s, s}, {-s, -s, s}, {0, 0, 1});
    data.AddFace({s, -s, -s}, {s, s, -s}, {s, s, s}, {s, -s, s}, {1, 0, 0});
    data.AddFace({-s, -s, s}, {-s, s, s}, {-s, s, -s}, {-s, -s, -s}, {-1, 0, 0});
    data.AddFace({-s, s, -s}, {-s, s, s}, {s, s, s}, {s, s, -s}, {0, 1, 0});
    data.AddFace({-s, -s, s}, {-s, -s, -s}, {s, -s, -s}, {s, -s, s}, {0, -1, 0});
    return data.Build();
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData data;
    auto around = [&](int i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3(std::sin(a), 0, std::cos(a));
    };
    for (int i = 0; i <= segments; ++i) {
        const Vector3 n = around(i);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        data.Add(n * radius, n, {u, 0});
        data.Add(n * radius + Vector3(0, height, 0), n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        const int b = i * 2;
        data.triangles.insert(data.triangles.end(), {b, b + 3, b + 1, b, b + 2, b + 3});
    }
    for (const float y : {height, 0.0f}) {
        const Vector3 n = y > 0 ? Vectors::Up : Vectors::Down;
        const int centre = data.Add({0, y, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            const Vector3 d = around(i);
            data.Add(d * radius + Vector3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            if (y > 0)
                data.triangles.insert(data.triangles.end(),
                                      {centre, centre + 1 + i, centre + 2 + i});
            else
                data.triangles.insert(data.triangles.end(),
                                      {centre, centre + 2 + i, centre + 1 + i});
        }
    }
    return data.Build();
}

}  // namespace Engine
