/*
 * Builds round meshes by sweeping a profile of rows around the y axis and capping the result with
 * flat discs. Wall and Rim make profiles, Revolve turns a profile into vertex columns and
 * triangles, and the public functions combine these in one MeshBuilder. Revolve and Disc append to
 * what the builder already holds and count their indices from there, so parts can be added in any
 * order.
 */
#include "game/render/CakeMeshBuilder.h"

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

namespace Tavi {

using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr int RIM_SEGMENTS = 10;
// The collider uses this fixed count and ignores CakeShape::segments.
constexpr int COLLIDER_SEGMENTS = 32;

/// Outward direction at fraction `t` of the way around (t = 0 faces -z, the camera's side).
Vector3 Around(float t) {
    const float a = t * 2 * Engine::Mathf::PI;
    // A quarter of the way round, t = 0.25, gives (1, 0, 0), and t = 0.5 gives (0, 0, 1).
    return {std::sin(a), 0, -std::cos(a)};
}

/// A band of rows from `bottom` to `top` around the axis: each row is a radius and a height
/// with its normal in the plane of the axis (radial part, up part).
struct Profile {
    // The three vectors run in parallel, one entry per row; Revolve takes the row count from
    // points and indexes the others with it.
    std::vector<Vector2> points;   // (radius, height)
    std::vector<Vector2> normals;  // (outward, up)
    std::vector<float> v;
};

void Revolve(Engine::MeshBuilder& mesh, const Profile& profile, int segments, float uRepeat) {
    const int first = mesh.VertexCount();
    const int rows = static_cast<int>(profile.points.size());
    // The last column lies on the first but has u = uRepeat instead of 0. Sharing one column would
    // make the texture run backwards across the final segment.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 out = Around(t);
        for (int r = 0; r < rows; ++r) {
            const Vector2 p = profile.points[r];
            const Vector2 n = profile.normals[r];
            mesh.AddVertex(out * p.x + Vector3{0, p.y, 0},
                           Engine::Vectors::Normalized(out * n.x + Vector3{0, n.y, 0}),
                           {t * uRepeat, profile.v[r]});
        }
    }
    for (int i = 0; i < segments; ++i) {
        for (int r = 0; r + 1 < rows; ++r) {
            // Vertices are stored column by column, so the same row in the next column is rows
            // further on. With first = 0, rows = 5, i = 1 and r = 2, a is 7 and next is 12, giving
            // triangles 7, 8, 12 and 8, 13, 12.
            const int a = first + i * rows + r;
            const int next = a + rows;
            // a below a + 1 in one column, next below next + 1 in the next column round;
            // clockwise seen from outside.
            mesh.AddTriangle(a, a + 1, next);
            mesh.AddTriangle(a + 1, next + 1, next);
        }
    }
}

void Disc(Engine::MeshBuilder& mesh, float radius, float y, int segments, bool facingUp, float v0,
          float v1) {
    const Vector3 normal = facingUp ? Engine::Vectors::Up : Engine::Vectors::Down;
    // The disc has vertices of its own even where it meets a wall, because its normal differs from
    // the wall's and the edge must stay sharp.
    const int centre = mesh.AddVertex({0, y, 0}, normal, {0.5f, (v0 + v1) / 2});
    for (int i = 0; i <= segments; ++i) {
        const Vector3 out = Around(static_cast<float>(i) / static_cast<float>(segments));
        // The texture is laid flat across the disc, x giving u and z giving v. At t = 0 the
        // direction is (0, 0, -1), so the vertex gets (0.5, v0); the opposite one gets (0.5, v1).
        mesh.AddVertex(out * radius + Vector3{0, y, 0}, normal,
                       {0.5f + out.x * 0.5f, v0 + (0.5f + out.z * 0.5f) * (v1 - v0)});
    }
    for (int i = 0; i < segments; ++i) {
        const int a = centre + 1 + i;
        // A downward disc is seen from the other side, so its edge vertices are taken in the
        // opposite order.
        if (facingUp)
            mesh.AddTriangle(centre, a + 1, a);
        else
            mesh.AddTriangle(centre, a, a + 1);
    }
}

Profile Wall(float radius, float bottom, float top, float v0, float v1, int rows) {
    Profile wall;
    // The parameter rows counts bands, so one more row of points is made. It must be at least 1
    // because s divides by it. Four bands over a height of 1.2 put rows at 0, 0.3, 0.6, 0.9 and
    // 1.2.
    for (int r = 0; r <= rows; ++r) {
        const float s = static_cast<float>(r) / static_cast<float>(rows);
        wall.points.push_back({radius, bottom + (top - bottom) * s});
        wall.normals.push_back({1, 0});
        wall.v.push_back(v0 + (v1 - v0) * s);
    }
    return wall;
}

