/*
 * Owns a list of components and finds them by type with dynamic_cast, so asking for a base class
 * also finds derived components. Searches over the hierarchy follow the links between transforms
 * and hop back to each transform's object. The transform sits in the same list but is special:
 * adding a Transform type exchanges it instead of appending a second one. The Component lookup
 * templates are defined at the end because they need this class to be complete.
 */
#pragma once
// A node of an engine scene: a name, a layer, an active flag, a transform and components.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class World;
struct EngineScene;

class SceneObject : public Object {
public:
    /// A new object in the world's active scene (or under parent, keeping local values 0).
    static SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr);
    ~SceneObject() override;

    World& GetWorld() const { return *world_; }
    EngineScene* Scene() const { return scene_; }
    // Valid only once a Transform has been attached; transform_ is null until then.
    Transform& GetTransform() const { return *transform_; }

    int Layer() const { return layer_; }
    // Affects this object alone; children keep their own layer.
    void SetLayer(int layer) { layer_ = layer; }
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (std::is_base_of_v<Transform, T>) {
            // The transform is exchanged, not added, so pointers to the old one may dangle after
            // this call.
            return ReplaceTransform<T>();
        } else {
            auto component = std::make_unique<T>();
            // The typed pointer is taken before ownership moves, as AttachComponent returns only a
            // Component pointer.
            T* raw = component.get();
            AttachComponent(std::move(component));
            return raw;
        }
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* match = dynamic_cast<T*>(c.get()))
                return match;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* match = dynamic_cast<T*>(c.get()))
                found.push_back(match);
        }
        return found;
    }

    // Searches depth first, this object before its children, and stops at the first match. Unless
    // includeInactive is set, an inactive object ends the search of its whole branch.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (Transform* child : transform_->Children()) {
            if (T* found = child->GetSceneObject().GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object itself. An inactive object is skipped but the climb goes on, so an
        // active ancestor can still supply the match.
        for (const Transform* t = transform_; t; t = t->Parent()) {
            if (!t->GetSceneObject().ActiveInHierarchy())
                continue;
            if (T* found = t->GetSceneObject().template GetComponent<T>())
                return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Adds a component built elsewhere (templates); it wakes up as AddComponent's would.
    Component* AttachComponent(std::unique_ptr<Component> component);
    /// Siblings of a root object: the roots of its scene, in order.
    const std::vector<Transform*>& RootSiblings() const;

private:
    friend class World;
    SceneObject(World& world, std::string name);

    template <class T>
    T* ReplaceTransform() {
        // A transform that already is a T, or derives from it, is kept, so asking twice returns
        // the same pointer and AddComponent<Transform> changes nothing.
        if (auto* existing = dynamic_cast<T*>(transform_))
            return existing;
        auto replacement = std::make_unique<T>();
        T* raw = replacement.get();
        SwapTransform(std::move(replacement));
        return raw;
    }
    void SwapTransform(std::unique_ptr<Transform> replacement);

    // Appends to one shared vector in the order parent, then each child's branch, so results
    // follow the hierarchy from top to bottom.
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (T* c : GetComponents<T>())
            found.push_back(c);
        for (Transform* child : transform_->Children()) {
            child->GetSceneObject().CollectInChildren(found, includeInactive);
        }
    }

    World* world_;
    // Starts null, yet RootSiblings and the exchange of a root's transform dereference it, so it
    // must be set before either runs.
    EngineScene* scene_ = nullptr;
    Transform* transform_ = nullptr;  // always components_[0]
    // Owns the components; the pointers handed out by the lookups are borrowed and end with the
    // component.
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    std::size_t worldIndex_ = 0;
};

// These forward to the owning object, so owner_ must be set: a component cannot use them in its
// constructor, which runs before AttachComponent.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace Engine
