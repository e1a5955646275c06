#pragma once
// What both shadow casters share: a shadow camera on the same object that draws the scene
// with a replacement shader into a texture shared by all casters of one kind, and after each
// of its renders publishes the texture and the world-to-texture matrix as global values.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
class RenderTexture;
class Shader;
}  // namespace Engine

namespace Tavi {

class ShadowCasterBase : public Engine::Behaviour {
public:
    static constexpr int TEXTURE_WIDTH = 1024;
    static constexpr int TEXTURE_HEIGHT = 512;

    /// Clip space (-1..1) to texture space (0..1) on all three axes.
    static const Engine::Matrix4x4& Bias();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Engine::Reflector& r) override;

    /// Camera, replacement shader and shared texture; runs on enable and on every change of
    /// the authored values.
    void UpdateResources();

    float shadowStrength = 0.5f;
    std::shared_ptr<Engine::Shader> shader;
    Engine::Ref<Engine::Camera> cam;

protected:
    /// The texture shared by every caster of the concrete kind.
    virtual std::shared_ptr<Engine::RenderTexture>& SharedTexture() const = 0;
    virtual std::shared_ptr<Engine::RenderTexture> CreateTexture() const = 0;
    /// Publishes the kind's own global values after a render.
    virtual void PublishValues() const = 0;

private:
    void OnCameraRendered(Engine::Camera& camera);

    int callbackId_ = 0;
    Engine::Ref<Engine::Camera> callbackCamera_;
};

}  // namespace Tavi
