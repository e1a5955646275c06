/*
 * Builds the cake box from flat quads. Each public function fills its own MeshBuilder through
 * AddQuad, either directly or by way of AddWalls and AddSquare, and returns the built mesh. The
 * three agree on size only because they derive their positions from the same BoxShape, so they
 * should be given equal shapes.
 */
#include "tools/cake_bake/BoxMeshes.h"

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace CakeBake {

using Engine::MeshBuilder;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// One quad from `corner` along `u` and `v`, facing `normal`.
void AddQuad(MeshBuilder& mesh, const Vector3& corner, const Vector3& u, const Vector3& v,
             const Vector3& normal) {
    // Each quad adds four vertices of its own, so edges stay sharp and normals are not shared with
    // neighbours.
    const int a = mesh.AddVertex(corner, normal, {0, 0});
    const int b = mesh.AddVertex(corner + u, normal, {1, 0});
    const int c = mesh.AddVertex(corner + u + v, normal, {1, 1});
    const int d = mesh.AddVertex(corner + v, normal, {0, 1});
    // Picks the winding so that the triangles' geometric normal agrees with `normal`; callers may
    // pass u and v in either order.
    if (glm::dot(glm::cross(u, v), normal) > 0) {
        mesh.AddTriangle(a, b, c);
        mesh.AddTriangle(a, c, d);
    } else {
        mesh.AddTriangle(a, c, b);
        mesh.AddTriangle(a, d, c);
    }
}

// The four sides of a box of half size `half` from `bottom` to `top`, facing outward or in.
void AddWalls(MeshBuilder& mesh, float half, float bottom, float top, bool outward) {
    const float facing = outward ? 1.0f : -1.0f;
    const Vector3 up(0, top - bottom, 0);
    const Vector3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : sides) {
        // Horizontal and at right angles to n. For n = (1, 0, 0) it is (0, 0, 1), so the wall
        // starts at (half, bottom, -half) and runs towards +z.
        const Vector3 along(-n.z, 0, n.x);
        const Vector3 corner = n * half - along * half + Vector3(0, bottom, 0);
        AddQuad(mesh, corner, along * (2 * half), up, n * facing);
    }
}

// A flat square of half size `half` at height y.
void AddSquare(MeshBuilder& mesh, float half, float y, bool up) {
    AddQuad(mesh, {-half, y, -half}, {2 * half, 0, 0}, {0, 0, 2 * half}, {0, up ? 1.0f : -1.0f, 0});
}

}  // namespace

std::shared_ptr<Engine::Mesh> BoxBody(const BoxShape& shape) {
    MeshBuilder mesh;
    const float half = shape.width / 2;
    const float inner = half - shape.wall;
    AddWalls(mesh, half, 0, shape.height, true);
    // The inner walls start at the top of the floor, one wall thickness up, and face into the box.
    AddWalls(mesh, inner, shape.wall, shape.height, false);
    AddSquare(mesh, half, 0, false);
    AddSquare(mesh, inner, shape.wall, true);
    // The rim between the outer and the inner walls.
    const Vector3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : sides) {
        const Vector3 along(-n.z, 0, n.x);
        const Vector3 corner = n * inner - along * half + Vector3(0, shape.height, 0);
        // Reaches from the inner wall out to the outer one over the full outer width, corners
        // included.
        AddQuad(mesh, corner, along * shape.width, n * shape.wall, {0, 1, 0});
    }
    return mesh.Build();
}

std::shared_ptr<Engine::Mesh> BoxCap(const BoxShape& shape) {
    MeshBuilder mesh;
    const float half = shape.width / 2 + shape.wall;
    // With the default shape the lid runs from 1.75 - 0.0875 = 1.6625 up to 2.0125.
    const float bottom = shape.height - shape.lid / 4;
    const float top = bottom + shape.lid;
    AddWalls(mesh, half, bottom, top, true);
    AddSquare(mesh, half, top, true);
    AddSquare(mesh, half, bottom, false);
    return mesh.Build();
}

std::shared_ptr<Engine::Mesh> BoxStrap(const BoxShape& shape) {
    MeshBuilder mesh;
    // Just off the body's side, so the two surfaces don't fight for depth, yet still under the
    // lid, which sticks out by a whole wall thickness.
    const float off = shape.width / 2 + 0.01f;
    const float halfStrap = shape.strap / 2;
    // Same height as the bottom of the lid in BoxCap; change the two together.
    const float top = shape.height - shape.lid / 4;
    const Vector3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : sides) {
        const Vector3 along(-n.z, 0, n.x);
        AddQuad(mesh, n * off - along * halfStrap, along * shape.strap, {0, top, 0}, n);
    }
    return mesh.Build();
}

}  // namespace CakeBake
