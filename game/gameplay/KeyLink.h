#pragma once
// The cake surfaces' way to the level's keys.

#include "game/render/KeyPort.h"

namespace Tavi {

class KeyLink : public KeyPort {
public:
    /// Puts the link in force for the surfaces of every world.
    static void Install();

    std::vector<Engine::SceneObject*> KeysBelow(const Engine::Transform& top) const override;
    Engine::Transform* NewKey(const std::shared_ptr<Engine::Template>& source) const override;
};

}  // namespace Tavi
