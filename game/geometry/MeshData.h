#pragma once
// Vertex and index lists of a procedural mesh, ready to be copied into a render mesh.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Tavi {

struct MeshData {
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::Vector2> uvs;
    /// Triangles, three indices each, clockwise when seen from their front.
    std::vector<std::uint32_t> indices;
};

}  // namespace Tavi
