#pragma once
// Holds the mesh that the mesh renderer on the same object draws.

#include <memory>

#include "engine/core/Component.h"

namespace Engine {

class Mesh;

class MeshFilter : public Component {
public:
    const std::shared_ptr<Engine::Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Engine::Mesh> mesh) { mesh_ = std::move(mesh); }
    /// The mesh, created empty when there is none.
    std::shared_ptr<Engine::Mesh> Mesh();
    void SetMesh(std::shared_ptr<Engine::Mesh> mesh) { mesh_ = std::move(mesh); }

    void Reflect(Reflector& r) override;

private:
    std::shared_ptr<Engine::Mesh> mesh_;
};

}  // namespace Engine
