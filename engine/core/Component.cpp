/*
 * Routes a component's name to its owning object for both reading and writing; a component without
 * an owner falls back to the name it stores itself.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
const std::string& Component::Name() const {
    return owner_ ? owner_->Name() : Object::Name();
}
void Component::SetName(std::string name) {
    if (owner_) {
        owner_->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

}  // namespace Engine
