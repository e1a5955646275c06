/*
 * Holds the parts of a scene object that need the full World and EngineScene types. Creation,
 * activation and the follow-up to attaching a component are passed to the world, while component
 * ownership and the exchange of the transform are handled here.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/EngineScene.h"
#include "engine/core/World.h"

namespace Engine {

SceneObject::SceneObject(World& world, std::string name)
    : Object(std::move(name)), world_(&world) {}

SceneObject::~SceneObject() {
    // Components go before the object they belong to, the transform last.
    while (components_.size() > 1)
        components_.pop_back();
    components_.clear();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void SceneObject::SetActive(bool active) {
    world_->SetObjectActive(*this, active);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    // The first Transform attached becomes the object's transform, so it must also be the first
    // component to end up at index 0.
    if (!transform_)
        transform_ = dynamic_cast<Transform*>(raw);
    world_->OnComponentAttached(*this, *raw);
    return raw;
}

const std::vector<Transform*>& SceneObject::RootSiblings() const {
    return scene_->roots;
}

void SceneObject::SwapTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    replacement->owner_ = this;
    replacement->localPosition_ = old->localPosition_;
    replacement->localRotation_ = old->localRotation_;
    replacement->localScale_ = old->localScale_;
    replacement->parent_ = old->parent_;
    replacement->children_ = std::move(old->children_);
    // Children and the sibling list hold raw pointers to the old transform. All are redirected
    // before the assignment to components_[0] destroys it, and overwriting the slot in place keeps
    // the sibling order.
    for (Transform* child : replacement->children_)
        child->parent_ = replacement.get();
    auto& siblings = old->parent_ ? old->parent_->children_ : scene_->roots;
    for (Transform*& sibling : siblings) {
        if (sibling == old)
            sibling = replacement.get();
    }
    transform_ = replacement.get();
    components_[0] = std::move(replacement);
    transform_->MarkDirty();
}

}  // namespace Engine