/// A rolled rim: a tube around the cake, its cross-section centred at (radius, height).
Profile Rim(float radius, float height, float thickness) {
    Profile rim;
    const float v0 = CakeMeshBuilder::TOPPING_V;
    for (int j = 0; j <= RIM_SEGMENTS; ++j) {
        const float s = static_cast<float>(j) / static_cast<float>(RIM_SEGMENTS);
        // From the inside bottom, out and over the top, back in.
        const float a = -Engine::Mathf::PI * 0.75f + s * Engine::Mathf::PI * 1.75f;
        // The angle runs from -135 to 180 degrees, which leaves the lower inner eighth of the tube
        // open; for both rims in Body that gap lies inside the cake. The unit vector serves as
        // offset from the centre and as normal.
        const Vector2 n{std::cos(a), std::sin(a)};
        rim.points.push_back(Vector2{radius, height} + n * thickness);
        rim.normals.push_back(n);
        // Reaches from 2 to 3, above the shader's split at 1.5, so the whole rim takes the topping
        // texture.
        rim.v.push_back(v0 + s);
    }
    return rim;
}

}  // namespace

std::shared_ptr<Engine::Mesh> CakeMeshBuilder::Body(const CakeShape& shape) {
    Engine::MeshBuilder mesh;
    const float r = shape.radius;
    const float h = shape.height;
    Revolve(mesh, Wall(r, 0, h, 0, 0.999f, 4), shape.segments, 1);
    Disc(mesh, r, h, shape.segments, true, 0, 0.999f);
    const float rim = shape.rimRadius;
    // With the default shape the tube is centred at radius 1.4685 and height 1.2, so it bulges to
    // about 1.5585 and covers the edge between side and top.
    Revolve(mesh, Rim(r - rim * 0.35f, h, rim), shape.segments, 1);
    // The centre is 0.7 rimRadius high and the tube 0.8 thick, so it dips slightly below y = 0 and
    // leaves no gap above the board.
    Revolve(mesh, Rim(r + rim * 0.15f, rim * 0.7f, rim * 0.8f), shape.segments, 1);
    return mesh.Build();
}

std::shared_ptr<Engine::Mesh> CakeMeshBuilder::Board(const CakeShape& shape) {
    Engine::MeshBuilder mesh;
    const float r = shape.radius + shape.boardMargin;
    const float t = shape.boardThickness;
    Revolve(mesh, Wall(r, -t, 0, 0, 1, 1), shape.segments, 1);
    Disc(mesh, r, 0, shape.segments, true, 0, 1);
    Disc(mesh, r, -t, shape.segments, false, 0, 1);
    return mesh.Build();
}

std::shared_ptr<Engine::Mesh> CakeMeshBuilder::Shadow(const CakeShape& shape) {
    Engine::MeshBuilder mesh;
    // Lying 0.005 below the board's underside keeps the two faces from coinciding and flickering.
    // The default shape gives radius 2.6325 at y = -0.125.
    Disc(mesh, (shape.radius + shape.boardMargin) * 1.35f, -shape.boardThickness - 0.005f,
         shape.segments, true, 0, 1);
    return mesh.Build();
}

std::shared_ptr<Engine::Mesh> CakeMeshBuilder::Collider(const CakeShape& shape) {
    Engine::MeshBuilder mesh;
    Revolve(mesh, Wall(shape.radius, 0, shape.height, 0, 1, 1), COLLIDER_SEGMENTS, 1);
    Disc(mesh, shape.radius, shape.height, COLLIDER_SEGMENTS, true, 0, 1);
    return mesh.Build();
}

std::shared_ptr<Engine::Mesh> CakeMeshBuilder::Lathe(const std::vector<Vector2>& outline,
                                                     int segments) {
    Profile profile;
    float total = 0;
    // The full length is needed first, since each point's v is its share of it.
    for (std::size_t i = 1; i < outline.size(); ++i)
        total += glm::distance(outline[i], outline[i - 1]);
    float along = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (i > 0)
            along += glm::distance(outline[i], outline[i - 1]);
        // The outline's own normal, from its neighbours: outward and up.
        const Vector2 before = outline[i == 0 ? 0 : i - 1];
        // At either end the missing neighbour is replaced by the point itself, so the tangent
        // there comes from one side only.
        const Vector2 after = outline[i + 1 < outline.size() ? i + 1 : i];
        const Vector2 tangent = Engine::Vectors::Normalized(after - before);
        profile.points.push_back(outline[i]);
        // A quarter turn of the tangent: going straight up, (0, 1), gives (1, 0), which is
        // outward. An outline listed from top to bottom would get inward normals.
        profile.normals.push_back({tangent.y, -tangent.x});
        // A single point, or points that all coincide, have no length to share and get v = 0.
        profile.v.push_back(total > 0 ? along / total : 0);
    }
    Engine::MeshBuilder mesh;
    Revolve(mesh, profile, segments, 1);
    return mesh.Build();
}

}  // namespace Tavi
