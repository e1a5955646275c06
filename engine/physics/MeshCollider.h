#pragma once
// A collider made of a mesh's triangles. A non-convex mesh collider suits static or kinematic
// objects (the cake); on a dynamic body it collides as its convex hull.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderMesh.h"

namespace Engine {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<const ColliderMesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const ColliderMesh> mesh);
    /// Builds a mesh of its own from positions and three indices per triangle.
    void SetMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    void Reflect(Reflector& r) override;
    std::unique_ptr<ColliderShape> CreateShape(const Vector3& scale,
                                               bool dynamicBody) const override;

private:
    std::unique_ptr<ColliderShape> CreateHullShape(const Vector3& scale) const;

    std::shared_ptr<const ColliderMesh> mesh_;
    bool convex_ = false;
    mutable bool warnedConcaveOnDynamicBody_ = false;
};

}  // namespace Engine
