#pragma once
// Procedural meshes with outward normals and clockwise front faces: a quad facing -Z, a
// cube and a closed cylinder standing on y = 0.

#include <memory>

namespace Engine {

class Mesh;

class MeshPrimitives {
public:
    /// In the XY plane, centred, UVs 0..1.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    /// Centred, one face per side with its own UVs.
    static std::shared_ptr<Mesh> Cube(float size = 1.0f);
    /// Side UVs: u around (from +Z, clockwise seen from above), v up; cap UVs: a disk.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 48);
};

}  // namespace Engine
