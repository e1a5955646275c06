/*
 * Declares the base class that ties a component to its owner, with a reflection hook and typed
 * lookups of other components. The owner pointer starts null and is private, with SceneObject as a
 * friend to set it.
 */
#pragma once
// A piece of behaviour or data attached to a scene object.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class Reflector;
class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    // Needs an owner, as does GetTransform; where there may be none, test Owner() first.
    SceneObject& GetSceneObject() const { return *owner_; }
    SceneObject* Owner() const { return owner_; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    void SetName(std::string name) override;

    /// Authored fields, declared once (see Reflector).
    virtual void Reflect(Reflector&) {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
};

}  // namespace Engine
