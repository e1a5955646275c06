#pragma once
// Paints a vertical two-colour gradient behind everything a camera sees: a vertex-coloured
// quad 100 units in front of the camera, scaled to fill its orthographic view exactly.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Gradient.h"

namespace Engine {
class Camera;
class Mesh;
class SceneObject;
class Shader;
class Transform;
}  // namespace Engine

namespace Tavi {

class GradientBackground : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Engine::Reflector& r) override;

    /// Takes both colours from the gradient and rebuilds the quad.
    void Reset();
    void SetGradient(const Engine::Gradient& gradient);
    void SetGradientColor(const Engine::Color& color0, const Engine::Color& color1);
    void UpdateGradient();
    /// Fades both colours to the gradient's ends over 1 s.
    void FadeTo(const Engine::Gradient& gradient);

    Engine::SceneObject* CreateOrGetBackgroundObject();
    Engine::SceneObject* CreateGradientObject(float distance);
    /// Renderer settings of the quad: no shadows cast or received.
    virtual void CreateMeshRenderer(Engine::Transform* transform = nullptr);
    void SetMeshLocalScale();
    static std::shared_ptr<Engine::Mesh> CreateMesh(const Engine::Color& color0,
                                                    const Engine::Color& color1);

    static constexpr float DISTANCE = 100.0f;
    static constexpr float FADE_DURATION = 1.0f;

    Engine::Ref<Engine::Camera> camera;
    Engine::Gradient gradient;
    std::shared_ptr<Engine::Shader> shader;
    Engine::Ref<Engine::SceneObject> bgObj;
    Engine::Color color0 = Engine::Color::White();
    Engine::Color color1 = Engine::Color::White();

private:
    Engine::Routine Fade(Engine::Color from0, Engine::Color from1, Engine::Color to0,
                         Engine::Color to1);
    Engine::Camera* ViewCamera();

    Engine::RoutineHandle fade_;
};

}  // namespace Tavi
