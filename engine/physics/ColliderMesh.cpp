/*
 * Holds triangle data whose indices are checked once, and builds Bullet's search tree over it on
 * demand. The constructor filters the indices against the vertex count, so the rest of the class
 * can rely on whole triangles that stay in range. Tree gives Bullet raw pointers into both vectors
 * instead of copies, which is why neither may change after construction.
 */
#include "engine/physics/ColliderMesh.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/ColliderShape.h"

namespace Engine {
namespace {

std::vector<std::uint32_t> ValidTriangles(std::vector<std::uint32_t> indices,
                                          std::size_t vertexCount) {
    // With 8 indices, 8 % 3 = 2 are cut and 6 remain; the loop below relies on this when it reads
    // i + 1 and i + 2.
    if (indices.size() % 3 != 0) {
        Log::Warning("Collider mesh: index count " + std::to_string(indices.size()) +
                     " is not a multiple of 3; the last partial triangle is dropped");
        indices.resize(indices.size() - indices.size() % 3);
    }
    std::vector<std::uint32_t> valid;
    valid.reserve(indices.size());
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount) {
            ++dropped;
            continue;
        }
        // Kept triangles stay in their original order, but those after a dropped one move to a
        // lower triangle index.
        valid.insert(valid.end(), indices.begin() + i, indices.begin() + i + 3);
    }
    if (dropped > 0) {
        Log::Warning("Collider mesh: dropped " + std::to_string(dropped) +
                     " triangles with indices beyond its " + std::to_string(vertexCount) +
                     " vertices");
    }
    return valid;
}

}  // namespace

// positions_ is declared before indices_, so it is already filled when its size is read here;
// swapping the members would break the check.
ColliderMesh::ColliderMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices)
    : positions_(std::move(positions)),
      indices_(ValidTriangles(std::move(indices), positions_.size())) {}

ColliderMesh::~ColliderMesh() = default;

Bounds ColliderMesh::LocalBounds() const {
    if (positions_.empty())
        return {};
    Vector3 min = positions_.front();
    Vector3 max = positions_.front();
    for (const Vector3& p : positions_) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return Bounds::FromMinMax(min, max);
}

std::shared_ptr<const ColliderMeshTree> ColliderMesh::Tree() const {
    // A mesh without triangles never gets a tree, so this returns null for it every time.
    if (tree_ || indices_.empty())
        return tree_;
    auto tree = std::make_shared<ColliderMeshTree>();
    btIndexedMesh part;
    part.m_numTriangles = TriangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    // Strides are in bytes: three 4-byte indices make 12 per triangle.
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(positions_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions_.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    tree->triangles = std::make_unique<btTriangleIndexVertexArray>();
    tree->triangles->addIndexedMesh(part, PHY_INTEGER);
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->triangles.get(), true);
    tree->shape->setMargin(0.0f);
    tree->edges = std::make_unique<btTriangleInfoMap>();
    // Needs the finished shape, since it walks the tree to find neighbouring triangles. The result
    // is cached only after this step.
    btGenerateInternalEdgeInfo(tree->shape.get(), tree->edges.get());
    tree_ = std::move(tree);
    return tree_;
}

}  // namespace Engine
