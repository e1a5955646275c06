#pragma once
// What a cake surface asks of the level's keys, which belong to the gameplay above: the keys
// lying below it and a new key from the key template. The base answers as if there were no
// keys; the gameplay library registers the port that knows its `Key`.

#include <memory>
#include <vector>

namespace Engine {
class SceneObject;
class Template;
class Transform;
}  // namespace Engine

namespace Tavi {

class KeyPort {
public:
    virtual ~KeyPort() = default;

    /// The active keys below `top`.
    virtual std::vector<Engine::SceneObject*> KeysBelow(const Engine::Transform& /*top*/) const {
        return {};
    }
    /// An unparented key built from `source`; null when the template holds no key.
    virtual Engine::Transform* NewKey(const std::shared_ptr<Engine::Template>& /*source*/) const {
        return nullptr;
    }

    /// The port of the current world.
    static KeyPort& Current();
};

}  // namespace Tavi
