/*
 * Stores named shader values in four separate maps, one per kind, so the same name may hold a
 * float and a texture side by side. Setting a value inserts it or overwrites the old one, and
 * lookups hand out pointers into the maps. Those pointers survive later inserts, since map nodes
 * do not move, but not Clear.
 */
#include "engine/render/ShaderProperties.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace Engine {
namespace {
// Looks the name up as a string_view first, so a std::string key is built only for a new name, not
// on each overwrite.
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

// A new slot starts with no texture, scale 1 and offset 0, so the three texture setters work in
// any order and keep each other's values. Setting just an offset already makes Has true.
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

namespace {

bool SameTexture(const TextureProperty& a, const TextureProperty& b) {
    return a.texture == b.texture && a.scale == b.scale && a.offset == b.offset;
}

}  // namespace

bool ShaderProperties::SameApartFrom(const ShaderProperties& other, std::string_view except) const {
    if (floats_ != other.floats_ || matrices_ != other.matrices_ ||
        !std::equal(textures_.begin(), textures_.end(), other.textures_.begin(),
                    other.textures_.end(), [](const auto& a, const auto& b) {
                        return a.first == b.first && SameTexture(a.second, b.second);
                    }))
        return false;
    // Both maps run in name order, so one pass in step compares them. With `except` "b", {a, b, c}
    // matches {a, c}: b is skipped and c meets c.
    auto a = vectors_.begin();
    auto b = other.vectors_.begin();
    while (true) {
        while (a != vectors_.end() && a->first == except)
            ++a;
        while (b != other.vectors_.end() && b->first == except)
            ++b;
        // Equal only if both sides end together; a vector left over on one side is a difference.
        if (a == vectors_.end() || b == other.vectors_.end())
            return a == vectors_.end() && b == other.vectors_.end();
        if (a->first != b->first || a->second != b->second)
            return false;
        ++a;
        ++b;
    }
}

void ShaderProperties::Clear() {
    floats_.clear();
    vectors_.clear();
    matrices_.clear();
    textures_.clear();
}

}  // namespace Engine
