/*
 * Builds one of two Bullet shapes from a mesh: its triangles, or the convex hull of its points.
 * CreateShape takes the hull when the collider is marked convex or moves with a dynamic body.
 * Otherwise it wraps the mesh's shared tree in a scaled shape, so one tree serves colliders of
 * different scales.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics/ColliderShape.h"

namespace Engine {
namespace {
constexpr float HULL_MARGIN = 0.005f;
}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<const ColliderMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices) {
    SetSharedMesh(std::make_shared<ColliderMesh>(std::move(positions), std::move(indices)));
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    // The mesh is not reflected, so it has to be supplied through SetSharedMesh or SetMesh.
    r.Field("convex", convex_);
}

std::unique_ptr<ColliderShape> MeshCollider::CreateShape(const Vector3& scale,
                                                         bool dynamicBody) const {
    if (convex_)
        return CreateHullShape(scale);
    if (dynamicBody) {
        // Warns once per collider, however often its shape is rebuilt; the flag is mutable because
        // this method is const.
        if (!warnedConcaveOnDynamicBody_) {
            warnedConcaveOnDynamicBody_ = true;
            Log::Warning("Mesh collider on '" + Name() +
                         "' is not convex but moves with a dynamic body; it collides as its "
                         "convex hull");
        }
        return CreateHullShape(scale);
    }
    auto tree = mesh_ ? mesh_->Tree() : nullptr;
    if (!tree)
        return nullptr;
    const Vector3 s = glm::abs(scale);
    auto result = std::make_unique<ColliderShape>();
    result->shape =
        std::make_unique<btScaledBvhTriangleMeshShape>(tree->shape.get(), btVector3(s.x, s.y, s.z));
    // The scaled shape only points to the tree's shape, so the result must hold a share of the
    // tree.
    result->keepAlive = tree;
    return result;
}

std::unique_ptr<ColliderShape> MeshCollider::CreateHullShape(const Vector3& scale) const {
    // Only points matter here: a mesh with positions but no triangles still gets a hull, whereas
    // the triangle path returns null for it.
    if (!mesh_ || mesh_->Positions().empty())
        return nullptr;
    const auto& positions = mesh_->Positions();
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which then runs once after the loop instead of for
    // every point.
    for (const Vector3& p : positions)
        hull->addPoint(btVector3(p.x, p.y, p.z), false);
    hull->recalcLocalAabb();
    hull->setMargin(HULL_MARGIN);
    const Vector3 s = glm::abs(scale);
    hull->setLocalScaling(btVector3(s.x, s.y, s.z));
    auto result = std::make_unique<ColliderShape>();
    result->shape = std::move(hull);
    return result;
}

}  // namespace Engine
