#pragma once
// A bag of named shader values: floats, vectors (colours too), matrices and textures with
// their offset and scale. Materials hold one; so do the global shader values.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

class Texture;

struct TextureProperty {
    std::shared_ptr<Texture> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
};

class ShaderProperties {
public:
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetColor(std::string_view name, const Color& value) { SetVector(name, value.ToVector4()); }
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    void SetTextureScale(std::string_view name, const Vector2& scale);

    const float* FindFloat(std::string_view name) const { return Find(floats_, name); }
    const Vector4* FindVector(std::string_view name) const { return Find(vectors_, name); }
    const Matrix4x4* FindMatrix(std::string_view name) const { return Find(matrices_, name); }
    const TextureProperty* FindTexture(std::string_view name) const {
        return Find(textures_, name);
    }
    bool Has(std::string_view name) const;
    void Clear();
    /// Whether both hold the same values, leaving the vector `except` out of the comparison.
    bool SameApartFrom(const ShaderProperties& other, std::string_view except) const;

private:
    template <class T>
    using Table = std::map<std::string, T, std::less<>>;

    template <class T>
    static const T* Find(const Table<T>& table, std::string_view name) {
        auto it = table.find(name);
        return it == table.end() ? nullptr : &it->second;
    }
    TextureProperty& TextureSlot(std::string_view name);

    Table<float> floats_;
    Table<Vector4> vectors_;
    Table<Matrix4x4> matrices_;
    Table<TextureProperty> textures_;
};

}  // namespace Engine
