#pragma once
// Base of every screen. A screen that animates reports the end of its animation to the
// scene manager; the defaults report at once.

#include <any>

#include "engine/core/Behaviour.h"
#include "game/framework/SceneNames.h"

namespace Tavi {

class SceneBase : public Engine::Behaviour {
public:
    bool AliveAfterClose() const { return aliveAfterClose; }
    void SetAliveAfterClose(bool alive) { aliveAfterClose = alive; }
    SceneID Id() const { return id; }
    void SetId(SceneID value) { id = value; }

    virtual void Init(const std::any& data);
    virtual void OnBackButtonPressed();
    virtual void AnimateIn();
    virtual void AnimateOut();

    void Reflect(Engine::Reflector& r) override;

protected:
    bool aliveAfterClose = true;
    SceneID id = SceneID::END;
};

class Scene : public SceneBase {};

}  // namespace Tavi
