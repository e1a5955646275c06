#pragma once
// Triangles for a MeshCollider: positions and three indices per triangle, in the object's local
// space. Shared by every collider that uses it; the search tree is built once, on first use.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct ColliderMeshTree;

class ColliderMesh {
public:
    /// Drops a trailing partial triangle and triangles with indices out of range, with a
    /// warning.
    ColliderMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices);
    ~ColliderMesh();
    ColliderMesh(const ColliderMesh&) = delete;
    ColliderMesh& operator=(const ColliderMesh&) = delete;

    const std::vector<Vector3>& Positions() const { return positions_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    Bounds LocalBounds() const;

    /// Bullet's tree over the triangles; null for a mesh without triangles.
    std::shared_ptr<const ColliderMeshTree> Tree() const;

private:
    std::vector<Vector3> positions_;
    std::vector<std::uint32_t> indices_;
    mutable std::shared_ptr<const ColliderMeshTree> tree_;
};

}  // namespace Engine
