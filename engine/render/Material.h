#pragma once
// A shader with named values. Copies share textures but own their values, so each renderer
// can tint its own copy.

#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Resource.h"
#include "engine/render/ShaderProperties.h"

namespace Engine {

class Shader;
class Texture;

class Material : public Resource {
public:
    /// A null shader falls back to the engine's "Unlit" shader.
    explicit Material(std::shared_ptr<Shader> shader);
    /// A copy of another material's shader, values and render queue.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material() override;

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);
    /// The shader's queue unless set here.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    /// Opaque copies of one mesh whose materials differ at most in "_Color" may be drawn in one
    /// call, when the shader has instanced sources; the pixels stay the same.
    bool EnableInstancing() const { return enableInstancing_; }
    void SetEnableInstancing(bool enable) { enableInstancing_ = enable; }

    // Main colour "_Color" and main texture "_MainTex".
    Engine::Color Color() const { return GetColor("_Color"); }
    void SetColor(const Engine::Color& color) { SetColor("_Color", color); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture);
    Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset("_MainTex", offset); }
    Vector2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale("_MainTex", scale); }

    void SetColor(std::string_view name, const Engine::Color& color);
    /// The material's value, else the shader's default, else white.
    Engine::Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;
    /// Set on the material or given a default by its shader.
    bool HasProperty(std::string_view name) const;

    const ShaderProperties& Properties() const { return properties_; }

private:
    const ShaderProperties* Defaults() const;

    std::shared_ptr<Shader> shader_;
    ShaderProperties properties_;
    int renderQueue_ = -1;
    bool enableInstancing_ = false;
};

}  // namespace Engine
