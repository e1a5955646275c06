#pragma once

#include "engine/core/Ref.h"
#include "game/framework/SceneBase.h"

namespace Tavi {

class PopupAnimation;

/// A modal screen; its in- and out-animations come from an optional PopupAnimation.
class Popup : public SceneBase {
public:
    void AnimateIn() override;
    void AnimateOut() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<PopupAnimation> animation;
};

class PopupTemplate : public Popup {
public:
    /// Requests the close of the top popup.
    void Close();
};

}  // namespace Tavi
