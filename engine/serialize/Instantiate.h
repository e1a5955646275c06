#pragma once
// Copies of scene objects and templates. A copy gets the authored (reflected) fields of the
// original, while run-time fields start at their defaults; references inside the copied tree
// point into the copy, references outside it stay as they are. The copy's components wake
// (Awake, OnEnable) only after the whole tree is built and its fields are set. The copy's
// root is named like the original followed by "(Clone)".
//
// Placement: under `parent` the copy keeps the original's local values, or its world pose
// when `worldPositionStays`; without a parent it takes the original's world pose. A
// template's root values are local values (world values when `worldPositionStays`).
//
// A null object or component gives null and a warning; a null template gives null quietly,
// since the load that failed has already said why.

#include <concepts>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class Template;
class Transform;

SceneObject* Instantiate(SceneObject* original, Transform* parent = nullptr,
                         bool worldPositionStays = false);
SceneObject* Instantiate(const Template* original, Transform* parent = nullptr,
                         bool worldPositionStays = false);
SceneObject* Instantiate(const std::shared_ptr<Template>& original, Transform* parent = nullptr,
                         bool worldPositionStays = false);

/// Copies the component's whole object and returns the copy's matching component.
Component* InstantiateComponent(Component* original, Transform* parent, bool worldPositionStays);

template <class T>
requires std::derived_from<T, Component> T* Instantiate(T* original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
    return dynamic_cast<T*>(InstantiateComponent(original, parent, worldPositionStays));
}

/// The copy's root component of type T; a template without one gives null, a warning and
/// no copy.
Component* InstantiateRootComponent(const Template* original, Transform* parent,
                                    bool worldPositionStays, const RefTarget& type);

template <class T>
requires std::derived_from<T, Component> T* Instantiate(const Template* original,
                                                        Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
    const RefTarget type{TypeNameOf<T>(), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }};
    return dynamic_cast<T*>(InstantiateRootComponent(original, parent, worldPositionStays, type));
}

template <class T>
requires std::derived_from<T, Component> T* Instantiate(const std::shared_ptr<Template>& original,
                                                        Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
    return Instantiate<T>(original.get(), parent, worldPositionStays);
}

}  // namespace Engine
