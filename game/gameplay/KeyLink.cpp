/*
 * Gives code that knows only the KeyPort interface a way to find and create Key components.
 * Install registers a factory that makes a new KeyLink; the link itself holds no state, and its
 * methods deal in scene objects and transforms instead of keys.
 */
#include "game/gameplay/KeyLink.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Template.h"
#include "game/framework/WorldPort.h"
#include "game/gameplay/Key.h"

namespace Tavi {

void KeyLink::Install() {
    WorldPort<KeyPort>::Register([] { return std::make_unique<KeyLink>(); });
}

// The pointers do not own the objects and should not be kept beyond the keys' lifetime. The list
// is empty when no key is found.
std::vector<Engine::SceneObject*> KeyLink::KeysBelow(const Engine::Transform& top) const {
    std::vector<Engine::SceneObject*> keys;
    for (Key* key : top.GetSceneObject().GetComponentsInChildren<Key>())
        keys.push_back(&key->GetSceneObject());
    return keys;
}

// Null when no Key comes out of the template; no parent is given to the new key.
Engine::Transform* KeyLink::NewKey(const std::shared_ptr<Engine::Template>& source) const {
    Key* key = Engine::Instantiate<Key>(source);
    return key ? &key->GetTransform() : nullptr;
}

}  // namespace Tavi
