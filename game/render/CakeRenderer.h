#pragma once
// The drawing parts of a cake, instantiated from the asset manager's template below each cake:
// the body, the board, the shadow and the collider that touch ray casts hit.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class MeshCollider;
class MeshFilter;
class MeshRenderer;
}  // namespace Engine

namespace Tavi {

class CakeRenderer : public Engine::Component {
public:
    Engine::Ref<Engine::MeshRenderer> cake;
    Engine::Ref<Engine::MeshRenderer> disk;
    Engine::Ref<Engine::MeshFilter> cakeMesh;
    Engine::Ref<Engine::MeshFilter> shadowMesh;
    Engine::Ref<Engine::MeshCollider> meshCollider;

    Engine::MeshRenderer* Cake() const { return cake.Get(); }
    Engine::MeshRenderer* Disk() const { return disk.Get(); }
    Engine::MeshFilter* CakeMesh() const { return cakeMesh.Get(); }
    Engine::MeshFilter* ShadowMesh() const { return shadowMesh.Get(); }
    Engine::MeshCollider* MeshCollider() const { return meshCollider.Get(); }

    void Reflect(Engine::Reflector& r) override;
};

}  // namespace Tavi
