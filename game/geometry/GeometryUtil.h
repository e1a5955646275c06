#pragma once
// Procedural meshes of the geometry subsystem.

#include <memory>

namespace Engine {
class Mesh;
}

namespace Tavi {

class GeometryUtil {
public:
    /// Flat grid of VetexWidth x VetexHeigth vertices in the XZ plane, centred on the origin,
    /// facing +Y, UVs from 0 to 1 across it. Fewer than 2 x 2 vertices give an empty mesh.
    static std::shared_ptr<Engine::Mesh> CreatMesh(int VetexWidth, int VetexHeigth, float cellSize);
};

}  // namespace Tavi
