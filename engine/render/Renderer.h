#pragma once
// Base of every component that draws: a material, a sorting order among transparent
// objects, shadow flags. Enabled renderers on active objects are drawn by every camera whose
// culling mask holds their object's layer.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/DrawItem.h"

namespace Engine {

class Camera;
class Material;
class Reflector;
struct RenderScene;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    /// This renderer's own material: the shared one is copied on first access.
    std::shared_ptr<Engine::Material> Material();
    void SetMaterial(std::shared_ptr<Engine::Material> material);
    const std::shared_ptr<Engine::Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Engine::Material> material);

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode) { shadowCasting_ = mode; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    /// Adds what this renderer draws for the camera (billboards face it).
    virtual void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) = 0;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    /// The material a renderer draws with when none was given.
    virtual std::shared_ptr<Engine::Material> DefaultMaterial() const { return nullptr; }
    Engine::Material* DrawMaterial();

private:
    std::shared_ptr<Engine::Material> material_;
    bool ownsMaterial_ = false;
    int sortingOrder_ = 0;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    RenderScene* scene_ = nullptr;
};

}  // namespace Engine
