/*
 * Stores a material's own values and answers lookups for them. Setters write to properties_ and
 * leave the shader's defaults alone; the colour, float and vector getters look in properties_
 * first, then in the shader's defaults, then return a fixed value. Texture getters look at the
 * material's own slots only.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

Material::Material(std::shared_ptr<Shader> shader) {
    SetShader(std::move(shader));
}

// The Resource base is built afresh, not copied. The shader is shared, while the properties are
// copied and can then change independently.
Material::Material(const Material& other)
    : Resource(),
      shader_(other.shader_),
      properties_(other.properties_),
      renderQueue_(other.renderQueue_),
      enableInstancing_(other.enableInstancing_) {}

Material::~Material() = default;

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // A null shader is replaced by "Unlit" here, which also covers the constructor.
    shader_ = shader ? std::move(shader) : Shader::Find("Unlit");
}

int Material::RenderQueue() const {
    // A negative value means not set, so SetRenderQueue(-1) goes back to the shader's queue.
    if (renderQueue_ >= 0)
        return renderQueue_;
    return shader_ ? shader_->RenderQueue() : RenderQueue::Geometry;
}

// The pointer refers into the shader and must not be kept past a SetShader call. Null without a
// shader.
const ShaderProperties* Material::Defaults() const {
    return shader_ ? &shader_->Source().defaults : nullptr;
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    SetTexture("_MainTex", std::move(texture));
}

void Material::SetColor(std::string_view name, const Engine::Color& color) {
    properties_.SetColor(name, color);
}

Engine::Color Material::GetColor(std::string_view name) const {
    // Colours are looked up as vectors, with x, y, z, w read as r, g, b, a.
    const Vector4* v = properties_.FindVector(name);
    if (!v && Defaults())
        v = Defaults()->FindVector(name);
    return v ? Engine::Color(v->x, v->y, v->z, v->w) : Engine::Color::White();
}

void Material::SetFloat(std::string_view name, float value) {
    properties_.SetFloat(name, value);
}

float Material::GetFloat(std::string_view name) const {
    const float* v = properties_.FindFloat(name);
    if (!v && Defaults())
        v = Defaults()->FindFloat(name);
    return v ? *v : 0.0f;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    properties_.SetVector(name, value);
}

Vector4 Material::GetVector(std::string_view name) const {
    const Vector4* v = properties_.FindVector(name);
    if (!v && Defaults())
        v = Defaults()->FindVector(name);
    return v ? *v : Vector4(0);
}

void Material::SetMatrix(std::string_view name, const Matrix4x4& value) {
    properties_.SetMatrix(name, value);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    properties_.SetTexture(name, std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const TextureProperty* slot = properties_.FindTexture(name);
    // Null both for a missing slot and for a slot without a texture; shader defaults are not
    // asked, although HasProperty does ask them.
    return slot ? slot->texture : nullptr;
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    properties_.SetTextureOffset(name, offset);
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const TextureProperty* slot = properties_.FindTexture(name);
    // A missing slot gives offset 0, and GetTextureScale gives 1, which together leave texture
    // coordinates unchanged.
    return slot ? slot->offset : Vector2(0, 0);
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    properties_.SetTextureScale(name, scale);
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const TextureProperty* slot = properties_.FindTexture(name);
    return slot ? slot->scale : Vector2(1, 1);
}

bool Material::HasProperty(std::string_view name) const {
    return properties_.Has(name) || (Defaults() && Defaults()->Has(name));
}

}  // namespace Engine
