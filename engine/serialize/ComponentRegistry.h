#pragma once
// Maps component type names ("Tavi.Level", "Engine.Camera") to factories, so templates and
// scenes can name their components. Each library registers its own types from one explicit
// function (static initialisers would be dropped from static libraries).

#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class ComponentRegistry {
public:
    /// Adds a new component of one type to an object (a transform type replaces the transform).
    using Adder = Component* (*)(SceneObject&);

    /// The process-wide registry; Engine.Transform is always in it.
    static ComponentRegistry& Instance();

    template <class T>
    requires std::derived_from<T, Component> && std::is_default_constructible_v<T>
    void Register() {
        Register(std::string(TypeNameOf<T>()), &AddTo<T>, std::is_base_of_v<Transform, T>);
    }
    /// Registering a name again replaces its factory.
    void Register(std::string typeName, Adder adder, bool isTransform);

    /// A new component of the named type on `object`, or null when the name is unknown.
    Component* Add(std::string_view typeName, SceneObject& object) const;
    bool Contains(std::string_view typeName) const;
    bool IsTransform(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

private:
    struct Entry {
        Adder add;
        bool isTransform;
    };

    ComponentRegistry();

    template <class T>
    static Component* AddTo(SceneObject& object) {
        return object.AddComponent<T>();
    }

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Engine
