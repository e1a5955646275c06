#pragma once
// Base of everything the engine owns and hands out by Ref<T>: scene objects and components.

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine {

using ObjectId = std::uint64_t;

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    ObjectId InstanceId() const { return id_; }
    /// Full type name with "." between namespaces, e.g. "Tavi.SceneManager".
    std::string_view TypeName() const;

    /// Whether the object with this id has not yet been destroyed (safe from any thread).
    static bool IsAlive(ObjectId id);
    static Object* Find(ObjectId id);

protected:
    Object();
    explicit Object(std::string name);

private:
    std::string name_;
    ObjectId id_;
};

/// "Tavi::SceneManager" as written in C++ becomes "Tavi.SceneManager".
std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string_view TypeNameOf() {
    static const std::string name = DemangledTypeName(typeid(T));
    return name;
}

}  // namespace Engine
