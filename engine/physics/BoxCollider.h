#pragma once
// An oriented box around the object's origin (plus `center`), in the object's local units.

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 Size() const { return size_; }
    void SetSize(const Vector3& size);

    void Reflect(Reflector& r) override;
    std::unique_ptr<ColliderShape> CreateShape(const Vector3& scale,
                                               bool dynamicBody) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_{0};
    Vector3 size_{1};
};

}  // namespace Engine
