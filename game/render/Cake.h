#pragma once
// The 3D body of a level's cake: a body mesh drawn with one material that combines the cake
// and topping textures, a coloured board, a shadow mesh and a collider mesh. Its surfaces are
// the decoratable faces; when the level is won it averages all their steps' scores into its
// match value.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Material;
class Mesh;
class MeshRenderer;
class Texture;
}  // namespace Engine

namespace Tavi {

class CakeRenderer;
class CakeSurface;

class Cake : public Engine::Behaviour {
public:
    // Authored on the level template.
    std::vector<Engine::Ref<CakeSurface>> surfaces;
    /// Camera position of the whole-cake view after the last surface.
    Engine::Vector3 cameraPosition{0};
    float size = 3;
    std::shared_ptr<Engine::Mesh> cakeMesh;
    std::shared_ptr<Engine::Mesh> shadowMesh;
    std::shared_ptr<Engine::Mesh> colliderMesh;
    Engine::Vector2 cakeTextureScale{1, 1};
    Engine::Vector2 cakeTextureOffset{0, 0};
    Engine::Vector2 toppingTextureScale{6, 1};
    Engine::Vector2 toppingTextureOffset{0, 0};
    std::shared_ptr<Engine::Texture> cakeTexture;
    Engine::Color cakeColor = Engine::Color::White();
    std::shared_ptr<Engine::Texture> toppingTexture;
    Engine::Color toppingColor = Engine::Color::FromBytes(229, 229, 229);
    Engine::Color diskColor = Engine::Color::FromBytes(226, 172, 199);
    /// Orthographic size of the camera that photographs the finished-cake preview.
    float previewCamSize = 2;
    /// Uniform scale of the preview picture's frame.
    float previewScale = 1;

    /// Builds the asset manager's renderer below the cake and gives it this cake's meshes and
    /// materials; runs when the cake is created.
    void UpdateColors();
    /// Gives a renderer below the cake this cake's meshes and copies of the two shared
    /// materials, tinted and tiled for this cake.
    void UpdateColors(CakeRenderer& renderer, const Engine::Material& cakeMaterial,
                      const Engine::Material& diskMaterial);
    /// Averages the scores of every step of every surface into Match.
    void CaclMath();

    float PreviewCamSize() const { return previewCamSize; }
    float PreviewScale() const { return previewScale; }
    float Size() const { return size; }
    Engine::Vector3 CameraPosition() const { return cameraPosition; }
    const std::vector<Engine::Ref<CakeSurface>>& Surfaces() const { return surfaces; }
    /// The board's renderer; null before the renderer exists.
    Engine::MeshRenderer* Disk() const;
    CakeRenderer* Renderer() const { return cakeRenderer.Get(); }
    float Match() const { return match; }
    void SetMatch(float value) { match = value; }

    void Awake() override;
    void Reflect(Engine::Reflector& r) override;

private:
    float match = 0;
    Engine::Ref<CakeRenderer> cakeRenderer;
};

}  // namespace Tavi
