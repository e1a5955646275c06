/*
 * Keeps one map from type name to factory function and transform flag, which loading code asks by
 * name to put components on objects.
 */
#include "engine/serialize/ComponentRegistry.h"

namespace Engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so libraries can register their types at any time without depending
    // on the order of static initialisers.
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::ComponentRegistry() {
    Register<Transform>();
}

void ComponentRegistry::Register(std::string typeName, Adder adder, bool isTransform) {
    entries_[std::move(typeName)] = Entry{adder, isTransform};
}

Component* ComponentRegistry::Add(std::string_view typeName, SceneObject& object) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto found = entries_.find(typeName);
    return found == entries_.end() ? nullptr : found->second.add(object);
}

bool ComponentRegistry::Contains(std::string_view typeName) const {
    return entries_.find(typeName) != entries_.end();
}

bool ComponentRegistry::IsTransform(std::string_view typeName) const {
    const auto found = entries_.find(typeName);
    return found != entries_.end() && found->second.isTransform;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, entry] : entries_)
        names.push_back(name);
    return names;
}

}  // namespace Engine
