/*
 * Holds the settings of a directional light and its link to the scene that lists it. The setters
 * only store values; being listed is a matter of OnEnable and OnDisable.
 */
#pragma once
// A directional light: it shines along its object's forward (+Z) axis.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

struct RenderScene;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    ~Light() override;

    LightType Type() const { return LightType::Directional; }
    // The method's name hides the type Color inside this class, hence the Engine:: prefix here and
    // below.
    Engine::Color Color() const { return color_; }
    void SetColor(const Engine::Color& color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    /// World direction from lit surfaces towards the light.
    Vector3 DirectionToLight() const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Color color_ = Engine::Color::White();
    float intensity_ = 1.0f;
    LightShadows shadows_ = LightShadows::None;
    // All 32 bits set.
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    // Not owned; null while the light is not listed in a scene.
    RenderScene* scene_ = nullptr;
};

}  // namespace Engine
