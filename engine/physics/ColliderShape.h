#pragma once
// Bullet's side of a collider's shape (private to engine/physics).

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <memory>

namespace Engine {

struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    /// Data the shape points into (a shared mesh tree), kept alive as long as the shape.
    std::shared_ptr<const void> keepAlive;
};

}  // namespace Engine

namespace Engine {

struct ColliderMeshTree {
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    /// Angles between neighbouring triangles, so that contacts on shared edges get the
    /// surface's normal instead of the edge's.
    std::unique_ptr<btTriangleInfoMap> edges;
};

}  // namespace Engine
