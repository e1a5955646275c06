#pragma once
// A component declares its authored fields once:
//     void Reflect(Engine::Reflector& r) override { r.Field("speed", speed); r.Field("target",
//     target); }
// The same declaration loads templates from JSON, clones objects for Instantiate and dumps
// state. Concrete reflectors live in engine/serialize.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {

class Resource;

/// How a reflector recognises the type a Ref field accepts.
struct RefTarget {
    std::string_view typeName;
    bool (*accepts)(Object*);
};

template <class T>
concept Reflectable = requires(T& value, class Reflector& r) {
    value.Reflect(r);
};

class Reflector {
public:
    virtual ~Reflector() = default;

    /// True while values flow into the fields (loading, cloning), false while they are read.
    virtual bool IsLoading() const = 0;

    virtual void Value(std::string_view name, bool& value) = 0;
    virtual void Value(std::string_view name, int& value) = 0;
    virtual void Value(std::string_view name, std::uint32_t& value) = 0;
    virtual void Value(std::string_view name, float& value) = 0;
    virtual void Value(std::string_view name, double& value) = 0;
    virtual void Value(std::string_view name, std::string& value) = 0;
    virtual void Value(std::string_view name, Vector2& value) = 0;
    virtual void Value(std::string_view name, Vector3& value) = 0;
    virtual void Value(std::string_view name, Vector4& value) = 0;
    virtual void Value(std::string_view name, Quaternion& value) = 0;
    virtual void Value(std::string_view name, Color& value) = 0;
    virtual void Value(std::string_view name, Rect& value) = 0;

    /// A reference to an object or component; `target` is read and, when loading, written.
    virtual void ObjectRef(std::string_view name, Object*& target, const RefTarget& type) = 0;
    /// A shared resource by its path below assets/ ("Sprites/coin").
    virtual void AssetRef(std::string_view name, std::shared_ptr<Resource>& asset,
                          const std::type_info& type) = 0;

    /// Nested records and lists. Begin* returns false when the field is absent (loading) and
    /// then End* must not be called.
    virtual bool BeginObject(std::string_view name) = 0;
    virtual void EndObject() = 0;
    virtual bool BeginArray(std::string_view name, std::size_t& size) = 0;
    virtual void EndArray() = 0;

    // Typed front doors; everything ends in the virtual calls above.
    void Field(std::string_view name, bool& v) { Value(name, v); }
    void Field(std::string_view name, int& v) { Value(name, v); }
    void Field(std::string_view name, std::uint32_t& v) { Value(name, v); }
    void Field(std::string_view name, float& v) { Value(name, v); }
    void Field(std::string_view name, double& v) { Value(name, v); }
    void Field(std::string_view name, std::string& v) { Value(name, v); }
    void Field(std::string_view name, Vector2& v) { Value(name, v); }
    void Field(std::string_view name, Vector3& v) { Value(name, v); }
    void Field(std::string_view name, Vector4& v) { Value(name, v); }
    void Field(std::string_view name, Quaternion& v) { Value(name, v); }
    void Field(std::string_view name, Color& v) { Value(name, v); }
    void Field(std::string_view name, Rect& v) { Value(name, v); }

    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int raw = static_cast<int>(value);
        Value(name, raw);
        value = static_cast<E>(raw);
    }

    template <class T>
    requires std::derived_from<T, Object>
    void Field(std::string_view name, Ref<T>& ref) {
        Object* target = ref.Get();
        ObjectRef(name, target, RefTarget{TypeNameOf<T>(), &Accepts<T>});
        if (IsLoading())
            ref = Ref<T>(dynamic_cast<T*>(target));
    }

    template <class T>
    requires std::derived_from<T, Resource>
    void Field(std::string_view name, std::shared_ptr<T>& asset) {
        std::shared_ptr<Resource> untyped = asset;
        AssetRef(name, untyped, typeid(T));
        if (IsLoading())
            asset = std::dynamic_pointer_cast<T>(untyped);
    }

    template <Reflectable T>
    void Field(std::string_view name, T& record) {
        if (BeginObject(name)) {
            record.Reflect(*this);
            EndObject();
        }
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        std::size_t size = list.size();
        if (!BeginArray(name, size))
            return;
        if (IsLoading())
            list.resize(size);
        for (std::size_t i = 0; i < list.size(); ++i)
            ElementField(list[i]);
        EndArray();
    }

private:
    template <class T>
    static bool Accepts(Object* object) {
        return dynamic_cast<T*>(object) != nullptr;
    }

    template <class T>
    void ElementField(T& element) {
        Field(std::string_view{}, element);
    }
    // std::vector<bool> hands out proxies.
    void ElementField(std::vector<bool>::reference element) {
        bool value = element;
        Value(std::string_view{}, value);
        element = value;
    }
};

}  // namespace Engine
