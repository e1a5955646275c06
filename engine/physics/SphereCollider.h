#pragma once
// A sphere around the object's origin (plus `center`); non-uniform scale uses its largest axis.

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void Reflect(Reflector& r) override;
    std::unique_ptr<ColliderShape> CreateShape(const Vector3& scale,
                                               bool dynamicBody) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace Engine
