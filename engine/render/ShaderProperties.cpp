#include "engine/render/ShaderProperties.h"

#include "engine/render/Texture.h"

namespace Engine {
namespace {
template <class Table, class T>
void Store(Table& table, std::string_view name, const T& value) {
    auto it = table.find(name);
    if (it == table.end())
        table.emplace(std::string(name), value);
    else
        it->second = value;
}
}  // namespace

void ShaderProperties::SetFloat(std::string_view name, float value) {
    Store(floats_, name, value);
}

void ShaderProperties::SetVector(std::string_view name, const Vector4& value) {
    Store(vectors_, name, value);
}

void ShaderProperties::SetMatrix(std::string_view name, const Matrix4x4& value) {
    Store(matrices_, name, value);
}

TextureProperty& ShaderProperties::TextureSlot(std::string_view name) {
    auto it = textures_.find(name);
    if (it == textures_.end())
        it = textures_.emplace(std::string(name), TextureProperty{}).first;
    return it->second;
}

void ShaderProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    TextureSlot(name).texture = std::move(texture);
}

void ShaderProperties::SetTextureOffset(std::string_view name, const Vector2& offset) {
    TextureSlot(name).offset = offset;
}

void ShaderProperties::SetTextureScale(std::string_view name, const Vector2& scale) {
    TextureSlot(name).scale = scale;
}

bool ShaderProperties::Has(std::string_view name) const {
    return FindFloat(name) || FindVector(name) || FindMatrix(name) || FindTexture(name);
}

void ShaderProperties::Clear() {
    floats_.clear();
    vectors_.clear();
    matrices_.clear();
    textures_.clear();
}

}  // namespace Engine
